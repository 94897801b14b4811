// The suite closed from the program's window, as a person closes it (the
// window system's close), while the address list's postal-code batch runs,
// under the program's own loop: the batch stops as its 中止 stops it, the
// records it had written stay written (each whole, read from another
// connection), the rest stay as they were, no count is reported, the box
// and the list go, and the program's loop ends.
#include "AddressListCommands.h"
#include "CodePage.h"
#include "EachPass.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "KitStatus.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <string>

namespace {

// An address book the batch takes a while over: the close comes once its
// first records have landed, with most of the book still to go.
constexpr int kAddresses = 1500;

const char* const kHome = "東京都千代田区丸の内１－１";
const char* const kOffice = "大阪府大阪市北区梅田";
const char* const kHomeZip = "100-0005";
const char* const kOfficeZip = "530-0001";

// The batch's progress box, while it is shown.
QWidget* BatchShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("zipBatch") && top->isVisible()) return top;
  return nullptr;
}

QString BatchText(QWidget* box) {
  auto* text = box ? box->findChild<QLabel*>() : nullptr;
  return text ? text->text() : QString();
}

class CQuitDuringZipBatchSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  // Every card with a home and an office address the dictionary knows, no
  // code stored yet; all under あ, where the list opens.
  void PutAddresses() {
    PutRecords(
        FUKURO_ADDRESS, kAddresses,
        [](CULDAObj& o, int i) {
          return o.SetTipFlag(TIPFLAG_ADDRESS) && o.SetName(Utf8ToCp932("阿部" + std::to_string(i))) &&
                 o.SetNameYomi(Utf8ToCp932("あべ")) && o.SetPersonalAddress(Utf8ToCp932(kHome)) &&
                 o.SetOfficeAddress(Utf8ToCp932(kOffice));
        },
        &m_ids);
  }

  QMainWindow* OpenList() { return OpenFromHost(WindowKind_AddressList); }

  // The two codes of a card, read from outside the windows.
  std::pair<std::string, std::string> CodesOf(int32_t id) {
    CULDAObj& obj = m_run.Outside();
    std::string home, office;
    if (obj.GetTip(m_run.Db(), FUKURO_ADDRESS, id) != KIT_OK) return {"<none>", "<none>"};
    obj.GetPersonalZip(home);
    obj.GetOfficeZip(office);
    return {home, office};
  }

  struct CCount {
    int converted = 0;  // both codes written
    int untouched = 0;  // neither
    int halfDone = 0;   // anything else
  };
  CCount CountConverted() {
    CCount c;
    for (const int32_t id : m_ids) {
      const auto [home, office] = CodesOf(id);
      if (home == kHomeZip && office == kOfficeZip)
        ++c.converted;
      else if (home.empty() && office.empty())
        ++c.untouched;
      else
        ++c.halfDone;
    }
    return c;
  }

  struct CSeen {
    bool ended = false;       // the program's loop ended by itself
    bool closedInRun = false; // the program's window went while the batch ran
    QString textAfterClose;   // what the box said once the close had been given
    bool landed = false;      // a converted card was seen from outside before the close
  };

  // Under the program's loop: 住所から郵便番号に一括変換 chosen from the
  // list's menu (its question answered OK); once the first card is seen
  // converted from outside while the box is up, the program's window closed
  // from its title bar.
  CSeen QuitDuringBatch(QMainWindow* list) {
    CSeen seen;
    bool closed = false;
    // The batch lets events through before each card: a pass a card.
    korvtest::CEachPass pass([&](int) {
      if (closed) {
        if (QWidget* box = BatchShown(); box && seen.textAfterClose.isEmpty()) seen.textAfterClose = BatchText(box);
        return;
      }
      if (!BatchShown() || CodesOf(m_ids.front()).first != kHomeZip) return;
      seen.landed = true;
      closed = true;
      QString why;
      EXPECT_TRUE(userway::CloseWindow(&m_run.MainWindow(), &why)) << why.toStdString();
      seen.closedInRun = !m_run.MainWindow().isVisible();
      if (QWidget* box = BatchShown()) seen.textAfterClose = BatchText(box);
    });
    seen.ended =
        RunProgramUntilItEnds([this, list] { Menu(list, AddrListCmd_ZipBatch, "住所から郵便番号に一括変換"); }, 300000);
    pass.Stop();
    return seen;
  }

 private:
  std::vector<int32_t> m_ids;
};

TEST(QuitDuringZipBatch, TheBatchStopsKeepsWhatItWroteAndTheProgramEnds) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CQuitDuringZipBatchSteps steps(run);
  steps.PutAddresses();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  QPointer<QMainWindow> list = steps.OpenList();
  ASSERT_NE(list, nullptr);
  const size_t boxesBefore = run.boxes.size();

  const CQuitDuringZipBatchSteps::CSeen seen = steps.QuitDuringBatch(list);
  EXPECT_TRUE(seen.ended) << "the program went on running after its window closed";
  EXPECT_TRUE(seen.landed) << "no card was converted before the close";
  EXPECT_TRUE(seen.closedInRun) << "the program's window was not closed during the batch";
  EXPECT_EQ(seen.textAfterClose, QStringLiteral("変換を中止します。お待ちください"))
      << "the close did not stop the batch as 中止 does";
  // Stopped at the close: what was written stays, the rest as it was, and
  // no card half written.
  const CQuitDuringZipBatchSteps::CCount count = steps.CountConverted();
  EXPECT_GT(count.converted, 0);
  EXPECT_LT(count.converted, kAddresses) << "the batch ran to its end";
  EXPECT_EQ(count.converted + count.untouched, kAddresses);
  EXPECT_EQ(count.halfDone, 0);
  // Only the question was shown: no count as the suite went.
  ASSERT_EQ(run.boxes.size(), boxesBefore + 1);
  EXPECT_EQ(run.boxes.back(), "住所から郵便番号を一括変換します。\nよろしいですか？");
  EXPECT_EQ(BatchShown(), nullptr) << "the batch's box stayed";
  EXPECT_TRUE(list.isNull() || !list->isVisible());
  run.Close();
}

}  // namespace
