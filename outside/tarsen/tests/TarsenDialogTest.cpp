/*
 * Drives the postal-code dialog against the real data file, both through its window and through
 * the batch calls that need none. DoModal blocks until the dialog closes, so a test queues its
 * checks and clicks first, then calls DoModal and reads the results off the dialog object. The
 * last test points the same environment variable at unusable paths and reads the message box
 * instead.
 */
#include "CodePage.h"
#include "MessageBoxFlags.h"
#include "ShownText.h"
#include "TarsenDialog.h"
#include "TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {


class TarsenDialogTest : public ::testing::Test {
 protected:
  // Set before a test builds its dialog and cleared after it, because the environment is shared by
  // the whole process.
  void SetUp() override { setenv("KORVASTEL_ZIPCODE_FILE", KORV_ZIPCODE_FILE, 1); }
  void TearDown() override { unsetenv("KORVASTEL_ZIPCODE_FILE"); }
};

// Runs f on the dialog once it is shown modally.
template <class F>
void WhenShown(F f) {
  // A zero timer fires only once an event loop runs, which here is the one inside DoModal, so this
  // must be called before DoModal. f is copied into the lambda because WhenShown has returned by
  // then.
  QTimer::singleShot(0, [f] {
    auto* dlg = qobject_cast<CTarsenDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    f(dlg);
  });
}

TEST_F(TarsenDialogTest, ACodeTurnsIntoItsAddressAndOkReturnsIt) {
  CTarsenDialog dlg;
  dlg.SetZipCodeString("104-0061");
  WhenShown([](CTarsenDialog* d) {
    ASSERT_EQ(d->CandidateList()->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = d->CandidateList()->topLevelItem(0);
    EXPECT_EQ(row->text(0), "104-0061");
    EXPECT_EQ(row->text(1) + row->text(2) + row->text(3), QStringLiteral("東京都中央区銀座"));
    // A single candidate can be taken at once; no row has to be clicked.
    ASSERT_TRUE(d->OkButton()->isEnabled());
    QTest::mouseClick(d->OkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetZipCodeString(), "104-0061");
  EXPECT_EQ(Cp932ToUtf8(dlg.GetAddressString()), "東京都中央区銀座");
}

TEST_F(TarsenDialogTest, AnAddressTurnsIntoItsCodeAfterAChoice) {
  CTarsenDialog dlg;
  dlg.SetAddressString(Sj("東京都港区芝5-33-1"));
  WhenShown([](CTarsenDialog* d) {
    // This town has two codes, 105-0014 and 108-0014, and the house number does not settle it. Row
    // 1 is the second, hence the answer below.
    ASSERT_EQ(d->CandidateList()->topLevelItemCount(), 2);
    EXPECT_FALSE(d->OkButton()->isEnabled());  // nothing chosen yet
    d->CandidateList()->setCurrentItem(d->CandidateList()->topLevelItem(1));
    EXPECT_TRUE(d->OkButton()->isEnabled());
    QTest::mouseClick(d->OkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetZipCodeString(), "108-0014");
}

TEST_F(TarsenDialogTest, ACodeFoundNowhereOffersNoOk) {
  CTarsenDialog dlg;
  // Well formed, but the data file has no entry for it.
  dlg.SetZipCodeString("100-8799");
  WhenShown([](CTarsenDialog* d) {
    EXPECT_EQ(d->CandidateList()->topLevelItemCount(), 0);
    EXPECT_FALSE(d->OkButton()->isEnabled());
    EXPECT_TRUE(d->StatusLabel()->text().contains(QStringLiteral("見つかりません")));
    // Typing a new code and searching again fills the list.
    d->CodeEdit()->setFocus();
    d->CodeEdit()->setText(QStringLiteral("１０４００６１"));
    QTest::keyClick(d->CodeEdit(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());  // Enter searched and did not take the answer
    EXPECT_EQ(d->CandidateList()->topLevelItemCount(), 1);
    // Closes the dialog so that DoModal returns, here with IDCANCEL.
    d->reject();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetZipCodeString(), "100-8799");  // the code given stays as it was
}

TEST_F(TarsenDialogTest, BatchAnswersUniqueSeveralAndNone) {
  CTarsenDialog dlg;
  ASSERT_EQ(dlg.ZipInitiate(), 0);
  std::vector<std::string> codes;
  EXPECT_EQ(dlg.AddressToZip(Sj("東京都中央区銀座4-6-16"), codes), 1);
  EXPECT_EQ(codes, std::vector<std::string>{"104-0061"});
  EXPECT_EQ(dlg.AddressToZip(Sj("東京都港区芝5-33-1"), codes), 2);
  EXPECT_EQ(codes, (std::vector<std::string>{"105-0014", "108-0014"}));
  // codes still holds two entries from the call before, so the empty check shows that a miss
  // clears it.
  EXPECT_EQ(dlg.AddressToZip(Sj("どこでもない"), codes), 0);
  EXPECT_TRUE(codes.empty());
  dlg.ZipTerminate();
  EXPECT_EQ(dlg.AddressToZip(Sj("東京都中央区銀座"), codes), 0);
}

TEST_F(TarsenDialogTest, AMissingFileIsNamedAndTheDialogCancels) {
  // Whatever the variable names, the dialog says in words what is wrong and
  // cancels; nothing blocks, nothing ends the program.
  const std::string folder = korvtest::TestDir() + "/folder.kzd";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string fifo = korvtest::TestDir() + "/fifo.kzd";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string giant = korvtest::TestDir() + "/giant.kzd";
  {
    std::ifstream real(KORV_ZIPCODE_FILE, std::ios::binary);
    char header[72];
    ASSERT_TRUE(real.read(header, sizeof header));
    std::ofstream(giant, std::ios::binary).write(header, sizeof header);
  }
  // Extends the 72-byte header into a sparse file that takes almost no disk space. off_t keeps the
  // shift from overflowing an int.
  ASSERT_EQ(::truncate(giant.c_str(), off_t{40} << 30), 0);  // 40 GiB of holes
  const struct {
    std::string path;
    const char* said;
  } cases[] = {
      {korvtest::TestDir() + "/none.kzd", "見つかりません"},
      {folder, "見つかりません"},
      {fifo, "見つかりません"},
      {giant, "壊れています"},
      // A folder name is shown as it stands, not laid out as markup.
      {korvtest::TestDir() + "/<b>x</b>.kzd", "見つかりません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    setenv("KORVASTEL_ZIPCODE_FILE", c.path.c_str(), 1);
    CTarsenDialog dlg;
    EXPECT_LT(dlg.ZipInitiate(), 0);
    QString shown;
    // The active modal widget is now the message box raised by DoModal. shown is captured by
    // reference and filled before DoModal returns, so the checks after it can read it.
    QTimer::singleShot(0, [&shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // The object name Qt gives the label holding a message box's text.
      auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(text, nullptr);
      shown = korvtest::ShownText(text);
      box->accept();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(shown.contains(QString::fromStdString(c.path))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.said))) << shown.toStdString();
  }
}

}  // namespace
