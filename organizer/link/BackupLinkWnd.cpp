#include "BackupLinkWnd.h"

#include "BackupDialog.h"
#include "BackupFiles.h"
#include "Truvel.h"
#include "TruvelProp.h"

#include "InputFile.h"
#include "LocalClock.h"
#include "WindowMessages.h"
#include "WorkFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kPiece = 102400;
constexpr char kWorkSuffix[] = ".part";

int LineTypeFromSettings() {
  TRUVELPROP prop;
  GetCommProp(&prop);
  return prop.ReceiveMode != 0 ? 1 : prop.IrMode != 0 ? 2 : 0;
}

// The numbers tried behind a moment whose name is taken; more backups than
// this in one second are not made by hand.
constexpr int kNameNumbers = 10000;

std::function<void()>& BeforeNamingHook() {
  static std::function<void()> hook;
  return hook;
}

long long& RoomForTest() {
  static long long room = -1;
  return room;
}

// A new name in folder lasts once the folder itself is synced.
void SyncFolder(const std::string& folder) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

// The end of the item that starts at at: through its 0x1A, or the end of
// data when no 0x1A follows. A restore sends a file item by item as this
// cuts it.
size_t ItemEnd(const std::vector<unsigned char>& data, size_t at) {
  while (at < data.size() && data[at] != 0x1A) ++at;
  return at < data.size() ? at + 1 : at;
}

// False with errno set when not all of it was written.
bool WriteAll(int fd, const unsigned char* p, size_t n) {
  const long long room = RoomForTest();
  size_t written = 0;
  while (n > 0) {
    size_t chunk = n;
    if (room >= 0) {
      if (written >= static_cast<size_t>(room)) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min(chunk, static_cast<size_t>(room) - written);
    }
    const ssize_t w = write(fd, p, chunk);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    if (w == 0) {  // no progress and no error: nothing more will go
      errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
    written += static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

std::string CBackupLinkWnd::FamilyPrefix(int bupTarget) {
  switch (bupTarget) {
    case 0: return "OX";
    case 1: return "CX";
    case 2: return "TX";
    case 4: return "PX";
    default: return {};
  }
}

uint64_t CBackupLinkWnd::FamilyLargest(int bupTarget) {
  switch (bupTarget) {
    case 0:
    case 1: return kLargestUnsizedBackup;
    case 2: return kLargestTxBackup;
    case 4: return kLargestPxBackup;
    default: return 0;
  }
}

int CBackupLinkWnd::RefusalOf(CBackupReader::Outcome outcome) {
  switch (outcome) {
    case CBackupReader::kTooLarge: return kBackupTooLarge;
    case CBackupReader::kNoMemory: return kBackupMemory;
    default: return kBackupOutOfForm;
  }
}

std::unique_ptr<CBackupLinkWnd> CBackupLinkWnd::MakeFamily(int bupTarget, QWidget* owner) {
  if (bupTarget == 0) return std::make_unique<CBackupLinkOX>(owner);
  if (bupTarget == 1) return std::make_unique<CBackupLinkCX>(owner);
  if (bupTarget == 2) return std::make_unique<CBackupLinkTX>(owner);
  if (bupTarget == 4) return std::make_unique<CBackupLinkPX>(owner);
  return nullptr;
}

CBackupLinkWnd::CBackupLinkWnd(QWidget* owner, int bupTarget, QString displayName, int delayMs)
    : CQlaLinkWnd(owner),
      m_prefix(FamilyPrefix(bupTarget)),
      m_largest(FamilyLargest(bupTarget)),
      m_displayName(std::move(displayName)),
      m_delayMs(delayMs) {}

std::string CBackupLinkWnd::BackupFileName(const std::string& folder, const std::string& prefix, std::time_t when,
                                           int n) {
  const CLocalClock::CFields t = CLocalClock::FieldsAt(when);
  char stem[64];
  std::snprintf(stem, sizeof stem, "%s%4d%02d%02d%02d%02d%02d", prefix.c_str(), t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return folder + stem + (n < 0 ? std::string() : std::to_string(n)) + ".buf";
}

void CBackupLinkWnd::SetBeforeNamingHook(std::function<void()> hook) { BeforeNamingHook() = std::move(hook); }

void CBackupLinkWnd::SetRoomForTest(long long bytes) { RoomForTest() = bytes; }

bool CBackupLinkWnd::WriteBackupFile(const void* data, size_t size, std::time_t when) {
  // The caller tells a failure from m_writeError: the first error of the
  // system is kept, as it is the cause (what follows it fails because of it).
  m_writeError = 0;
  const std::string folder = BackupFolder();
  if (folder.empty()) return false;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    m_writeError = errno;
    return false;
  }
  // Written beside its place under a temporary name of its own (not *.buf,
  // so no list shows it), synced, then linked to the first free name:
  // link() refuses a name that is there, so a backup another suite wrote in
  // the same second is never replaced. The temporary file is locked and
  // recorded while it lives (WorkFiles.h), so that the one a killed run
  // left goes with the next backup, and neither a running one nor a file
  // of a like name that the suite did not make ever does.
  for (int target : {0, 1, 2, 4}) WorkFiles::RemoveStale(folder, FamilyPrefix(target), kWorkSuffix);
  std::string temp = folder + m_prefix + "XXXXXX" + kWorkSuffix;
  const int fd = WorkFiles::Make(temp, static_cast<int>(sizeof kWorkSuffix - 1));
  if (fd < 0) {
    m_writeError = errno;
    return false;
  }
  int error = 0;
  if (!WriteAll(fd, static_cast<const unsigned char*>(data), size)) error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (error == 0 && BeforeNamingHook()) BeforeNamingHook()();
  std::string name;
  if (error == 0) {
    name = WorkFiles::GiveFirstFreeName(temp, kNameNumbers + 1,
                                        [&](int n) { return BackupFileName(folder, m_prefix, when, n); });
    if (name.empty()) error = errno != 0 ? errno : EIO;
  }
  // Linked or not, the temporary name goes: a failed write leaves no file.
  // Then the lock with the descriptor.
  unlink(temp.c_str());
  WorkFiles::Release(fd);
  if (error != 0) {
    m_writeError = error;
    return false;
  }
  SyncFolder(folder);
  m_written = name;
  return true;
}

int CBackupLinkWnd::KeepWholeBackup(const std::vector<unsigned char>& text) {
  const std::time_t now = static_cast<std::time_t>(CLocalClock::Now());
  if (!WriteBackupFile(text.data(), text.size(), now)) return kBackupFileNotWritten;
  FinishDialog(now);
  m_finished = true;
  return 0;
}

void CBackupLinkWnd::FinishDialog(std::time_t when) {
  if (m_dialog) m_dialog->Finish(when);
}

int CBackupLinkWnd::ReceiveBlock() {
  m_block.assign(kBackupBlock + 1, 0);
  size_t length = 0;
  const int result = Receive(m_block.data(), &length, kBackupBlock);
  m_block.resize(result == 0 ? length : 0);
  return result;
}

void CBackupLinkWnd::ShowDialog(int mode) {
  if (Owner()) Owner()->setEnabled(false);
  m_dialog = new CBackupDialog(mode, m_displayName, this);
  // The run's waits are loops inside the caller: nothing else of the suite
  // takes input meanwhile (a close or quit would end those loops under the
  // run), only the box with its 中止.
  m_dialog->setWindowModality(Qt::ApplicationModal);
  m_dialog->show();
}

bool CBackupLinkWnd::event(QEvent* e) {
  if (m_waitingClose && e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (m->message() == BackupDialogMessage() && m_closeLoop) m_closeLoop->exit(0);
    return true;  // everything else for this window is dropped meanwhile
  }
  return CQlaLinkWnd::event(e);
}

void CBackupLinkWnd::WaitForDialogClose() {
  if (int result = 0; !m_dialog || TakeDialogMessage(&result)) return;
  QEventLoop loop;
  m_closeLoop = &loop;
  m_waitingClose = true;
  loop.exec();
  m_waitingClose = false;
  m_closeLoop = nullptr;
}

void CBackupLinkWnd::EndRun() {
  CloseLine();
  Unload();
  SetRunning(false);
  delete m_dialog.data();
  if (Owner()) Owner()->setEnabled(true);
}

int CBackupLinkWnd::RunBackup() {
  m_data.clear();
  m_finished = false;
  SetRunning(true);
  ShowDialog(0);
  int result = Load(AdapterType());
  if (result == 0) result = OpenLine();
  while (result == 0 && !m_finished) result = BackupStep();
  if (result == 0 && m_finished) WaitForDialogClose();
  EndRun();
  return result;
}

int CBackupLinkWnd::RunRestore(const std::string& path, std::time_t backupTime) {
  // The chosen file is read whole: a regular file only, opened without
  // waiting, of a size a backup of the family can have (its size is looked
  // at first, then what its first bytes say of its length, before the rest
  // is read).
  CInputFile file;
  InputFileStatus read = file.Open(path);
  uint64_t bound = m_largest;
  if (read == InputFileStatus::Read && file.Size() > bound) read = InputFileStatus::TooLarge;
  if (read == InputFileStatus::Read) {
    if (const int refused = RestoreBound(file, &bound); refused != 0) {
      m_data.clear();
      return refused;
    }
    read = file.ReadAll(static_cast<size_t>(bound), &m_data);
  }
  if (read != InputFileStatus::Read) {
    m_data.clear();
    // Told once, by the caller, from the result alone.
    return read == InputFileStatus::TooLarge     ? kBackupFileTooLarge
           : read == InputFileStatus::Unreadable ? kBackupNoFile
                                                 : kBackupFileGone;  // gone, or no longer a plain file
  }
  // A file cut short (an interrupted copy) or damaged would become the
  // organizer's whole data, and its previous data would be gone: only a
  // file the family's backup could have written goes over the line.
  if (!IsWholeBackup(m_data)) {
    m_data.clear();
    return kBackupOutOfForm;
  }
  m_backupTime = backupTime;
  m_position = 0;
  m_finished = false;
  ShowDialog(1);
  SetRunning(true);
  int result = Load(AdapterType());
  if (result == 0) result = OpenLine();
  while (result == 0) {
    // The organizer's pace; the dialog stays live and can cancel meanwhile.
    if (m_delayMs > 0 && (result = Pause(m_delayMs)) != 0) break;
    result = RestoreSendStep();
    if (result != 0) break;
    if (m_finished) {
      WaitForDialogClose();
      break;
    }
    result = RestoreAnswerStep();
  }
  EndRun();
  return result;
}

int CBackupLinkWnd::RestoreBound(const CInputFile&, uint64_t*) const { return 0; }

// ---- family CX

CBackupLinkCX::CBackupLinkCX(QWidget* owner)
    : CBackupLinkWnd(owner, 1, QStringLiteral("シリアル"), 0) {
  SetAdapterType(LineTypeFromSettings());
}

int CBackupLinkCX::BackupStep() {
  const int result = ReceiveBlock();
  if (result != 0) return result;
  switch (const CBackupReader::Outcome taken = m_reader.Take(m_block.data(), m_block.size())) {
    case CBackupReader::kWhole: return KeepWholeBackup(m_reader.Text());
    case CBackupReader::kGoOn: return 0;
    default: return RefusalOf(taken);
  }
}

int CBackupLinkCX::RestoreSendStep() {
  if (m_position > m_data.size()) {
    FinishDialog(m_backupTime);
    m_finished = true;
    return 0;
  }
  const size_t length = std::min(kPiece, m_data.size() - m_position);
  const int result = Send(m_data.data() + m_position, length);
  m_position += kPiece;
  return result;
}

bool CBackupLinkCX::IsWholeBackup(const std::vector<unsigned char>& data) const {
  return IsWholeCxBackup(data.data(), data.size());
}

// ---- family PX

CBackupLinkPX::CBackupLinkPX(QWidget* owner) : CBackupLinkWnd(owner, 4, QStringLiteral("PCtaviro"), 0) {
  SetAdapterType(LineTypeFromSettings());
}

int CBackupLinkPX::SendOk() {
  static const unsigned char kOk[] = {'"', 'O', 'K', '"', 0x1A};
  return Send(kOk, sizeof kOk);
}

bool CBackupLinkPX::IsWholeBackup(const std::vector<unsigned char>& data) const {
  return IsWholePxBackup(data.data(), data.size());
}

int CBackupLinkPX::BackupStep() {
  const int result = ReceiveBlock();
  if (result != 0) return result;
  switch (const CBackupReader::Outcome taken = m_reader.Take(m_block.data(), m_block.size())) {
    case CBackupReader::kWhole:
      if (const int kept = KeepWholeBackup(m_reader.Text()); kept != 0) return kept;
      return SendOk();
    case CBackupReader::kGoOn: return SendOk();
    default: return RefusalOf(taken);
  }
}

int CBackupLinkWnd::SendNextItem() {
  if (m_position >= m_data.size()) {
    FinishDialog(m_backupTime);
    m_finished = true;
    return 0;
  }
  const size_t end = ItemEnd(m_data, m_position);
  const int result = Send(m_data.data() + m_position, end - m_position);
  m_position = end;
  return result;
}

int CBackupLinkPX::RestoreBound(const CInputFile& file, uint64_t* bound) const {
  unsigned char head[kPxLongestHeader];
  const size_t n = static_cast<size_t>(std::min<uint64_t>(file.Size(), sizeof head));
  if (!file.ReadAt(0, head, n)) return kBackupNoFile;
  const uint64_t declared = PxDeclaredLargest(head, n);
  if (declared == 0) return kBackupOutOfForm;
  if (file.Size() > declared) return kBackupFileLongerThanItSays;
  *bound = std::min(*bound, declared);
  return 0;
}

int CBackupLinkPX::RestoreSendStep() { return SendNextItem(); }

int CBackupLinkPX::RestoreAnswerStep() {
  std::vector<unsigned char> answer(kPxData + 1, 0);
  size_t length = 0;
  return Receive(answer.data(), &length, kPxData);
}

// ---- family OX

CBackupLinkOX::CBackupLinkOX(QWidget* owner)
    : CBackupLinkWnd(owner, 0, QStringLiteral("ｵﾙﾊﾞｽｸ"), 1000) {
  SetAdapterType(1);
}

int CBackupLinkOX::BackupStep() {
  const int result = ReceiveBlock();
  if (result != 0) return result;
  switch (const CBackupReader::Outcome taken = m_reader.Take(m_block.data(), m_block.size())) {
    case CBackupReader::kWhole: return KeepWholeBackup(m_reader.Text());
    case CBackupReader::kGoOn:
    case CBackupReader::kStartOver: return 0;  // more to come, or a new round from the next header
    default: return RefusalOf(taken);
  }
}

int CBackupLinkOX::RestoreSendStep() { return SendNextItem(); }

bool CBackupLinkOX::IsWholeBackup(const std::vector<unsigned char>& data) const {
  return IsWholeOxBackup(data.data(), data.size());
}

// ---- family TX

CBackupLinkTX::CBackupLinkTX(QWidget* owner) : CBackupLinkWnd(owner, 2, QStringLiteral("taviro"), 0) {
  SetAdapterType(0);
}

int CBackupLinkTX::BackupStep() {
  int result = ReceiveBlock();
  if (result != 0) return result;
  uint16_t current = 0;
  if ((result = Control104(&current)) != 0) return result;
  uint32_t next = 0;
  const CTxBackupReader::Outcome taken = m_reader.Take(m_block.data(), m_block.size(), current, &next);
  if (taken == CTxBackupReader::kRefused) return -2;
  if ((result = Control105(static_cast<int32_t>(next))) != 0) return result;
  if (taken == CTxBackupReader::kGoOn) {
    static const unsigned char kAck = 0x06;
    return Send(&kAck, 1);
  }
  if ((result = Send(nullptr, 0)) != 0) return result;
  return KeepWholeBackup(m_reader.Text());
}

int CBackupLinkTX::SendBlock(uint32_t number, const unsigned char* data, size_t length) {
  const int result = Control105(static_cast<int32_t>(number));
  return result != 0 ? result : Send(data, length);
}

int CBackupLinkTX::RestoreSendStep() {
  uint16_t b = 0;
  int result = Control104(&b);
  if (result != 0) return result;
  switch (m_phase) {
    case 0:
      m_size = TxBodySize(m_data.data());  // the file was checked whole before the line opened
      m_phase = 1;
      return SendBlock(1, m_data.data(), kTxHeader);
    case 1:
      m_records = static_cast<uint32_t>(m_size / 256);
      m_phase = 2;
      if ((result = SendBlock(kTxEnd, m_data.data() + kTxHeader, kTxRecord)) != 0) return result;
      m_position = 0;
      return 0;
    case 2: {
      if (m_position == 0) {
        m_position = 1;
        if (m_size < kTxBlock) {
          m_phase = 3;
          return SendBlock(kTxEnd, nullptr, 0);
        }
        return SendBlock(1, m_data.data() + kTxBody, kTxBlock);
      }
      if (b == m_records) {
        m_phase = 3;
        return SendBlock(kTxEnd, nullptr, 0);
      }
      const size_t at = kTxBody + size_t(b / 2) * kTxBlock;
      if (at + kTxBlock > m_data.size()) return -2;
      return SendBlock(uint32_t(b) + 1, m_data.data() + at, kTxBlock);
    }
    default:
      if (b != kTxEnd) return -2;
      FinishDialog(m_backupTime);
      m_finished = true;
      return 0;
  }
}

bool CBackupLinkTX::IsWholeBackup(const std::vector<unsigned char>& data) const {
  return IsWholeTxBackup(data.data(), data.size());
}

int CBackupLinkTX::RestoreAnswerStep() {
  std::vector<unsigned char> answer(kPxData + 1, 0);
  size_t length = 0;
  return Receive(answer.data(), &length, kPxData);
}
