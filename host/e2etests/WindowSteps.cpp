/*
 * Turns the steps a test asks for into pointer clicks, key presses and menu choices on the live
 * windows, and checks what they lead to through the run object that the methods share. A step
 * usually finds its widget, acts on it through userway, then polls with WaitFor, because windows
 * and list rows appear only as events are handled. Most failures are recorded without stopping the
 * test, so a caller must check for false, null or -1 before it goes on. Records are read and
 * written through the run's one outside database object, whose current fields each read or write
 * replaces.
 */
#include "WindowSteps.h"

#include "BoxRequest.h"
#include "CodePage.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "PIMListCtrl.h"
#include "PIMTime.h"
#include "PrintServices.h"
#include "RecordFill.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "TestEnv.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using korvtest::WaitFor;

namespace {

// The print dialog as a person answers it: the PDF printer, into a file of
// the test's folder; the page set-up as it stands.
class CPdfPrintAnswers : public CPrintServices {
 public:
  // The object registers its own address, so it must outlive the print it answers; the destructor
  // puts null back, which limits these answers to the object's scope.
  explicit CPdfPrintAnswers(std::string path) : m_path(std::move(path)) { InstallPrintServices(this); }
  ~CPdfPrintAnswers() override { InstallPrintServices(nullptr); }
  bool ChoosePrinter(QPrinter& printer, QWidget*) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_path));
    return true;
  }
  bool RunPageSetup(QPrinter&, QWidget*) override { return true; }
  // A warning during the print fails the test but does not stop it; the CP932 text is converted so
  // that the failure message is readable.
  void ShowWarning(const std::string& text, unsigned) override { ADD_FAILURE() << "print: " << Cp932ToUtf8(text); }

 private:
  std::string m_path;
};

// The page objects of a PDF file ("/Type /Page", not "/Pages"); -1 when unreadable.
int PdfPageCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray pdf = file.readAll();
  int pages = 0;
  // The search text is 11 characters long, so at + 11 is the character right after it. A file with
  // one "/Type /Pages" and two "/Type /Page" gives 2. A match at the very end of the data has an
  // empty next character and still counts.
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
    if (pdf.mid(at + 11, 1) != "s") ++pages;
  return pages;
}

// Hidden buttons are passed over, since a person could not click them; the text must match
// exactly, and the first match is taken.
QPushButton* ButtonNamed(QWidget* in, const QString& text) {
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) return b;
  return nullptr;
}

}  // namespace

QMainWindow* CWindowSteps::Window(int32_t kind) const { return qobject_cast<QMainWindow*>(m_run.LastWindow(kind)); }

QMainWindow* CWindowSteps::AwaitWindow(int32_t kind) {
  QMainWindow* w = nullptr;
  // The lambda stores each look in w, so after a timeout w is null, the exposure wait is skipped
  // and null is returned along with the recorded failure.
  EXPECT_TRUE(WaitFor([&] { return (w = Window(kind)) != nullptr; })) << "no window of kind " << kind << " opened";
  if (w) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
  }
  return w;
}

bool CWindowSteps::ClickOpenInHost(int32_t kind) {
  CHostMainWindow& main = m_run.MainWindow();
  auto* list = main.findChild<QListWidget*>();
  if (!list) {
    ADD_FAILURE() << "the program's window lists no windows";
    return false;
  }
  QListWidgetItem* row = nullptr;
  // The kind is read from the row's user data, not its text. The loop does not stop at a match, so
  // the last of several equal rows would be taken.
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->data(Qt::UserRole).toInt() == kind) row = list->item(i);
  if (!row) {
    ADD_FAILURE() << "the program's window does not list kind " << kind;
    return false;
  }
  // The program's window brought to the front first, as from the task bar.
  QString why;
  EXPECT_TRUE(userway::Activate(&main, &why)) << why.toStdString();
  // The row has to be scrolled into view before its rectangle is asked for: the click goes to a
  // point in the viewport, and a row outside it has no point there to hit.
  list->scrollToItem(row);
  if (!userway::Click(list->viewport(), list->visualItemRect(row).center(), Qt::LeftButton, {}, &why)) {
    ADD_FAILURE() << "the row of kind " << kind << ": " << why.toStdString();
    return false;
  }
  QPushButton* open = ButtonNamed(&main, QStringLiteral("開く"));
  if (!open || !userway::Click(open, open->rect().center(), Qt::LeftButton, {}, &why)) {
    ADD_FAILURE() << "開く: " << why.toStdString();
    return false;
  }
  return true;
}

QMainWindow* CWindowSteps::OpenFromHost(int32_t kind) { return ClickOpenInHost(kind) ? AwaitWindow(kind) : nullptr; }

bool CWindowSteps::Menu(QMainWindow* frame, UINT id, const char* what) {
  QString why;
  if (userway::ChooseMenuCommand(frame, id, &why)) return true;
  ADD_FAILURE() << "menu command " << id << " (" << what << "): " << why.toStdString();
  return false;
}

bool CWindowSteps::MenuEnabled(QMainWindow* frame, UINT id) {
  bool enabled = false, checked = false;
  // The item's state is looked at only when the lookup succeeded, so a missing item and a greyed
  // one both give false.
  return userway::MenuItemState(frame, id, &enabled, &checked) && enabled;
}

bool CWindowSteps::Keys(QWidget* window, const QKeySequence& keys, const char* what) {
  QString why;
  if (userway::PressKeys(window, keys, &why)) return true;
  ADD_FAILURE() << "keys " << keys.toString().toStdString() << " (" << what << "): " << why.toStdString();
  return false;
}

bool CWindowSteps::Type(QWidget* window, const QString& text) {
  QString why;
  if (userway::TypeText(window, text, &why)) return true;
  ADD_FAILURE() << "typing " << text.toStdString() << ": " << why.toStdString();
  return false;
}

int CWindowSteps::RowOfRecord(CPIMListCtrl* list, int32_t id) {
  int found = -1;
  // The wait's own result is not needed: found stays -1 until some pass over the rows meets the
  // id. The row count is asked anew in each pass, because the list may still be filling.
  WaitFor([&] {
    for (int row = 0; row < list->GetItemCount(); ++row)
      if (list->GetTipID(row) == id) found = row;
    return found >= 0;
  });
  return found;
}

bool CWindowSteps::RowPoint(CPIMListCtrl* list, int32_t id, QPoint* at) {
  const int row = CWindowSteps::RowOfRecord(list, id);
  if (row < 0) return false;
  QAbstractItemView* view = list->GetView();
  QAbstractItemModel* model = view->model();
  // Rows just put in wait for the view's layout, run from the event loop:
  // until it has run, the scroll bar does not reach them, and a busy
  // machine may not have got to it yet.
  view->doItemsLayout();
  view->scrollTo(model->index(row, 0));
  // The empty rectangle has width 0, so a column without a visible cell never replaces it. Widths
  // of 20, 18, 200 and 90 leave the third cell; of equally wide cells the first is kept.
  QRect best;
  for (int column = 0; column < model->columnCount(); ++column) {
    const QRect cell = view->visualRect(model->index(row, column));
    if (cell.width() > best.width()) best = cell;
  }
  *at = best.center();
  return true;
}

bool CWindowSteps::ClickRow(CPIMListCtrl* list, int32_t id, Qt::KeyboardModifiers modifiers) {
  QPoint at;
  if (!RowPoint(list, id, &at)) {
    ADD_FAILURE() << "record " << id << " is not in the list";
    return false;
  }
  QString why;
  if (userway::Click(list->GetView()->viewport(), at, Qt::LeftButton, modifiers, &why)) return true;
  ADD_FAILURE() << "the row of record " << id << ": " << why.toStdString();
  return false;
}

bool CWindowSteps::DoubleClickRow(CPIMListCtrl* list, int32_t id) {
  QPoint at;
  if (!RowPoint(list, id, &at)) {
    ADD_FAILURE() << "record " << id << " is not in the list";
    return false;
  }
  QString why;
  if (userway::DoubleClick(list->GetView()->viewport(), at, Qt::LeftButton, {}, &why)) return true;
  ADD_FAILURE() << "the row of record " << id << ": " << why.toStdString();
  return false;
}

QMainWindow* CWindowSteps::OpenRecordFromList(QMainWindow* list, const CRecordWindow& w, int32_t id) {
  QString why;
  EXPECT_TRUE(userway::Activate(list, &why)) << why.toStdString();
  CPIMListCtrl* rows = RowsIn(list, w.listName);
  EXPECT_NE(rows, nullptr) << "no list in the " << w.name << " list window";
  // Taken before the double click, because a window of this kind may already be open; only a
  // pointer that differs from this one counts as newly opened.
  QMainWindow* before = Window(w.recordKind);
  if (!rows || !DoubleClickRow(rows, id)) return nullptr;
  QMainWindow* opened = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    opened = Window(w.recordKind);
    return opened && opened != before;
  })) << "no window opened on record " << id;
  // The failed expectation above does not return, and after a timeout opened can still hold the
  // earlier window, so both cases are turned into null here.
  if (!opened || opened == before) return nullptr;
  EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
  return opened;
}

int CWindowSteps::PrintedPages(const std::function<void()>& print, const std::string& name) {
  const std::string path = korvtest::TestDir() + "/" + name + ".pdf";
  // A file left by an earlier print of the same name would otherwise be counted as this one's;
  // with it gone, a print that writes nothing gives -1.
  QFile::remove(QString::fromStdString(path));
  {
    CPdfPrintAnswers answers(path);
    // A window's own print options (which pages, which layout) are taken as
    // they stand: Return on its dialog, as a person who only wants it printed.
    QTimer options;
    // print() does not return while a modal dialog is up, so the dialog has to be answered from
    // inside its own event loop. The timer ticks there every 50 ms until the block ends, and so
    // answers several dialogs in a row too.
    options.setInterval(50);
    bool answering = false;
    QObject::connect(&options, &QTimer::timeout, [&answering] {
      QWidget* dialog = QApplication::activeModalWidget();
      // If pressing the key lets events run, another tick can arrive before the first is done; the
      // flag keeps it from pressing Return a second time.
      if (!dialog || answering) return;
      answering = true;
      userway::PressKeys(dialog, QKeySequence(Qt::Key_Return));
      answering = false;
    });
    options.start();
    print();
  }
  return PdfPageCount(QString::fromStdString(path));
}

void CWindowSteps::NoOtherDatabase(QMainWindow* frame, UINT id) {
  const size_t boxes = m_run.boxes.size();
  const size_t windows = m_run.Host().Windows().size();
  if (!Menu(frame, id, "他のﾃﾞｰﾀﾍﾞｰｽを開く")) return;
  // This has to be a fatal check: back() on the next line needs at least one box, and without a
  // new one it would look at an older message.
  ASSERT_EQ(m_run.boxes.size(), boxes + 1) << "no word about the one database";
  EXPECT_EQ(m_run.boxes.back(), "ほかのデータベースはありません。");
  EXPECT_EQ(m_run.Host().Windows().size(), windows);
}

bool CWindowSteps::Closed(const QPointer<QWidget>& window) {
  // The pointer becomes null by itself when the window is deleted, so isNull must be asked before
  // isVisible.
  return WaitFor([&] { return window.isNull() || !window->isVisible(); });
}

int32_t CWindowSteps::Count(int32_t folder) { return m_run.Count(folder); }

std::string CWindowSteps::MemoOf(int32_t id) {
  std::string memo;
  if (m_run.Outside().GetTip(m_run.Db(), 0, id) != 0 || !m_run.Outside().GetMemo(memo)) return "<none>";
  return Cp932ToUtf8(memo);
}

int32_t CWindowSteps::FindByMemo(int32_t folder, const std::string& memo) {
  CSelectTips ids;
  m_run.Outside().GetTipList(m_run.Db(), folder, ids);
  // Each comparison loads another record into the outside object, so fields set there before the
  // call do not survive it. The first match in list order wins.
  for (uint32_t id : ids)
    if (MemoOf(static_cast<int32_t>(id)) == memo) return static_cast<int32_t>(id);
  return 0;
}

int32_t CWindowSteps::PutRecord(int32_t folder, uint16_t kind, const std::function<void(CULDAObj&)>& fill) {
  CULDAObj& obj = m_run.Outside();
  CFukuroScope lock(obj, m_run.Db(), folder, CFukuroScope::kLock);
  EXPECT_TRUE(lock.IsOpen());
  obj.SetTipFlag(kind);
  fill(obj);
  int32_t id = 0;
  EXPECT_EQ(obj.PutTip(m_run.Db(), folder, &id), 0);
  // Closed by hand rather than at the end of the function, so that the folder is released before
  // the notice of the change goes out.
  lock.Close();
  obj.BeginAdviseData();
  return id;
}

void CWindowSteps::PutRecords(int32_t folder, int count, const std::function<bool(CULDAObj&, int)>& set,
                              std::vector<int32_t>* ids) {
  CULDAObj& obj = m_run.Outside();
  // On failure this returns at once, so no notice is sent for a half-finished batch.
  ASSERT_EQ(korvfill::FillRecords(obj, m_run.Db(), folder, count, set, ids), KIT_OK);
  obj.BeginAdviseData();
}

void CWindowSteps::RemoveElsewhere(int32_t folder, const CSelectTips& ids) {
  ASSERT_EQ(korvfill::RemoveElsewhere(m_run.Db(), folder, ids, true), KIT_OK);
}

bool CWindowSteps::RunProgramUntilItEnds(const std::function<void()>& first, int guardMs) {
  // A zero timer fires only once the loop below is running, so first can open windows and end the
  // program from inside it.
  QTimer::singleShot(0, first);
  QTimer guard;
  guard.setSingleShot(true);
  // Exit code 1 makes exec return non-zero, which is reported as false; so does any other non-zero
  // code. The guard is a local object, so it cannot fire after the function has returned.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(guardMs);
  return QApplication::exec() == 0;
}

// Only fills in fields; the kind itself must be set by the caller, as PutRecord does before it
// calls fill. Other kinds are left as they are.
void CWindowSteps::FillListedKind(CULDAObj& obj, uint16_t kind) {
  if (kind == TIPFLAG_ACTION) {
    obj.SetPriority(2);
    obj.SetCheck(0);
  }
  if (kind == TIPFLAG_DAYSCHEDULE) {
    obj.SetStartTime(CPIMTime(2030, 6, 4, 10, 0, 0), 2);
    obj.SetEndTime(CPIMTime(2030, 6, 4, 11, 0, 0), 2);
  }
}

CPIMListCtrl* CWindowSteps::RowsIn(QMainWindow* window, const char* name) {
  // name may be empty but not null, since its first character is read.
  return *name ? window->findChild<CPIMListCtrl*>(QString::fromLatin1(name)) : window->findChild<CPIMListCtrl*>();
}

void CWindowSteps::SideBySide(QWidget* left, QWidget* right) {
  const QRect screen = left->screen()->availableGeometry();
  left->move(screen.topLeft());
  // right() is the last column inside the frame, hence the + 1: a frame from 0 that is 800 wide
  // ends at 799, and the other window starts at 800.
  right->move(left->frameGeometry().right() + 1, screen.top());
  // Moved by their title bars, both come to the front.
  QString why;
  EXPECT_TRUE(userway::Activate(right, &why)) << why.toStdString();
  // Activated last, so the left window ends up as the active one.
  EXPECT_TRUE(userway::Activate(left, &why)) << why.toStdString();
  QApplication::processEvents();
  EXPECT_FALSE(left->frameGeometry().intersects(right->frameGeometry())) << "the screen holds not both windows";
}

std::string CWindowSteps::SaidWhile(const std::function<void()>& action) {
  std::string said;
  // Without an answerer the box really appears on the screen. The hook below must be set before
  // action runs, because action is held up until the box is closed.
  const BoxAnswerer before = SetBoxAnswerer(nullptr);
  korvtest::WhenModal<QMessageBox>([&](QMessageBox* box) {
    said = box->text().toStdString();
    // Put back while the first box is still open, so that a second box raised by the same action
    // is answered and noted by the run.
    SetBoxAnswerer(before);
    // Enter presses the box's OK button: the pointer may still be held
    // by the list, whose double click brought the box up.
    QPushButton* ok = box->defaultButton();
    if (!ok || ok->text() != QStringLiteral("OK")) {
      ADD_FAILURE() << "OK is not the box's button: " << said;
      // The box must be closed on this path too, or action would never return.
      box->reject();
      return;
    }
    QString why;
    if (!userway::PressKeys(box, QKeySequence(Qt::Key_Return), &why)) {
      ADD_FAILURE() << why.toStdString();
      box->reject();
    }
  });
  action();
  // Needed when no box came and the hook never ran; otherwise it sets the same answerer again.
  SetBoxAnswerer(before);
  // Whatever was left to come of the action has come.
  QCoreApplication::processEvents();
  return said;
}
