// A window's screen print: one page, inside the host's modal bracket.
#include "WindowScreenPrint.h"

#include "FakeHostControl.h"
#include "HostControlFactory.h"
#include "Ostra.h"
#include "PrintTestSupport.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>

namespace {

using namespace printtest;

// The user's answers, and what the host had heard by the time the print
// dialog asked for them.
class CWatchingChoice : public CPdfChoice {
 public:
  // The log is held by reference, so it must outlive this object and shows what is in it at the
  // moment of asking.
  CWatchingChoice(std::string path, const std::vector<std::string>& log) : CPdfChoice(std::move(path)), m_log(log) {}
  bool ChoosePrinter(QPrinter& printer, QWidget* parent) override {
    // The copy is taken before the base class answers, so nothing logged later can get into it.
    heardByThen = m_log;
    return CPdfChoice::ChoosePrinter(printer, parent);
  }
  std::vector<std::string> heardByThen;

 private:
  const std::vector<std::string>& m_log;
};

TEST(WindowScreenPrint, TheWindowPrintsOnOnePageWhileTheHostHoldsItsOtherWindows) {
  std::vector<std::string> log;
  const HostControlFactory previous =
      SetHostControlFactory([&log](IHostEventTarget*) { return std::make_unique<CFakeHostControl>(log); });
  QWidget window;
  window.resize(240, 160);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  COstra ostra;
  ASSERT_EQ(ostra.CreateForWindow(&window, 1, 13, &window, 0, nullptr), TRUE);
  // Drops what the host heard while the window was set up, so that only the print's own calls are
  // compared.
  log.clear();

  const std::string path = korvtest::TestDir() + "/window screen.pdf";
  {
    CWatchingChoice choice(path, log);
    PrintWindowScreen(ostra, &window, "メモ", &window);
    // When the dialog asks, the bracket has been opened but not closed.
    EXPECT_EQ(choice.heardByThen, std::vector<std::string>{"m46(0)"});
  }
  EXPECT_EQ(PdfPages(QString::fromStdString(path)), 1);
  // The closing call comes after the dialog, and each of the two calls is made exactly once.
  EXPECT_EQ(log, (std::vector<std::string>{"m46(0)", "m46(1)"}));
  SetHostControlFactory(previous);
}

}  // namespace
