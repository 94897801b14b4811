// The address windows as a person sees and points at them: the card's
// balloon lets a press through to the button under the pointer, and the
// list's icon view names every face under its picture.
#include "AddressCardFrames.h"
#include "AddressListCommands.h"
#include "AddressListFrames.h"
#include "AddressListCtrl.h"
#include "AddressListView.h"
#include "AddressView.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "InkIn.h"
#include "ModuleTestHost.h"
#include "ModuleWindows.h"
#include "PIMButton.h"
#include "PIMListCtrl.h"
#include "RecordFill.h"
#include "ShownBalloon.h"
#include "TipFlag.h"
#include "UserWay.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <map>

namespace {

// Runs the address windows in the module test host and works them through the pointer and the
// menu, as a user would. Put stores cards for the list to show, and Show brings a window to a
// state where clicks and screen grabs are meaningful.
class AddressPointer : public korvtest::ModuleWindows<korvtest::ModuleTest> {
 protected:
  AddressPointer() : ModuleWindows("address") {}
  // Stores one card and returns its id. The literals are UTF-8 and the record fields CP932, so
  // both texts are converted first.
  int32_t Put(const std::string& name, const std::string& reading) {
    korvfill::CAddressFields f;
    f.name = Utf8ToCp932(name);
    f.reading = Utf8ToCp932(reading);
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillAddresses(m_obj, m_db, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  // Returns the view it was given, or null when the frame could not be kept exposed, so one
  // ASSERT_NE in the caller covers both a missing view and a hidden window.
  template <class TView>
  TView* Show(CCommandFrame* frame, TView* view) {
    if (!KeepExposed(frame)) return nullptr;
    frame->activateWindow();
    QApplication::processEvents();
    return view;
  }
};

using korvtest::InkIn;

TEST_F(AddressPointer, APressAtThePointerUnderTheCardsBalloonReachesTheSecretButton) {
  // The record id is set before the frame is made, so that the card opens with it; the secret flag
  // then starts at 0 and one click must turn it to 1.
  m_log.props[HostProp_RecordId] = 0;
  CCommandFrame* frame = NewAddressFrame();
  CAddressView* v = Show(frame, frame ? AddressViewOf(frame) : nullptr);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->Card().secret, 0);
  CPIMButton* secret = v->SecretButton();
  QString why;
  CPIMBalloon* balloon = korvtest::RestForBalloon(secret, &why);
  ASSERT_NE(balloon, nullptr) << why.toStdString();
  EXPECT_EQ(balloon->text(), QStringLiteral("シークレット設定"));
  EXPECT_FALSE(balloon->geometry().contains(QCursor::pos()));
  ASSERT_TRUE(userway::Click(secret, secret->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_EQ(v->Card().secret, 1);
}

TEST_F(AddressPointer, TheIconViewNamesEachFaceUnderItsPicture) {
  Put("青木太郎", "あおきたろう");
  Put("伊藤花子", "いとうはなこ");
  CCommandFrame* frame = NewAddressListFrame();
  CAddressListView* v = Show(frame, frame ? AddressListViewOf(frame) : nullptr);
  ASSERT_NE(v, nullptr);
  // The list's reading is finished first, so that both cards are rows before the view style
  // changes and the rows are counted.
  v->FinishReading();
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, AddrListCmd_ViewStyle, &why)) << why.toStdString();
  CPIMListCtrl* list = v->List();
  ASSERT_EQ(list->GetViewStyle(), 0);
  ASSERT_EQ(list->GetItemCount(), 2);
  QAbstractItemView* view = list->GetView();
  QApplication::processEvents();
  const QImage shot = view->viewport()->grab().toImage();
  const QSize picture = list->GetImageListSize();
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    // The label is looked for in the cell of model column 2. With a cell from 0 to 59 and a
    // picture 32 high, the band starts at 34 and is 25 high, which keeps the picture's own pixels
    // out of the count.
    const QRect cell = view->visualRect(view->model()->index(row, 2));
    ASSERT_FALSE(cell.isEmpty());
    // The label's band: between the picture's foot and the cell's.
    const QRect band(cell.left(), cell.top() + 2 + picture.height(), cell.width(),
                     cell.bottom() - (cell.top() + 2 + picture.height()));
    ASSERT_GT(band.height(), 0);
    EXPECT_GT(InkIn(shot, band), 20);
  }
}

}  // namespace
