#include "BackupLinkWnd.h"

#include "BackupDialog.h"
#include "BackupFiles.h"
#include "Kcf3To4.h"
#include "TruvelProp.h"

#include "CodePage.h"
#include "InputFile.h"
#include "LocalClock.h"
#include "TextBox.h"
#include "WindowMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockCapacity = 51199;  // a zero byte fits behind
constexpr size_t kPiece = 102400;
// An organizer's memory comes to a few megabytes; a backup file is no larger.
constexpr size_t kLargestBackupFile = 256u << 20;

int LineTypeFromSettings() {
  TRUVELPROP prop;
  GetCommProp(&prop);
  return prop.ReceiveMode != 0 ? 1 : prop.IrMode != 0 ? 2 : 0;
}

void Tell(QWidget* owner, const char* utf8) { ShowTextBox(owner, Utf8ToCp932(utf8), MB_OK | MB_ICONERROR); }

// The numbers tried behind a moment whose name is taken; more backups than
// this in one second are not made by hand.
constexpr int kNameNumbers = 10000;

std::function<void()>& BeforeNamingHook() {
  static std::function<void()> hook;
  return hook;
}

// Where the file system has no hard links: the name is claimed by creating
// it (which fails when it is there), then the written file is renamed over
// the claim. False with errno EEXIST when the name is taken; false too after
// a link() that failed for another reason than lacking hard links.
bool ClaimAndRename(const std::string& temp, const std::string& name) {
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
  const int claim = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (claim < 0) return false;
  close(claim);
  if (rename(temp.c_str(), name.c_str()) == 0) return true;
  const int renameErrno = errno;
  unlink(name.c_str());
  errno = renameErrno == EEXIST ? EIO : renameErrno;
  return false;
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

bool WriteAll(int fd, const unsigned char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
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

std::unique_ptr<CBackupLinkWnd> CBackupLinkWnd::MakeFamily(int bupTarget, QWidget* owner) {
  if (bupTarget == 0) return std::make_unique<CBackupLinkOX>(owner);
  if (bupTarget == 1) return std::make_unique<CBackupLinkCX>(owner);
  if (bupTarget == 2) return std::make_unique<CBackupLinkTX>(owner);
  if (bupTarget == 4) return std::make_unique<CBackupLinkPX>(owner);
  return nullptr;
}

CBackupLinkWnd::CBackupLinkWnd(QWidget* owner, std::string prefix, QString displayName, int delayMs)
    : CQlaLinkWnd(owner), m_prefix(std::move(prefix)), m_displayName(std::move(displayName)), m_delayMs(delayMs) {}

std::string CBackupLinkWnd::BackupFileName(const std::string& folder, const std::string& prefix, std::time_t when,
                                           int n) {
  const CLocalClock::CFields t = CLocalClock::FieldsAt(when);
  char stem[64];
  std::snprintf(stem, sizeof stem, "%s%4d%02d%02d%02d%02d%02d", prefix.c_str(), t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return folder + stem + (n < 0 ? std::string() : std::to_string(n)) + ".buf";
}

void CBackupLinkWnd::SetBeforeNamingHook(std::function<void()> hook) { BeforeNamingHook() = std::move(hook); }

bool CBackupLinkWnd::WriteBackupFile(const void* data, size_t size, std::time_t when) {
  const std::string folder = BackupFolder();
  if (folder.empty()) {
    Tell(Owner(), "全データ保存ファイルを作成できません。データフォルダが設定されていません。");
    return false;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    Tell(Owner(), "ファイルのオープンに失敗しました");
    return false;
  }
  // Written beside its place under a temporary name of its own (not *.buf,
  // so no list shows it), synced, then linked to the first free name:
  // link() refuses a name that is there, so a backup another suite wrote in
  // the same second is never replaced.
  std::string temp = folder + m_prefix + "XXXXXX.part";
  const int fd = mkstemps(temp.data(), 5);
  if (fd < 0) {
    Tell(Owner(), "ファイルのオープンに失敗しました");
    return false;
  }
  errno = 0;
  bool ok = WriteAll(fd, static_cast<const unsigned char*>(data), size);
  const int writeErrno = errno;
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok && BeforeNamingHook()) BeforeNamingHook()();
  std::string name;
  if (ok) {
    ok = false;
    for (int n = -1; n < kNameNumbers; ++n) {
      name = BackupFileName(folder, m_prefix, when, n);
      if (link(temp.c_str(), name.c_str()) == 0 || ClaimAndRename(temp, name)) {
        ok = true;
        break;
      }
      if (errno != EEXIST) break;
    }
  }
  unlink(temp.c_str());
  if (!ok) {
    Tell(Owner(), writeErrno == ENOSPC ? "書き込みエラー：ディスクが一杯でないか確認してください"
                                       : "全データ保存ファイルの書き込みに失敗しました。");
    return false;
  }
  SyncFolder(folder);
  m_written = name;
  return true;
}

void CBackupLinkWnd::FinishDialog(std::time_t when) {
  if (m_dialog) m_dialog->Finish(when);
}

int CBackupLinkWnd::ReceiveBlock() {
  m_block.assign(kBlockCapacity + 1, 0);
  size_t length = 0;
  const int result = Receive(m_block.data(), &length, kBlockCapacity);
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
  if (!m_dialog) return;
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
  // waiting, of a size an organizer's backup can have.
  CInputFile file;
  InputFileStatus read = file.Open(path);
  if (read == InputFileStatus::Read) read = file.ReadAll(kLargestBackupFile, &m_data);
  if (read != InputFileStatus::Read) {
    m_data.clear();
    if (read == InputFileStatus::TooLarge)
      Tell(Owner(), "全データ保存ファイルが大きすぎるため、復元できません。");
    else if (read != InputFileStatus::Missing)
      Tell(Owner(), "ファイルのオープンに失敗しました");
    return -11;
  }
  // A file cut short (an interrupted copy) or damaged would become the
  // organizer's whole data, and its previous data would be gone: only a
  // file the family's backup could have written goes over the line.
  if (!IsWholeBackup(m_data)) {
    m_data.clear();
    return -2;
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

// ---- family CX

CBackupLinkCX::CBackupLinkCX(QWidget* owner)
    : CBackupLinkWnd(owner, FamilyPrefix(1), QStringLiteral("\xe3\x82\xb7\xe3\x83\xaa\xe3\x82\xa2\xe3\x83\xab"), 0) {
  SetAdapterType(LineTypeFromSettings());
}

int CBackupLinkCX::BackupStep() {
  const int result = ReceiveBlock();
  if (result != 0) return result;
  m_data.insert(m_data.end(), m_block.begin(), m_block.end());
  if (!m_block.empty() && m_block.back() == 0x1A) {
    const std::time_t now = static_cast<std::time_t>(CLocalClock::Now());
    if (!WriteBackupFile(m_data.data(), m_data.size(), now)) return -2;
    FinishDialog(now);
    m_finished = true;
  }
  return 0;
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
  // The backup ends with the block that ends the text.
  return !data.empty() && data.back() == 0x1A;
}

// ---- family PX

namespace {
constexpr size_t kPxField = 10;
constexpr size_t kPxData = 40960;
}  // namespace

bool ParsePxHeader(const std::vector<unsigned char>& block, std::vector<std::string>& fields) {
  fields.clear();
  size_t i = 0;
  const size_t n = block.size();
  auto isEnd = [&](size_t at) {
    return at >= n || block[at] == ',' || block[at] == 0x1A || (block[at] == '\r' && at + 1 < n && block[at + 1] == '\n');
  };
  while (fields.size() < 6) {
    std::string field;
    if (i < n && block[i] == '"') {
      ++i;
      while (i < n && !(block[i] == '"' && isEnd(i + 1) && i + 1 < n)) field += static_cast<char>(block[i++]);
      if (i >= n) return false;
      ++i;  // the closing quote
    } else {
      while (!isEnd(i)) field += static_cast<char>(block[i++]);
    }
    for (char& c : field)
      if (c == 0x1F) c = 0x0D;
    if (field.size() > kPxField) return false;
    fields.push_back(field);
    if (fields.size() < 6) {
      if (i >= n || block[i] != ',') return false;
      ++i;
    }
  }
  // Directly followed by 0x1A, and nothing after it.
  return i + 1 == n && block[i] == 0x1A;
}

bool CheckPxItem(const std::vector<unsigned char>& block) {
  size_t i = !block.empty() && block[0] == '"' ? 1 : 0;
  uint32_t sum = 0;
  size_t length = 0;
  while (i < block.size() && block[i] != ',' && block[i] != 0x1A &&
         !(block[i] == '\r' && i + 1 < block.size() && block[i + 1] == '\n')) {
    sum += block[i] == 0x1F ? 0x0D : block[i];
    ++i;
    if (++length > kPxData) return false;
  }
  if (i < block.size() && block[i] == ',') ++i;
  // Four check characters, one double quote, 0x1A, and the end.
  if (block.size() != i + 6 || block[i + 4] != '"' || block[i + 5] != 0x1A) return false;
  uint32_t check = 0;
  for (size_t k = 0; k < 4; ++k) check = (check << 4) | static_cast<uint32_t>(block[i + k] - '0');
  return (check & 0xFFFF) == (sum & 0xFFFF);
}

CBackupLinkPX::CBackupLinkPX(QWidget* owner) : CBackupLinkWnd(owner, FamilyPrefix(4), QStringLiteral("PCtaviro"), 0) {
  SetAdapterType(LineTypeFromSettings());
}

int CBackupLinkPX::SendOk() {
  static const unsigned char kOk[] = {'"', 'O', 'K', '"', 0x1A};
  return Send(kOk, sizeof kOk);
}

namespace {
const std::vector<unsigned char> kPxEnd = {'"', '"', 0x1A};

// The capacity a PX header item gives the whole text (2 x S + 70), or 0
// when the item is out of form or does not fit in it.
size_t PxCapacity(const std::vector<unsigned char>& header) {
  std::vector<std::string> fields;
  if (!ParsePxHeader(header, fields)) return 0;
  unsigned int size = 0;
  if (std::sscanf(fields[3].c_str(), "S %08xh", &size) != 1) return 0;
  const size_t capacity = 2 * static_cast<size_t>(size) + 70;
  return header.size() > capacity ? 0 : capacity;
}
}  // namespace

bool CBackupLinkPX::IsWholeBackup(const std::vector<unsigned char>& data) const {
  size_t end = ItemEnd(data, 0);
  const size_t capacity = PxCapacity(std::vector<unsigned char>(data.begin(), data.begin() + static_cast<long>(end)));
  if (capacity == 0) return false;
  for (size_t at = end; at < data.size(); at = end) {
    end = ItemEnd(data, at);
    if (end > capacity) return false;
    const std::vector<unsigned char> item(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(end));
    if (item == kPxEnd) return end == data.size();  // nothing after the end item
    if (!CheckPxItem(item)) return false;
  }
  return false;  // no end item
}

int CBackupLinkPX::AcceptHeader() {
  m_capacity = PxCapacity(m_block);
  if (m_capacity == 0) return -2;
  m_data.assign(m_block.begin(), m_block.end());
  m_state = 1;
  return SendOk();
}

int CBackupLinkPX::AcceptItem() {
  // The text may not pass the size the header announced.
  if (m_data.size() + m_block.size() > m_capacity) return -2;
  m_data.insert(m_data.end(), m_block.begin(), m_block.end());
  if (m_block == kPxEnd) {
    const std::time_t now = static_cast<std::time_t>(CLocalClock::Now());
    if (!WriteBackupFile(m_data.data(), m_data.size(), now)) return -2;
    FinishDialog(now);
    m_state = 0;
    m_finished = true;
    return SendOk();
  }
  if (!CheckPxItem(m_block)) return -2;
  return SendOk();
}

int CBackupLinkPX::BackupStep() {
  const int result = ReceiveBlock();
  if (result != 0) return result;
  return m_state == 0 ? AcceptHeader() : AcceptItem();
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

int CBackupLinkPX::RestoreSendStep() { return SendNextItem(); }

int CBackupLinkPX::RestoreAnswerStep() {
  std::vector<unsigned char> answer(kPxData + 1, 0);
  size_t length = 0;
  return Receive(answer.data(), &length, kPxData);
}

// ---- family OX

namespace {
// Before its size text has come, a header is a first line: one longer than
// this is no header.
constexpr size_t kOxFirstLine = 65536;

// A hexadecimal digit as the suite CSV reads them: a blank is a zero.
int OxHexDigit(unsigned char c) {
  if (c == ' ' || c == '0') return 0;
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The item number of an "LXBAK" block, or -1 when it has none.
long OxItemNumber(const std::vector<unsigned char>& block) {
  if (block.size() < 11) return -1;
  long number = 0;
  for (size_t i = 8; i < 11; ++i) {
    const int digit = OxHexDigit(block[i]);
    if (digit < 0) return -1;
    number = number * 16 + digit;
  }
  return number;
}

// An "LXBAK" item whose number is not the one expected: the organizer has
// started over.
bool OxOutOfTurn(const std::vector<unsigned char>& block, long expected) {
  return block.size() >= 5 && std::memcmp(block.data(), "LXBAK", 5) == 0 && OxItemNumber(block) != expected;
}
}  // namespace

CBackupLinkOX::CBackupLinkOX(QWidget* owner)
    : CBackupLinkWnd(owner, FamilyPrefix(0), QStringLiteral("\uff75\uff99\uff8a\uff9e\uff7d\uff78"), 1000) {
  SetAdapterType(1);
}

int CBackupLinkOX::ReadOxHeader(const std::vector<unsigned char>& text, long& items) {
  size_t lineEnd = 0;
  while (lineEnd + 1 < text.size() && !(text[lineEnd] == '\r' && text[lineEnd + 1] == '\n')) ++lineEnd;
  const size_t sizeAt = lineEnd + 2;
  if (lineEnd + 1 >= text.size() || sizeAt + 8 > text.size())
    return text.size() > kOxFirstLine ? kOxRefused : kOxWaiting;
  if (lineEnd > kOxFirstLine) return kOxRefused;
  std::string six;
  if (!Decode3To4(std::string_view(reinterpret_cast<const char*>(text.data()) + sizeAt, 8), six)) return kOxWaiting;
  const size_t size = size_t(static_cast<unsigned char>(six[3])) | size_t(static_cast<unsigned char>(six[4])) << 8 |
                      size_t(static_cast<unsigned char>(six[5])) << 16;
  size_t pairs = 0;
  for (size_t i = sizeAt; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') ++pairs;
  const size_t expected = lineEnd + 2 * pairs + 7 + Encoded3To4Length(size);
  if (text.size() > expected) return kOxRefused;  // it has passed what it announced
  if (text.size() < expected) return kOxWaiting;
  items = size < 2 ? 0 : static_cast<long>((size - 2) / 20);
  return kOxHeader;
}

void CBackupLinkOX::Reset() {
  m_data.clear();
  m_items = 0;
  m_counter = 0;
  m_state = 0;
}

int CBackupLinkOX::BackupStep() {
  const int result = ReceiveBlock();
  if (result != 0) return result;
  m_data.insert(m_data.end(), m_block.begin(), m_block.end());
  if (m_state == 0) {
    if (m_block.size() < 10) return 0;
    long items = 0;
    const int header = ReadOxHeader(m_data, items);
    if (header == kOxRefused) return -2;
    if (header == kOxWaiting) return 0;
    m_items = items;
    m_counter = -1;
    m_state = 1;
  } else if (OxOutOfTurn(m_block, m_counter)) {
    Reset();  // out of turn: the organizer starts over with a new header
    return 0;
  }
  if (!m_block.empty() && m_block.back() == 0x1A) ++m_counter;
  if (m_counter == m_items) {
    const std::time_t now = static_cast<std::time_t>(CLocalClock::Now());
    if (!WriteBackupFile(m_data.data(), m_data.size(), now)) return -2;
    FinishDialog(now);
    Reset();
    m_finished = true;
  }
  return 0;
}

int CBackupLinkOX::RestoreSendStep() { return SendNextItem(); }

bool CBackupLinkOX::IsWholeBackup(const std::vector<unsigned char>& data) const {
  // Read item by item as the backup reads its blocks: the header, then the
  // items it announced, in turn, and nothing after the last. (A file holds
  // one round: the backup keeps only the round that completed.)
  std::vector<unsigned char> header;
  long items = 0;
  size_t at = 0;
  for (;;) {
    if (at >= data.size()) return false;
    const size_t end = ItemEnd(data, at);
    header.insert(header.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(end));
    at = end;
    const int read = ReadOxHeader(header, items);
    if (read == kOxRefused) return false;
    if (read == kOxHeader) break;
  }
  long counter = header.back() == 0x1A ? 0 : -1;
  while (counter != items) {
    if (at >= data.size()) return false;
    const size_t end = ItemEnd(data, at);
    const std::vector<unsigned char> item(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(end));
    if (OxOutOfTurn(item, counter)) return false;
    if (item.back() == 0x1A) ++counter;
    at = end;
  }
  return at == data.size();
}

// ---- family TX

namespace {
constexpr size_t kTxHeader = 28, kTxRecord = 16, kTxBody = 44, kTxBlock = 512;
constexpr uint32_t kTxEnd = 0xFFFF;

size_t TxBodySize(const unsigned char* header) {
  const size_t size = size_t(header[20]) | size_t(header[21]) << 8 | size_t(header[22]) << 16;
  return size == 0x80000 ? 0x60000 : size;
}
}  // namespace

CBackupLinkTX::CBackupLinkTX(QWidget* owner) : CBackupLinkWnd(owner, FamilyPrefix(2), QStringLiteral("taviro"), 0) {
  SetAdapterType(0);
}

int CBackupLinkTX::BackupStep() {
  int result = ReceiveBlock();
  if (result != 0) return result;
  uint16_t current = 0;
  if ((result = Control104(&current)) != 0) return result;
  uint32_t n = current;
  bool ended = false;
  if (m_state == 0 && n == 1) {
    if (m_block.size() != kTxHeader || std::memcmp(m_block.data(), "BFH", 3) != 0) return -2;
    m_size = TxBodySize(m_block.data());
    m_data.assign(m_size + kTxBody, 0);
    std::copy(m_block.begin(), m_block.end(), m_data.begin());
    ++n;
  } else if (m_state == 0) {
    if (m_data.empty() || m_block.size() != kTxRecord || std::memcmp(m_block.data(), "BFE", 3) != 0) return -2;
    std::copy(m_block.begin(), m_block.end(), m_data.begin() + kTxHeader);
    m_state = 1;
  } else if (n == kTxEnd) {
    ended = true;
  } else {
    // The block's place comes from the peer: it must lie in the body and
    // the block must fill it.
    const size_t at = kTxBody + size_t((n - 1) / 2) * kTxBlock;
    if (n == 0 || m_block.size() < kTxBlock || at + kTxBlock > m_data.size()) return -2;
    std::copy(m_block.begin(), m_block.begin() + kTxBlock, m_data.begin() + static_cast<long>(at));
    ++n;
  }
  if ((result = Control105(static_cast<int32_t>(n))) != 0) return result;
  if (!ended) {
    static const unsigned char kAck = 0x06;
    return Send(&kAck, 1);
  }
  if ((result = Send(nullptr, 0)) != 0) return result;
  const std::time_t now = static_cast<std::time_t>(CLocalClock::Now());
  if (!WriteBackupFile(m_data.data(), m_data.size(), now)) return -2;
  FinishDialog(now);
  m_finished = true;
  return 0;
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
  // Header, record and body, as the backup writes them: size + 44 bytes.
  return data.size() >= kTxBody && std::memcmp(data.data(), "BFH", 3) == 0 &&
         std::memcmp(data.data() + kTxHeader, "BFE", 3) == 0 && data.size() == kTxBody + TxBodySize(data.data());
}

int CBackupLinkTX::RestoreAnswerStep() {
  std::vector<unsigned char> answer(kPxData + 1, 0);
  size_t length = 0;
  return Receive(answer.data(), &length, kPxData);
}
