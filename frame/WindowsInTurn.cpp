#include "WindowsInTurn.h"

#include "CodePage.h"
#include "MessageBoxFlags.h"
#include "NestedLoopScope.h"
#include "Ostra.h"
#include "PIMListWaitBox.h"
#include "VAVARaraze.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>

namespace {

std::function<bool()>& Gate() {
  static std::function<bool()> gate;
  return gate;
}

// The most windows the person has said yes to opening, while the scope of
// that answer stands (CWindowsAskedFirst); the window thread's alone.
int g_answeredFor = 0;

bool AskToOpen(COstra& ostra, QWidget* window, int count) {
  CModalBracket bracket(ostra, window);
  const std::string text = std::to_string(count) + "個のウィンドウを開きます。\nよろしいですか？";
  return VAVARaraze(window).TmpWarnMessageBox(Utf8ToCp932(text), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void TellNotOpened(COstra& ostra, QWidget* window, const CWindowsNotOpened* notOpened) {
  if (!notOpened || notOpened->Count() == 0) return;
  CModalBracket bracket(ostra, window);
  VAVARaraze(window).TmpWarnMessageBox(Utf8ToCp932(notOpened->Text()), MB_OK | MB_ICONEXCLAMATION);
}

EWindowsOpened OpenInTurnBehindBox(COstra& ostra, QWidget* window, int count, const std::function<bool(int)>& step,
                                   const CNestedLoopScope& held);

// Notes that a window other than the box came up: only then has the box a
// window to stand over. Raising and activating it every turn asked the
// window manager twice a turn for nothing when no window opened (documents
// whose files are gone): a hundred thousand turns left it working through
// that backlog for minutes after the opening, the summary box unseen and
// every window of the desktop unanswered meanwhile.
//
// The box also keeps the keyboard while the opening runs. The window system
// gives a window that comes up the focus once it is shown, after what the
// program asked at its show, so the box's own activation may come first: a
// window of the program that takes the focus meanwhile hands it back to the
// box, and a key that reaches any other window of the program is the box's
// (Esc its 中止). Esc went to the record windows that had come up before,
// and three thousand of them went on opening.
class CWindowShownWatch : public QObject {
 public:
  explicit CWindowShownWatch(QWidget* box) : m_box(box) { qApp->installEventFilter(this); }
  ~CWindowShownWatch() override { qApp->removeEventFilter(this); }
  CWindowShownWatch(const CWindowShownWatch&) = delete;
  CWindowShownWatch& operator=(const CWindowShownWatch&) = delete;

  // Whether a window came up since the last call.
  bool TakeShown() { return std::exchange(m_shown, false); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_box || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
      if (widget != m_box && widget->isWindow()) m_shown = true;
      return false;
    }
    // A box that a step put over the opening's box has the keyboard.
    if (QApplication::activeModalWidget() != m_box) return false;
    switch (event->type()) {
      case QEvent::WindowActivate:
        // Once the activation is over: the box's request then comes after it.
        if (widget != m_box && widget->isWindow())
          QTimer::singleShot(0, m_box, [box = m_box] {
            if (box && box->isVisible() && QApplication::activeWindow() != box) {
              box->raise();
              box->activateWindow();
            }
          });
        return false;
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        if (widget->window() == m_box) return false;
        // No shortcut of the other window runs; the key itself goes to
        // the box, where the keyboard would have been.
        if (event->type() != QEvent::ShortcutOverride) {
          QWidget* target = m_box->focusWidget() ? m_box->focusWidget() : m_box.data();
          const std::unique_ptr<QEvent> key(event->clone());
          QCoreApplication::sendEvent(target, key.get());
        }
        event->accept();
        return true;
      }
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> m_box;
  bool m_shown = false;
};

}  // namespace

void CWindowsNotOpened::Add(std::string line) {
  ++m_count;
  if (m_first.size() >= kShown) return;
  // A name may hold a line break or another control character: shown as "?".
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  m_first.push_back(std::move(line));
}

std::string CWindowsNotOpened::Text() const {
  if (m_count == 0) return {};
  std::string text = "次の " + std::to_string(m_count) + " 件は開けませんでした。";
  for (const std::string& line : m_first) text += "\n" + line;
  if (m_count > m_first.size()) text += "\nほか " + std::to_string(m_count - m_first.size()) + " 件";
  return text;
}

void SetWindowsInTurnGate(std::function<bool()> gate) { Gate() = std::move(gate); }

CWindowsAskedFirst::CWindowsAskedFirst(COstra& ostra, QWidget* window, int count) : m_before(g_answeredFor) {
  if (count <= kWindowsWithoutAsking || count <= g_answeredFor) return;
  m_mayOpen = AskToOpen(ostra, window, count);
  if (m_mayOpen) g_answeredFor = count;
}

CWindowsAskedFirst::~CWindowsAskedFirst() { g_answeredFor = m_before; }

EWindowsOpened OpenWindowsInTurn(COstra& ostra, QWidget* window, int count, const std::function<bool(int)>& step,
                                 CWindowsNotOpened* notOpened) {
  // The asking window's close waits for the opening and what it tells.
  const CNestedLoopScope held(&ostra);
  EWindowsOpened outcome = EWindowsOpened::Done;
  if (count <= kWindowsWithoutAsking) {
    for (int i = 0; i < count && outcome == EWindowsOpened::Done; ++i)
      if (!step(i) || held.CloseWaiting()) outcome = EWindowsOpened::Stopped;
  } else if (count > g_answeredFor && !AskToOpen(ostra, window, count)) {
    return EWindowsOpened::Declined;
  } else {
    outcome = OpenInTurnBehindBox(ostra, window, count, step, held);
  }
  if (!held.CloseWaiting()) TellNotOpened(ostra, window, notOpened);
  return outcome;
}

namespace {

EWindowsOpened OpenInTurnBehindBox(COstra& ostra, QWidget* window, int count, const std::function<bool(int)>& step,
                                   const CNestedLoopScope& held) {
  // The new windows are left where the host puts them (no focus is given
  // back to the asker).
  const CModalBracket bracket(ostra);
  QPointer<CPIMListWaitBox> box = new CPIMListWaitBox(window, QStringLiteral("ウィンドウを開いています。"));
  // Modal to the asking window only: the others stand disabled in the
  // host's modal state (the bracket above) and take no input, but the
  // window system's close still reaches the program's window, and the
  // suite's close ends the opening at its next turn. An application-modal
  // box would have that close dropped for as long as the opening runs.
  if (window) box->setWindowModality(Qt::WindowModal);
  box->SetProgress(0, count);
  QEventLoop loop;
  bool stopped = false;
  int next = 0;
  QObject::connect(box, &CPIMListWaitBox::stopped, &loop, [&] {
    stopped = true;
    loop.quit();
  });
  // One window a turn: between two, the windows paint and the box's 中止
  // is heard.
  CWindowShownWatch shown(box);
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
    if (stopped) return;
    // The window is to close (the suite is going): the opening ends here.
    if (held.CloseWaiting()) {
      stopped = true;
      loop.quit();
      return;
    }
    if (Gate() && !Gate()()) return;
    if (!step(next++)) {
      stopped = true;
      loop.quit();
      return;
    }
    if (next >= count) {
      loop.quit();
      return;
    }
    if (box) {
      box->SetProgress(next, count);
      // A window just opened came to the front: the box stands over it.
      if (shown.TakeShown()) {
        box->raise();
        box->activateWindow();
      }
    }
  });
  QApplication::setOverrideCursor(Qt::ArrowCursor);  // the box answers meanwhile
  box->show();
  turn.start();
  loop.exec();
  turn.stop();
  QApplication::restoreOverrideCursor();
  delete box.data();
  return stopped ? EWindowsOpened::Stopped : EWindowsOpened::Done;
}

}  // namespace
