// The suite quit from the program's window while a record's window holds
// words a person typed and has not stored: the window asks as its own close
// command does. はい stores the words and the suite ends; いいえ lets them go
// and the suite ends; キャンセル keeps that window with its words, every
// other window, and the suite running. A face dropped on an address card
// is such an edit from the drop on, its picture still to come or not. A
// record deleted by another program while its window asks takes the window
// with it: はい then has nothing to store, and the suite ends all the same.
// What the database holds is read from outside the windows.
#include "BoxRequest.h"
#include "CodePage.h"
#include "EditedRecordSteps.h"
#include "HostMainWindow.h"
#include "ScannedPage.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TestEnv.h"
#include "ThumbnailMaker.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WhenModal.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

class CQuitWithEditsSteps : public CEditedRecordSteps {
 public:
  using CEditedRecordSteps::CEditedRecordSteps;

  // The record's face as the database holds it, as a picture.
  QImage StoredFace() {
    void* data = nullptr;
    uint16_t length = 0;
    if (m_run.Outside().GetTip(m_run.Db(), 0, Id()) != 0 || !m_run.Outside().GetPortrait(&data, &length) || !data)
      return {};
    return QImage::fromData(static_cast<const uchar*>(data), length);
  }
  // The program's window closed as a person closes it, with the window's
  // question answered by answer; the questions asked.
  std::vector<std::string> Quit(int answer) {
    std::vector<std::string> asked;
    const BoxAnswerer before = SetBoxAnswerer([&](const CBoxRequest& r) {
      asked.push_back(std::to_string(r.number));
      return answer;
    });
    m_run.MainWindow().close();
    SetBoxAnswerer(before);
    return asked;
  }

  // The same with the window's question on the screen: while it is up,
  // another program deletes the record, and then the person presses はい.
  // Whether the question came; every box shown after it lands in the run's
  // boxes.
  bool QuitWhileDeletedElsewhere() {
    bool asked = false;
    const BoxAnswerer before = SetBoxAnswerer(nullptr);
    korvtest::WhenModal<QMessageBox>([&](QMessageBox* box) {
      asked = true;
      QPointer<QMessageBox> shown = box;
      RemoveElsewhere(Kind().folder, CSelectTips{static_cast<uint32_t>(Id())});
      // The notice is posted by now: it reaches the window under its question.
      QCoreApplication::sendPostedEvents();
      SetBoxAnswerer(before);
      if (shown.isNull()) return;
      QAbstractButton* yes = nullptr;
      for (QAbstractButton* b : shown->buttons())
        if (b->text().startsWith(QStringLiteral("はい"))) yes = b;
      EXPECT_NE(yes, nullptr);
      if (!yes) return;
      QString why;
      EXPECT_TRUE(userway::Click(yes, yes->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    });
    m_run.MainWindow().close();
    SetBoxAnswerer(before);
    return asked;
  }
};

// Where the tests below start: the suite running, and a record of the
// window's kind open in its window with words typed into its field.
struct CTypedRecord {
  explicit CTypedRecord(const CEditedWindow& w) : steps(run, w) {}
  // False (with a failure) when the suite did not start or the window did not open.
  bool Start() {
    if (!run.Start()) return false;
    record = steps.OpenAndType(QStringLiteral("と牛乳"), &shown);
    return !record.isNull();
  }

  CSuiteRun run{CPIMTime(2030, 6, 3, 8, 0, 0)};
  CQuitWithEditsSteps steps;
  QString shown;  // what the field shows after the typing
  QPointer<QMainWindow> record;
};

class QuitWithEdits : public testing::TestWithParam<CEditedWindow> {};

TEST_P(QuitWithEdits, YesStoresTheTypingAndTheSuiteEnds) {
  CTypedRecord t(GetParam());
  ASSERT_TRUE(t.Start());
  ASSERT_EQ(t.steps.Stored(), t.steps.Original());

  EXPECT_EQ(t.steps.Quit(IDYES), std::vector<std::string>{"851"});
  EXPECT_FALSE(t.run.MainWindow().isVisible());
  EXPECT_TRUE(t.record.isNull() || !t.record->isVisible());
  EXPECT_EQ(t.steps.Stored(), t.shown.toStdString());
  t.run.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, QuitWithEdits,
    testing::Values(kEditedMemo, kEditedActionItem, kEditedScheduleEntry, kEditedAddressCard),
    [](const testing::TestParamInfo<CEditedWindow>& info) { return std::string(info.param.name); });

TEST_P(QuitWithEdits, YesOnARecordDeletedUnderTheQuestionEndsTheSuiteWithoutABox) {
  CTypedRecord t(GetParam());
  ASSERT_TRUE(t.Start());
  const size_t boxes = t.run.boxes.size();

  EXPECT_TRUE(t.steps.QuitWhileDeletedElsewhere()) << "the window did not ask";
  EXPECT_EQ(t.run.BoxesSince(boxes), std::vector<std::string>{});
  EXPECT_TRUE(t.record.isNull() || !t.record->isVisible());
  EXPECT_FALSE(t.run.MainWindow().isVisible()) << "the suite did not end";
  EXPECT_EQ(t.steps.Stored(), "<none>");
  t.run.Close();
}

TEST(QuitWithEditsAnswers, NoLetsTheTypingGoAndTheSuiteEnds) {
  CTypedRecord t(kEditedMemo);
  ASSERT_TRUE(t.Start());

  EXPECT_EQ(t.steps.Quit(IDNO), std::vector<std::string>{"851"});
  EXPECT_FALSE(t.run.MainWindow().isVisible());
  EXPECT_TRUE(t.record.isNull() || !t.record->isVisible());
  EXPECT_EQ(t.steps.Stored(), t.steps.Original());
  t.run.Close();
}

TEST(QuitWithEditsAnswers, CancelKeepsEveryWindowAndTheSuiteRunning) {
  CTypedRecord t(kEditedMemo);
  ASSERT_TRUE(t.Start());
  QPointer<QMainWindow> list = t.steps.List();  // opened before the memo: asked first, kept all the same

  EXPECT_EQ(t.steps.Quit(IDCANCEL), std::vector<std::string>{"851"});
  EXPECT_TRUE(t.run.MainWindow().isVisible());
  ASSERT_FALSE(t.record.isNull());
  EXPECT_TRUE(t.record->isVisible());
  EXPECT_FALSE(list.isNull() || !list->isVisible());
  QWidget* body = t.record->findChild<QWidget*>(QStringLiteral("body"));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(ShownInField(body), t.shown);
  EXPECT_EQ(t.steps.Stored(), t.steps.Original());

  // The words are still there to be stored at the next quit.
  EXPECT_EQ(t.steps.Quit(IDYES), std::vector<std::string>{"851"});
  EXPECT_FALSE(t.run.MainWindow().isVisible());
  EXPECT_EQ(t.steps.Stored(), t.shown.toStdString());
  t.run.Close();
}

// A face dropped on the card from a file manager, and the suite quit before
// its picture (a scanned page, 5,600 pixels a side) is in: the card asks,
// and はい waits for the picture, saying so, stores it and lets the suite
// end. The picture thread is held until the wait shows, whatever the
// machine's speed.
TEST(QuitWithEditsAnswers, YesStoresAFaceDroppedJustBefore) {
  const QString page = QString::fromStdString(korvtest::TestDir()) + QStringLiteral("/scan.png");
  {
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(opelixtest::ScannedPagePng(0xFFFFA500)), 0);
  }
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CQuitWithEditsSteps steps(run, kEditedAddressCard);
  QPointer<QMainWindow> card = steps.Open();
  ASSERT_NE(card, nullptr);
  QWidget* face = card->findChild<QWidget*>(QStringLiteral("face"));
  ASSERT_NE(face, nullptr);

  auto hold = std::make_unique<CThumbnailMaker::CHold>();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(page)});
  QString why;
  ASSERT_TRUE(userway::DropFromOutside(&data, face, face->rect().center(), Qt::CopyAction, &why))
      << why.toStdString();
  QString waitText;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box->objectName() != QStringLiteral("faceWaitBox") || !box->isVisible()) return;
    watch.stop();
    for (const QLabel* text : box->findChildren<QLabel*>()) waitText += text->text();
    hold.reset();
  });
  watch.start();
  EXPECT_EQ(steps.Quit(IDYES), std::vector<std::string>{"851"});
  watch.stop();
  hold.reset();
  EXPECT_FALSE(waitText.isEmpty());
  EXPECT_FALSE(run.MainWindow().isVisible());
  const QImage stored = steps.StoredFace();
  EXPECT_EQ(stored.size(), QSize(60, 60));
  const QColor shown = stored.pixelColor(30, 30);
  EXPECT_TRUE(std::abs(shown.red() - 255) < 16 && std::abs(shown.green() - 165) < 16 && shown.blue() < 16)
      << std::hex << shown.rgb();
  run.Close();
}

}  // namespace
