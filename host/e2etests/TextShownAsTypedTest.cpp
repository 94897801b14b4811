// Text that came from a record, a file or a name a person typed is shown as
// it stands wherever the suite puts it in a label or a tool tip: the
// database's name in the program window's tool tip, a schedule's memo in its
// alarm notice, the free item names on the address card, and the database's
// name and the chosen file's path in the import wizard's summary. Text that
// looks like markup is neither laid out as markup nor are the pictures it
// names read: each place shows the typed text on one line, as wide as the
// text itself, and the picture the text names is never opened.
#include "AddressCardCommands.h"
#include "AddressListCommands.h"
#include "AlarmDialog.h"
#include "AlarmFrame.h"
#include "AlarmTestKit.h"
#include "CodePage.h"
#include "ElidedLabel.h"
#include "Fukuro.h"
#include "HostAlarm.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "ImportDialog.h"
#include "ImportPages.h"
#include "KitStatus.h"
#include "ShownText.h"
#include "SuiteRun.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using korvtest::WaitFor;

namespace {

// The picture the markup names, beside the test's working folder: a
// relative name keeps the text within the shortest limit of the places
// (a free item name shows 17 bytes).
constexpr const char* kPicture = "p.png";

// Whether anything opened a file since the last look, as the kernel saw it:
// the open is queued before the call that made it returns, so no wait is
// needed to see it.
class COpenWatch {
 public:
  explicit COpenWatch(const std::string& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd >= 0) m_watch = inotify_add_watch(m_fd, path.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~COpenWatch() {
    if (m_fd >= 0) close(m_fd);
  }
  COpenWatch(const COpenWatch&) = delete;
  COpenWatch& operator=(const COpenWatch&) = delete;
  bool Watching() const { return m_fd >= 0 && m_watch >= 0; }
  bool Opened() {
    alignas(inotify_event) char events[4096];
    bool any = false;
    while (read(m_fd, events, sizeof events) > 0) any = true;
    return any;
  }

 private:
  int m_fd;
  int m_watch = -1;
};

// The label shows typed as it stands, laid out as the plain text is.
void ExpectShownAsTyped(QLabel* label, const QString& typed, const char* place) {
  ASSERT_NE(label, nullptr) << place;
  EXPECT_EQ(korvtest::ShownText(label), typed) << place;
  QLabel plain;
  plain.setTextFormat(Qt::PlainText);
  plain.setFont(label->font());
  plain.setWordWrap(label->wordWrap());
  plain.setText(typed);
  EXPECT_EQ(label->sizeHint(), plain.sizeHint()) << place;
  label->grab();  // painted, as the screen shows it
}

QLabel* LabelShowing(QWidget* window, const QString& text) {
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->text() == text) return label;
  return nullptr;
}

QLabel* ShownToolTip() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible()) return qobject_cast<QLabel*>(w);
  return nullptr;
}

class CShownSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  // The pointer rests on the database's name in the program's window.
  void DatabaseToolTip(const QString& typed) {
    auto* name = m_run.MainWindow().findChild<CElidedLabel*>();
    ASSERT_NE(name, nullptr);
    QString why;
    ASSERT_TRUE(userway::Move(name, name->rect().center(), Qt::NoButton, &why)) << why.toStdString();
    QLabel* tip = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (tip = ShownToolTip()) != nullptr; }));
    EXPECT_EQ(korvtest::ShownText(tip), typed) << "database tool tip";
    const QFontMetrics metrics(tip->font());
    EXPECT_LT(tip->height(), 2 * metrics.height()) << "database tool tip";
    EXPECT_GE(tip->width(), metrics.horizontalAdvance(typed)) << "database tool tip";
    tip->grab();
    QToolTip::hideText();
  }

  // A schedule whose memo is typed, written by another program with its
  // alarm ten minutes ahead; the notice rings and is answered.
  void AlarmNotice(const QString& typed) {
    CULDAObj& outside = m_run.Outside();
    const CPIMTime now = m_run.Clock().Now();
    ASSERT_TRUE(outside.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    ASSERT_TRUE(outside.SetStartTime(now + CPIMTimeSpan(0, 0, 30, 0), 2));
    ASSERT_TRUE(outside.SetEndTime(now + CPIMTimeSpan(0, 1, 0, 0), 2));
    ASSERT_TRUE(outside.SetMemo(ToCp932(typed)));
    ASSERT_TRUE(outside.SetAlarm(1));
    ASSERT_TRUE(outside.SetAlarmTime(now + CPIMTimeSpan(0, 0, 10, 0)));
    const int32_t id = alarmtest::WriteWithAlarm(outside, m_run.Db(), FUKURO_DAYSCHEDULE);
    CAlarmFrame* service = m_run.Alarm().Frame();
    ASSERT_TRUE(WaitFor([&] { return service->GetDataFromID(m_run.Db(), id) != nullptr; }));
    m_run.Clock().Advance(10 * 60 * 1000 + 1);
    tagAlarmData* alarm = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      alarm = service->GetDataFromID(m_run.Db(), id);
      return alarm && alarm->dialog && alarm->dialog->isVisible();
    }));
    ExpectShownAsTyped(alarm->dialog->MemoLabel(), typed, "alarm memo");
    QString why;
    QWidget* never = alarm->dialog->Choice(2);
    QWidget* ok = alarm->dialog->OkButton();
    EXPECT_TRUE(userway::Activate(alarm->dialog, &why)) << why.toStdString();
    EXPECT_TRUE(userway::Click(never, QPoint(6, never->height() / 2), Qt::LeftButton, {}, &why)) << why.toStdString();
    EXPECT_TRUE(userway::Click(ok, ok->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    EXPECT_TRUE(WaitFor([&] { return service->GetDataFromID(m_run.Db(), id) == nullptr; }));
  }

  // The first free item named typed in the address list's dialog; a new
  // card shows it on its その他 page.
  void FreeItemName(const QString& typed) {
    QMainWindow* list = OpenFromHost(WindowKind_AddressList);
    ASSERT_NE(list, nullptr);
    m_run.WithModal([&] { Menu(list, AddrListCmd_FreeItemNames, "ﾌﾘｰ項目の設定"); },
                    [&](QWidget* dialog) {
                      auto* first = dialog->findChild<QComboBox*>();
                      ASSERT_NE(first, nullptr);
                      QString why;
                      QLineEdit* edit = first->lineEdit();
                      EXPECT_TRUE(userway::Click(edit, edit->rect().center(), Qt::LeftButton, {}, &why))
                          << why.toStdString();
                      edit->selectAll();
                      EXPECT_TRUE(userway::TypeText(dialog, typed, &why)) << why.toStdString();
                      EXPECT_EQ(edit->text(), typed);
                      for (auto* button : dialog->findChildren<QAbstractButton*>()) {
                        if (button->text() != QStringLiteral("OK")) continue;
                        EXPECT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why))
                            << why.toStdString();
                      }
                    });
    Keys(list, QKeySequence(Qt::CTRL | Qt::Key_N), "新規作成");
    QMainWindow* card = AwaitWindow(WindowKind_AddressCard);
    ASSERT_NE(card, nullptr);
    QLabel* name = LabelShowing(card, typed);
    ASSERT_NE(name, nullptr) << "free item name";
    // The page's tabs stand above it, その他 on the right.
    QWidget* page = name->parentWidget();
    QString why;
    EXPECT_TRUE(userway::Click(page->parentWidget(), QPoint(page->x() + page->width() * 5 / 6, page->y() - 10),
                               Qt::LeftButton, {}, &why))
        << why.toStdString();
    EXPECT_TRUE(WaitFor([&] { return name->isVisible(); }));
    ExpectShownAsTyped(name, typed, "free item name");
    Menu(card, CardCmd_Close, "閉じる");
  }

  // The import wizard from the address list, on a suite file whose path
  // holds typed; its summary names the database and the file.
  void ImportSummary(const QString& databaseName, const std::string& path) {
    QMainWindow* list = Window(WindowKind_AddressList);
    ASSERT_NE(list, nullptr);
    m_run.WithModal([&] { Menu(list, AddrListCmd_Import, "ｲﾝﾎﾟｰﾄ"); },
                    [&](QWidget* modal) {
                      auto* sheet = dynamic_cast<CImportDialog*>(modal);
                      ASSERT_NE(sheet, nullptr);
                      QString why;
                      QAbstractButton* next = sheet->button(QWizard::NextButton);
                      static_cast<CImportWaySelectPage*>(sheet->page(CImportDialog::kWayPage))
                          ->GetList()
                          ->setCurrentRow(1);  // the suite's own file
                      EXPECT_TRUE(userway::Click(next, next->rect().center(), Qt::LeftButton, {}, &why))
                          << why.toStdString();
                      EXPECT_EQ(sheet->currentId(), CImportDialog::kFilePage);
                      static_cast<CImportFileSelectPage*>(sheet->page(CImportDialog::kFilePage))
                          ->GetNameEdit()
                          ->setText(QString::fromStdString(path));
                      EXPECT_TRUE(userway::Click(next, next->rect().center(), Qt::LeftButton, {}, &why))
                          << why.toStdString();
                      EXPECT_EQ(sheet->currentId(), CImportDialog::kConfirmPage);
                      QWidget* summary = sheet->currentPage();
                      ExpectShownAsTyped(LabelShowing(summary, databaseName), databaseName, "summary database");
                      const QString file = QString::fromStdString(path);
                      ExpectShownAsTyped(LabelShowing(summary, file), file, "summary file");
                      sheet->reject();
                    });
  }
};

class TextShownAsTyped : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    m_before = std::filesystem::current_path();
    std::filesystem::current_path(korvtest::TestDir());
  }
  void TearDown() override { std::filesystem::current_path(m_before); }

 private:
  std::filesystem::path m_before;
};

TEST_P(TextShownAsTyped, InEveryLabelAndToolTipAndNothingItNamesIsRead) {
  const std::string typed = GetParam();
  const QString shown = QString::fromStdString(typed);
  QImage picture(300, 200, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromUtf8(kPicture), "PNG"));
  const std::string file = korvtest::TestDir() + "/" + typed + ".kcf";
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary) << "\"M\",\"0D\",\"Korvastelv3.0\",\"0001\"\r\n";
  {
    // The database a person named so (its first start finds it).
    CULDAObj obj;
    ASSERT_TRUE(obj.Init(nullptr));
    std::string name = typed;
    int32_t db = 0;
    ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  }
  COpenWatch reads(korvtest::TestDir() + "/" + kPicture);
  ASSERT_TRUE(reads.Watching());

  CSuiteRun run(CPIMTime(2030, 6, 4, 9, 0, 0));
  ASSERT_TRUE(run.Start());
  CShownSteps steps(run);
  steps.DatabaseToolTip(shown);
  EXPECT_FALSE(reads.Opened()) << "database tool tip";
  steps.AlarmNotice(shown);
  EXPECT_FALSE(reads.Opened()) << "alarm memo";
  steps.FreeItemName(shown);
  EXPECT_FALSE(reads.Opened()) << "free item name";
  steps.ImportSummary(shown, file);
  EXPECT_FALSE(reads.Opened()) << "import summary";
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(Markup, TextShownAsTyped,
                         ::testing::Values("<b>x</b>", "<img src=\"p.png\">"));

}  // namespace
