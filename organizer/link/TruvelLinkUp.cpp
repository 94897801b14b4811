/*
 * Runs a synchronisation that a login line has asked for: Run picks the login path, which checks
 * the passwords, loads the libraries and lets them do the work through their cmd_ calls. While
 * such a call is under way, the libraries' own command lines come in through Command, and Relay
 * sends each to the engine and waits for the answer in a nested event loop. m_wait points to the
 * wait in progress, and engine replies go to it through OnWaitReply. Replies that no wait takes go
 * through DispatchReply, which leaves them in m_pending and m_lastResult for RunTick. Libraries
 * must be loaded before a command is accepted, and cmd_term comes before they are freed.
 */
#include "TruvelLinkUp.h"

#include "LoginLine.h"
#include "Truvel.h"
#include "TruvelCommWnd.h"

#include "SydWire.h"

#include "CodePage.h"
#include "TextBox.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <QEventLoop>
#include <QTimerEvent>
#include <QWidget>

#include <cstring>
#include <new>

namespace {

constexpr int kErrMemory = -1;
constexpr int kErrFailed = -3;
constexpr int kErrLibrary = -5;
constexpr int kErrLogin = -6;
constexpr int kErrTimeLimit = -7;
constexpr int kErrCancelled = -8;
constexpr int kErrPartner = -16;

const char* const kTexts[] = {
    "シンクロナイズ初期化中にエラーが発生しました",  // 5
    "Korvastelにパスワードが設定されていません",      // 6
    "オルバスクにパスワードが設定されていません",     // 7
    "オルバスク側で設定したKorvastelのパスワードが間違っています。\n"
    "オルバスクのKorvastelリンク画面で、パスワードを正しく設定してください。",  // 8
    "PCtaviro側でKorvastelのパスワードが設定されていません。\n"
    "PCtaviroのKorvastelリンク画面で、パスワード設定を行ってください。",  // 9
    "認証設定のパスワードが間違っています。\n"
    "Korvastelの通信メニュー → 通信相手の認証設定画面で、\n"
    "パスワードを正しく設定してください。",  // 10
    "PCtaviro側で設定したKorvastelのパスワードが間違っています。\n"
    "PCtaviroのKorvastelリンク画面で、パスワードを正しく設定してください。",  // 11
    "シンクロナイズを中断しました",          // 12
    "シンクロナイズ中にエラーが発生しました",  // 13
    "今回のオルバスクとパソコンの組み合わせは前回までの\n"
    "シンクロナイズの組み合わせではありません。\n"
    "このまま実行すると前回シンクロナイズしたオルバスク\n"
    "とは正しくシンクロナイズ出来なくなります。\n\n"
    "シンクロナイズを実行しますか？",  // 14
    "今回のPCtaviro とパソコンの組み合わせは前回までの\n"
    "シンクロナイズの組み合わせではありません。\n"
    "このまま実行すると前回シンクロナイズしたPCtaviro\n"
    "とは正しくシンクロナイズ出来なくなります。\n\n"
    "シンクロナイズを実行しますか？",  // 15
};
constexpr char kCaption[] = "シンクロナイズ";  // text 16

uint32_t RegisterName(const char* name) { return name ? RegisterWindowMessage(name) : 0; }

intptr_t SendToWindow(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return SendMessage(static_cast<QObject*>(context), message, wParam, static_cast<LPARAM>(lParam));
}

// The text of a fixed buffer up to its first zero, never past its end.
std::string TextOf(const char* buffer, size_t capacity) { return std::string(buffer, strnlen(buffer, capacity)); }

// explicit_bzero is used because the compiler may drop a plain memset on memory that is not read
// again.
void Wipe(void* buffer, size_t size) { explicit_bzero(buffer, size); }
void Wipe(std::string& text) {
  // The bytes are zeroed before clear(), which sets the size to 0 and would leave nothing for the
  // wipe to cover.
  explicit_bzero(text.data(), text.size());
  text.clear();
}

bool StartsWith(const std::vector<char>& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return text.size() >= n && std::memcmp(text.data(), prefix, n) == 0;
}

// With partnerRule the whole answer must be the five bytes "NG" in quotes plus 0x1A (sizeof counts
// six with the closing zero). Without it a prefix is enough, but the blank belongs to it: NG 12 is
// a refusal, a bare NG is not.
bool IsRefusal(const std::vector<char>& answer, bool partnerRule) {
  if (partnerRule) {
    static const char kRefusal[] = "\"NG\"\x1A";
    return answer.size() == sizeof kRefusal - 1 && std::memcmp(answer.data(), kRefusal, answer.size()) == 0;
  }
  return StartsWith(answer, "NG ") || StartsWith(answer, "\"NG ");
}

// Appends bytes; false when the buffer cannot grow.
template <class Bytes>
bool Append(std::vector<char>& buffer, const Bytes& bytes) {
  try {
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool EndsInEof(const std::vector<char>* buffer) { return buffer && !buffer->empty() && buffer->back() == '\x1A'; }

}  // namespace

UINT CTruvelLinkUp::AddinMessage() {
  static const UINT id = RegisterWindowMessage(kSyncAddinMessage);
  return id;
}
UINT CTruvelLinkUp::PartnerMessage() {
  static const UINT id = RegisterWindowMessage(kSyncPartnerMessage);
  return id;
}
UINT CTruvelLinkUp::MemFreeMessage() {
  static const UINT id = RegisterWindowMessage(kSyncMemFreeMessage);
  return id;
}

// Numbers start at 5, so 14 reads kTexts[9]. A number outside 5 to 15, such as the 0 that Run sets
// at its start, shows no box and returns 0. Only the questions 14 and 15 have Yes and No buttons.
int CTruvelLinkUp::ShowMessage(QWidget* owner, int number) {
  if (number < 5 || number > 15) return 0;
  const UINT type = (number >= 14 ? MB_YESNO : MB_OK) | MB_ICONEXCLAMATION;
  return ShowTextBox(owner, Utf8ToCp932(kTexts[number - 5]), Utf8ToCp932(kCaption), type);
}

CTruvelLinkUp::CTruvelLinkUp(CTruvelCommWnd& window) : QObject(&window), m_wnd(window) {
  // The window is cast to QObject* before it becomes a void*, because SendToWindow casts it back
  // to exactly that type. Storing another base's or the derived pointer could give a wrong address
  // there.
  m_window.context = static_cast<QObject*>(&window);
  m_window.registerMessage = &RegisterName;
  m_window.sendMessage = &SendToWindow;
}

CTruvelLinkUp::~CTruvelLinkUp() = default;

// ---- the login line

int CTruvelLinkUp::Run(const std::vector<unsigned char>& block) {
  m_message = 0;
  m_loginResult = 0;
  const auto line = ParseLoginLine(block);
  QWidget* owner = m_wnd.Owner();
  if (!line) {  // too short for its form: nothing is read past its end
    ShowMessage(owner, 5);
    return kErrPartner;
  }
  if (line->name == "ORVASK-ADDIN") {
    if (!IsAcceptedVersion(line->version)) {
      ShowMessage(owner, 5);
      return kErrLogin;
    }
    // This step comes before any library is loaded. Whatever its failure, the caller gets -16; the
    // cause shows only in the message, 12 for a cancel and 5 for the rest.
    if (const int control = ControlStep(); control != 0) {
      ShowMessage(owner, control == kErrCancelled ? 12 : 5);
      return kErrPartner;
    }
    m_loginResult = AddinLogin();
  } else if (line->name.rfind("LX-K", 0) == 0) {
    if (!IsAcceptedVersion(line->version)) {
      ShowMessage(owner, 5);
      return kErrPartner;
    }
    bool synchronise = true;
    // Only number 3 depends on the AutoSync setting. A missing database or a failed read counts as
    // 0, so the login then goes through without synchronising; other numbers always synchronise.
    if (line->number == "3") {
      int32_t autoSync = 0;
      CULDAObj* database = m_wnd.m_database;
      if (database &&
          !database->EstFileReadLong(static_cast<int32_t>(m_wnd.m_receiveDb), "SyncronizeInfo", "AutoSync", 0,
                                     &autoSync))
        autoSync = 0;
      synchronise = autoSync != 0;
    }
    m_loginResult = PartnerLogin(synchronise);
  } else {
    // No step of the run names a message for a partner it does not know:
    // the run could not be started, as with any other refused line.
    ShowMessage(owner, 5);
    return kErrPartner;
  }
  // The caller sees -6 for every failed login; the finer code, for instance -5 for a library that
  // did not load, stays in m_loginResult.
  if (m_loginResult != 0) {
    ShowMessage(owner, m_message);
    return kErrLogin;
  }
  return 0;
}

int CTruvelLinkUp::ControlStep() {
  if (!m_wnd.MakeRequestMemory(SydWire::EncodeControl(103, 2))) return kErrMemory;
  // When the post fails no reply will come to release the request memory, so it is released here.
  // After a good post, reply 7 releases it in OnWaitReply.
  if (!m_wnd.PostRequest(7, 0)) {
    m_wnd.ReleaseRequestMemory();
    return kErrFailed;
  }
  CWait wait;
  wait.kind = WaitKind::Control;
  wait.limitMs = m_wnd.RequestWaitMs();
  const int result = Exec(wait, 1000);
  FlushHeld();
  return result;
}

// False covers a missing database, a failed read and an empty digest alike, and both login paths
// report them with message 6. The stored password is wiped on either way out.
bool CTruvelLinkUp::StoredDigest(std::string& digest) {
  std::string stored;
  CULDAObj* database = m_wnd.m_database;
  if (!database || database->GetSecretPasswd(static_cast<int32_t>(m_wnd.m_receiveDb), stored) != 0) {
    Wipe(stored);
    return false;
  }
  digest = SecretPasswordDigest(stored);
  Wipe(stored);
  return !digest.empty();
}

bool CTruvelLinkUp::LoadLibraries(CSyncLibraries::Link link) {
  if (!m_wnd.Owner() || !m_libs.Load(link)) return false;
  // The libraries get the window before their first cmd_ call, since they send their command lines
  // back through it. The run's flags are reset here too, so a cancel or stop from an earlier run
  // cannot end this one, and m_active opens Command.
  m_libs.SetRawHWnd(&m_window);
  m_active = 1;
  m_error = 0;
  m_cancelled = 0;
  m_stopAsked = false;
  m_replySeen = 0;
  m_lastResult = 0;
  m_pending.clear();
  return true;
}

// Does not touch m_cancelled, which Fail and Finish still read after this call to choose their
// message.
void CTruvelLinkUp::FreeLibraries() {
  m_libs.Free();
  m_active = 0;
  m_sending = 0;
  m_pending.clear();
  m_held.clear();
  m_answers.clear();  // nobody is left to hand them back
}

// For failures after cmd_init has succeeded. A cancel outranks the step's own message: if the user
// stops the run while a password is awaited, the step fails with message 5 but the user sees 12.
int CTruvelLinkUp::Fail(int result, int message) {
  m_libs.cmd_term();
  FreeLibraries();
  m_message = m_cancelled ? 12 : message;
  return result;
}

// state is the answer of cmd_default. 1 saves the sync information and synchronises, 4
// synchronises at once, and 2, 3 and 5 ask first and then replace the saved information. The ||
// chains stop at the first failure, so cmd_dosync does not run after a failed delete or save.
int CTruvelLinkUp::Pairing(int state, int question) {
  void* owner = m_wnd.Owner();
  switch (state) {
    case 1:
      if (m_libs.cmd_save_syncinfo(owner) != 0 || m_libs.cmd_dosync(owner) != 0) return kErrLogin;
      return 0;
    case 4: return m_libs.cmd_dosync(owner) != 0 ? kErrLogin : 0;
    case 2:
    case 3:
    case 5: {
      const int answer = ShowMessage(m_wnd.Owner(), question);
      if (answer == IDNO) {
        // Marks the No as a cancel, so that Finish reports message 12 and not error 13.
        m_cancelled = 1;
        return kErrCancelled;
      }
      if (answer != IDYES) return kErrMemory;
      if (m_libs.cmd_delete_syncinfo(owner) != 0 || m_libs.cmd_save_syncinfo(owner) != 0 ||
          m_libs.cmd_dosync(owner) != 0)
        return kErrLogin;
      return 0;
    }
    default: return kErrLibrary;
  }
}

int CTruvelLinkUp::Finish(int result) {
  // cmd_term and cmd_init answer 0 for failure, the reverse of the other cmd_ calls here. A failed
  // cmd_term turns even a good synchronisation into -5 with message 13.
  if (m_libs.cmd_term() == 0) result = kErrLibrary;
  FreeLibraries();
  if (result != 0) m_message = m_cancelled ? 12 : 13;
  return result;
}

int CTruvelLinkUp::AddinLogin() {
  std::string digest;
  if (!StoredDigest(digest)) {
    m_message = 6;
    return kErrLogin;
  }
  if (!LoadLibraries(CSyncLibraries::Link::Addin)) {
    m_message = 5;
    return kErrLibrary;
  }
  void* owner = m_wnd.Owner();
  // After a failed cmd_init the libraries are freed directly; Fail is not used, as it would call
  // cmd_term for something that never began.
  if (m_libs.cmd_init(0, owner) == 0) {
    FreeLibraries();
    m_message = 13;
    return kErrLibrary;
  }
  const int state = m_libs.cmd_default(owner);
  if (state == -1) return Fail(kErrLogin, 13);
  char user[64] = {}, password[64] = {}, identity[64] = {};
  const int received = m_libs.OPLReceiveUSER(user, password, identity);
  std::string plain = TextOf(password, sizeof password);
  Wipe(password, sizeof password);
  if (received != 0) return Fail(kErrFailed, 5);
  if (plain.empty()) return Fail(kErrLogin, 7);
  const bool matches = Md5Hex(plain) == digest;
  Wipe(plain);
  if (!matches) return Fail(kErrLogin, 8);
  char table[20][20] = {};
  if (m_libs.OPLReceiveFileTable(table) != 0) return Fail(kErrFailed, 5);
  // The table holds ten pairs of 20-byte rows; entry 3 is rows 6 and 7. The first three characters
  // of a name are skipped, so xyzVADOZE.BOX matches, and the size test keeps compare() from
  // starting past the end of a shorter name. The first matching pair decides between 0 and 1; with
  // no match SetSyncAddrApp is not called.
  for (int entry = 0; entry < 10; ++entry) {
    const std::string first = TextOf(table[2 * entry], 20), second = TextOf(table[2 * entry + 1], 20);
    if (first.size() > 3 && first.compare(3, std::string::npos, "VADOZE.BOX") == 0) {
      const bool own = second.size() > 3 && second.compare(3, std::string::npos, "VADOZE.BOX") == 0;
      m_libs.SetSyncAddrApp(own ? 0 : 1);
      break;
    }
  }
  const int result = Pairing(state, 14);
  // Must precede Finish, which unloads the library this call lives in; it is made only after a
  // good synchronisation.
  if (result == 0) m_libs.OPLQuit(1);
  return Finish(result);
}

int CTruvelLinkUp::PartnerLogin(bool synchronise) {
  std::string digest;
  if (!StoredDigest(digest)) {
    m_message = 6;
    return kErrLogin;
  }
  if (!LoadLibraries(CSyncLibraries::Link::Partner)) {
    m_message = 5;
    return kErrLibrary;
  }
  void* owner = m_wnd.Owner();
  if (m_libs.cmd_init(1, owner) == 0) {
    FreeLibraries();
    m_message = 13;
    return kErrLibrary;
  }
  // Without synchronising, the login ends right after cmd_init as a success, before cmd_default
  // and the password exchange. The stored digest is still required, because it is read first.
  if (!synchronise) {
    m_libs.TPLQuit();
    m_libs.cmd_term();
    FreeLibraries();
    return 0;
  }
  const int state = m_libs.cmd_default(owner);
  if (state == -1) return Fail(kErrLogin, 13);
  char password[16] = {};
  const int received = m_libs.TPLReceivePasswd(password);
  std::string plain = TextOf(password, sizeof password);
  Wipe(password, sizeof password);
  if (received != 0) return Fail(kErrFailed, 5);
  if (plain.empty()) return Fail(kErrLogin, 9);
  const bool matches = Md5Hex(plain) == digest;
  Wipe(plain);
  if (!matches) return Fail(kErrLogin, 11);
  std::string partner;
  // The exchange goes both ways: once the received password matches, the one stored for the
  // partner is sent, and a failure there has its own message, 10.
  ReadCommPartnerPasswdFromEST(m_wnd.m_database, m_wnd.m_receiveDb, partner);
  const int sent = m_libs.TPLSendPassword(partner.c_str());
  Wipe(partner);
  if (sent != 0) return Fail(kErrFailed, 10);
  if (m_libs.TPLSendDisp(1) != 0) return Fail(kErrFailed, 5);
  const int result = Pairing(state, 15);
  if (result == 0) m_libs.TPLReset();
  return Finish(result);
}

// ---- command lines

char* CTruvelLinkUp::NewAnswer(size_t capacity) {
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[capacity]);
  if (!buffer) return nullptr;
  buffer[0] = 0;
  // The address is taken before the buffer moves into the map, since get() on the moved pointer
  // would be null. The map owns the buffer, with this address as its key, until FreeAnswer,
  // StoreAnswer or FreeLibraries drops it.
  char* address = buffer.get();
  m_answers[address] = {std::move(buffer), capacity};
  return address;
}

bool CTruvelLinkUp::StoreAnswer(char** slot, const std::vector<char>& text) {
  const auto it = m_answers.find(*slot);
  if (it == m_answers.end()) return false;
  // One byte more than the text is needed for the closing zero: 100 bytes need a capacity of 101.
  // The larger buffer is made before the old one is erased, so when memory runs out *slot still
  // points to a live buffer.
  if (text.size() + 1 > it->second.second) {
    char* grown = NewAnswer(text.size() + 1);
    if (!grown) return false;
    m_answers.erase(*slot);
    *slot = grown;
  }
  if (!text.empty()) std::memcpy(*slot, text.data(), text.size());
  (*slot)[text.size()] = 0;
  return true;
}

int CTruvelLinkUp::FreeAnswer(WPARAM wParam) {
  // Only a buffer this window handed out is freed.
  m_answers.erase(reinterpret_cast<char*>(wParam));
  return 0;
}

int CTruvelLinkUp::Command(WPARAM wParam, LPARAM lParam, bool partnerRule) {
  // A command belongs to a run, one at a time.
  if (!m_active || m_wait) return kErrFailed;
  const int result = Relay(wParam, lParam, partnerRule);
  // Replies held after a wait had ended are handed on only now, when Relay's waits are over.
  FlushHeld();
  return result;
}

// Sends one line and collects its answer; a null line only collects. An answer is returned only if
// *slot was not null on entry: that value is then replaced by a new buffer, which the caller keeps
// even on failure and gives back through FreeAnswer.
int CTruvelLinkUp::Relay(WPARAM wParam, LPARAM lParam, bool partnerRule) {
  auto** slot = reinterpret_cast<char**>(lParam);
  const bool wanted = slot && *slot;
  if (wanted) {
    char* answer = NewAnswer(kAnswerCapacity);
    if (!answer) return kErrMemory;
    *slot = answer;
  }
  const char* line = reinterpret_cast<const char*>(wParam);
  std::vector<char> got;
  if (!line) {
    m_sending = 0;
    const int result = RunWait(wanted ? &got : nullptr);
    if (!wanted) return result;
    // On this path the text is stored even when the wait failed, so the caller gets what had
    // arrived. A refusal found in it replaces the wait's own result with -3.
    if (!StoreAnswer(slot, got)) return kErrMemory;
    if (IsRefusal(got, partnerRule)) {
      m_error = 1;
      return kErrFailed;
    }
    return result;
  }
  size_t length = std::strlen(line);
  // A line ending in 0x1A or a newline goes as it is, while others take their zero along: AB goes
  // as three bytes, AB plus newline also as three, and an empty line as one.
  if (length == 0 || (line[length - 1] != '\x1A' && line[length - 1] != '\n')) ++length;  // the zero goes too
  if (!m_wnd.MakeRequestMemory(SydWire::EncodeBlock(line, length))) return kErrMemory;
  if (!m_wnd.PostRequest(4, 0)) {
    m_wnd.ReleaseRequestMemory();
    return kErrFailed;
  }
  // Tells RunTick that a block is on its way, so that a cancel during this wait also aborts it at
  // the engine.
  m_sending = 1;
  const int sent = RunWait(nullptr);
  m_sending = 0;
  // A line that did not go through (cancelled, refused, past the limit, its
  // line broken) gets no answer: waiting for one would run into the limit,
  // or end on a late reply of the stopped send (the abort's answer, after
  // the line was let go) with -3 in place of the send's own result.
  if (sent != 0 || std::strncmp(line, "SYSTEM RESET", 12) == 0) return sent;
  try {
    got.reserve(kAnswerCapacity);
  } catch (const std::bad_alloc&) {
    // With no memory for the answer, one wait without a buffer still takes and acknowledges the
    // next data reply, so it is not left over for a later command.
    RunWait(nullptr);
    return kErrMemory;
  }
  const int result = RunWait(&got);
  if (result != 0) return result;
  if (wanted && !StoreAnswer(slot, got)) return kErrMemory;
  if (IsRefusal(got, partnerRule)) {
    m_error = 1;
    return kErrFailed;
  }
  return 0;
}

// ---- waits

int CTruvelLinkUp::Exec(CWait& wait, int timerMs) {
  // Nothing else on screen says that the suite waits for the organizer
  // (the run began at the organizer's end); 中止 stops the run as the
  // manager's own cancel does.
  wait.ShowBoxAfterMoment(m_wnd.Owner(), QString::fromUtf8(kCaption),
                          QStringLiteral("携帯端末とシンクロナイズしています。"), [this, &wait] {
                            // A run wait only notes the stop, because RunTick is where a send
                            // under way gets aborted. A control wait has no such step and ends at
                            // once.
                            if (wait.kind == WaitKind::Run) {
                              m_stopAsked = true;  // taken at the next tick, as the manager's cancel is
                              return;
                            }
                            m_cancelled = 1;
                            End(wait, kErrCancelled);
                          });
  CWait* outer = m_wait;
  m_wait = &wait;
  // Held replies are older than anything the event loop will bring, so they are taken first. The
  // loop stops as soon as one ends the wait; the rest stay held for a later wait or FlushHeld.
  while (!wait.Ended() && !m_held.empty()) {
    const auto [wParam, lParam] = m_held.front();
    m_held.pop_front();
    OnWaitReply(wParam, lParam);
  }
  // Only the window's own messages matter now; what the user does waits.
  const int result = wait.Run(this, timerMs, QEventLoop::ExcludeUserInputEvents);
  // The previous wait is put back, not null, so that a wait begun inside another leaves the outer
  // one in force.
  m_wait = outer;
  return result;
}

void CTruvelLinkUp::End(CWait& wait, int result) { wait.End(result); }

bool CTruvelLinkUp::Waiting() const { return m_wait && !m_wait->Ended() && !m_wait->suspended; }

void CTruvelLinkUp::LineBroken() {
  if (Waiting()) End(*m_wait, kErrFailed);
}

// True between the end of a wait and the return of its event loop. m_wait is still set then, but
// OnWaitReply would ignore a reply, so it has to be held.
bool CTruvelLinkUp::Holding() const { return m_wait && m_wait->Ended(); }

void CTruvelLinkUp::Hold(uint32_t wParam, uint32_t lParam) { m_held.emplace_back(wParam, lParam); }

void CTruvelLinkUp::FlushHeld() {
  while (!m_held.empty()) {
    const auto [wParam, lParam] = m_held.front();
    // Taken off the queue before it is dispatched, so a nested flush cannot deliver the same reply
    // twice.
    m_held.pop_front();
    DispatchReply(wParam, lParam);
  }
}

int CTruvelLinkUp::RunWait(std::vector<char>* buffer) {
  if (buffer) buffer->clear();
  m_pending.clear();
  CWait wait;
  wait.kind = WaitKind::Run;
  wait.buffer = buffer;
  // m_runLimit is in seconds, so 60 becomes 60000 ms; widening to 64 bits before multiplying keeps
  // a large limit from overflowing.
  wait.limitMs = int64_t{m_runLimit} * 1000;
  return Exec(wait, kRunTimerMs);
}

int CTruvelLinkUp::ReadBlock(std::vector<unsigned char>& block) {
  // The block must fit the run's 102,400-byte buffer with its zero.
  return m_wnd.ReadReceivedBlock(block, kPendingCapacity - 1) == 0 ? 0 : kErrFailed;
}

void CTruvelLinkUp::OnWaitReply(uint32_t wParam, uint32_t lParam) {
  if (!Waiting()) return;
  CWait& wait = *m_wait;
  // A handle of 0 means no engine. Without that test a message with wParam 0 would pass as the
  // engine's.
  const bool fromEngine = m_wnd.EngineHandle() != 0 && wParam == m_wnd.EngineHandle();
  const uint32_t code = SydWire::CodeOf(lParam);
  if (wait.kind == WaitKind::Control) {
    if (!fromEngine || code == 9) return End(wait, kErrPartner);
    if (code == 7) {
      m_wnd.ReleaseRequestMemory();
      End(wait, 0);
    }
    return;  // other replies are passed over
  }
  RunReply(wait, wParam, lParam);
}

void CTruvelLinkUp::RunReply(CWait& wait, uint32_t wParam, uint32_t lParam) {
  if (m_wnd.EngineHandle() == 0 || wParam != m_wnd.EngineHandle()) return End(wait, kErrFailed);
  const uint32_t code = SydWire::CodeOf(lParam), result = SydWire::ArgOf(lParam);
  // Code 4 answers a sent block and gives back its request memory whether or not it went well;
  // only result 1 is success.
  if (code == 4) {
    m_wnd.ReleaseRequestMemory();
    return End(wait, result == 1 ? 0 : kErrFailed);
  }
  if (code != 5) return End(wait, kErrFailed);
  std::vector<unsigned char> block;
  const int read = result == 3 ? kErrCancelled : ReadBlock(block);
  // Acknowledged in every case, including a cancelled block (result 3, not read at all) and one
  // that failed to read.
  m_wnd.Acknowledge();
  // A cancel of the partner or a block that could not be read ends the
  // wait: waiting on would only run into the time limit or hand on a
  // broken answer.
  if (!wait.buffer || read != 0) return End(wait, read);
  if (!Append(*wait.buffer, block)) return End(wait, kErrMemory);
  // An answer may span several blocks, and only a trailing 0x1A completes it: AB leaves the wait
  // running, and C with 0x1A after it ends the wait with four bytes gathered.
  if (EndsInEof(wait.buffer)) End(wait, 0);
}

void CTruvelLinkUp::RunTick(CWait& wait) {
  if (wait.Overdue()) return End(wait, kErrTimeLimit);
  // Any cmd_query answer but 1 counts as a cancel. The pointer is tested first, as it can be null
  // when no library provides it.
  if (m_stopAsked || (m_libs.cmd_query && m_libs.cmd_query() != 1)) {
    if (m_sending) {
      // While suspended, Waiting() is false, so replies that arrive during the abort cannot end
      // this wait in place of the cancel below.
      wait.suspended = true;
      m_wnd.Abort();
      wait.suspended = false;
    }
    m_error = 1;
    m_cancelled = 1;
    return End(wait, kErrCancelled);
  }
  if (!m_replySeen) return;
  if (m_sending) {
    if (m_pending.empty()) m_replySeen = 0;
    return End(wait, m_lastResult);
  }
  // Text that DispatchReply gathered is moved into the waiting buffer. Without a closing 0x1A the
  // wait goes on, and clearing m_replySeen makes later ticks idle until the next reply.
  if (!m_pending.empty() && wait.buffer) {
    const bool appended = Append(*wait.buffer, m_pending);
    m_pending.clear();
    m_replySeen = 0;
    if (!appended) return End(wait, kErrMemory);
    if (EndsInEof(wait.buffer)) End(wait, m_lastResult);
    return;
  }
  // A reply that brought no text to hand over ends the wait with its own result, for example -3
  // for a block that could not be read.
  m_replySeen = 0;
  End(wait, m_lastResult);
}

void CTruvelLinkUp::timerEvent(QTimerEvent* e) {
  if (!Waiting() || !m_wait->IsTick(e->timerId())) return QObject::timerEvent(e);
  CWait& wait = *m_wait;
  // A control wait checks only its time limit; cmd_query is left out, since ControlStep runs
  // before the libraries are loaded.
  if (wait.kind == WaitKind::Control) {
    if (wait.Overdue()) End(wait, kErrTimeLimit);
    return;
  }
  RunTick(wait);
}

int CTruvelLinkUp::DispatchReply(uint32_t wParam, uint32_t lParam) {
  // Set before the reply is looked at, so that even a foreign or failed one is noticed by the next
  // RunTick.
  m_replySeen = 1;
  if (m_wnd.EngineHandle() == 0 || wParam != m_wnd.EngineHandle()) return m_lastResult = kErrFailed;
  const uint32_t code = SydWire::CodeOf(lParam), result = SydWire::ArgOf(lParam);
  switch (code) {
    case 4:
      m_wnd.ReleaseRequestMemory();
      m_lastResult = result == 1 ? 0 : kErrFailed;
      break;
    case 5: {
      std::vector<unsigned char> block;
      const int read = result == 3 ? kErrCancelled : ReadBlock(block);
      m_wnd.Acknowledge();
      m_lastResult = read;
      if (read != 0) break;
      // With 60,000 bytes pending, a block of 50,000 would pass the 102,400 limit: it is dropped
      // and the result becomes -3, while the text already pending stays as it was.
      if (m_pending.size() + block.size() > kPendingCapacity || !Append(m_pending, block)) {
        m_lastResult = kErrFailed;  // refused whole: no cut text reaches a command
      }
      break;
    }
    case 9: break;
    default: m_lastResult = kErrFailed;
  }
  return m_lastResult;
}
