// A picture of the document list dragged with the right button from its
// thumbnail onto an address card's face, the way a person does it: the face
// is cut from the region around the point pressed on the thumbnail, not the
// whole picture, and that is what the card stores. The drag is the document
// list's own (its files, records, documents and picture-point flags, and
// the file), carried by the pointer from one window to the other.
#include "AddressCardCommands.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "PIMListCtrl.h"
#include "RivmelCommands.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>

#include <filesystem>
#include <string>

namespace {

class CFaceDragSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;
  using CWindowSteps::Menu;
  using CWindowSteps::OpenFromHost;
  using CWindowSteps::OpenRecordFromList;
  using CWindowSteps::PutRecord;
  using CWindowSteps::RowOf;
  using CWindowSteps::SideBySide;
};

TEST(FaceFromDocumentDrag, TheFaceIsCutAroundThePointPressedOnTheThumbnail) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CFaceDragSteps steps(run);

  // A group photo: blue, with a red face at the right.
  std::string folder;
  ASSERT_TRUE(run.Outside().GetDBLocation(run.Db(), 2, folder));
  const std::string docs = Cp932ToUtf8(folder);
  std::filesystem::create_directories(docs);
  QImage photo(200, 200, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  for (int y = 40; y < 160; ++y)
    for (int x = 100; x < 200; ++x) photo.setPixel(x, y, qRgb(255, 0, 0));
  ASSERT_TRUE(photo.save(QString::fromStdString(docs + "/group.bmp"), "BMP"));
  const int32_t document = steps.PutRecord(FUKURO_DOCUMENT, TIPFLAG_DOCUMENT,
                                           [](CULDAObj& obj) { obj.SetFilename(Utf8ToCp932("group.bmp")); });
  const int32_t card = steps.PutRecord(FUKURO_ADDRESS, TIPFLAG_ADDRESS, [](CULDAObj& obj) {
    obj.SetName(Utf8ToCp932("青木"));
    obj.SetNameYomi(Utf8ToCp932("あおき"));
  });

  QMainWindow* addresses = steps.OpenFromHost(WindowKind_AddressList);
  ASSERT_NE(addresses, nullptr);
  const CRecordWindow cardWindow{"AddressCard", WindowKind_AddressList, WindowKind_AddressCard,
                                 FUKURO_ADDRESS, TIPFLAG_ADDRESS, "addressList"};
  QMainWindow* cardFrame = steps.OpenRecordFromList(addresses, cardWindow, card);
  ASSERT_NE(cardFrame, nullptr);
  QWidget* face = cardFrame->findChild<QWidget*>(QStringLiteral("face"));
  ASSERT_NE(face, nullptr);

  QMainWindow* list = steps.OpenFromHost(WindowKind_DocumentList);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(steps.Menu(list, DocCmd_ModeLarge, "大きいアイコン"));
  CFaceDragSteps::SideBySide(list, cardFrame);
  auto* rows = list->findChild<CPIMListCtrl*>(QStringLiteral("documents"));
  ASSERT_NE(rows, nullptr);
  const int row = CFaceDragSteps::RowOf(rows, document);
  ASSERT_GE(row, 0);
  // Near the right edge of the thumbnail (96 pixels square, centred at the
  // top of its cell), half way down: the red face of the photo. The drag
  // goes right, to the card, so the pointer has left the thumbnail by the
  // time the drag starts: the point is the one pressed, not the pointer's.
  const QRect cell = rows->GetItemRect(row);
  const QPoint press(cell.left() + (cell.width() - 96) / 2 + 92, cell.top() + 2 + 48);
  ASSERT_LT(rows->mapToGlobal(press).x(), face->mapToGlobal(face->rect().center()).x());

  QString why;
  ASSERT_TRUE(userway::Drag(rows, press, face, face->rect().center(), Qt::RightButton, {}, &why)) << why.toStdString();
  // Saving waits for the face to be made.
  ASSERT_TRUE(steps.Menu(cardFrame, CardCmd_Save, "保存"));

  ASSERT_EQ(run.Outside().GetTip(run.Db(), 0, card), 0);
  void* bytes = nullptr;
  uint16_t length = 0;
  ASSERT_TRUE(run.Outside().GetPortrait(&bytes, &length));
  ASSERT_GT(length, 0);
  QImage stored;
  ASSERT_TRUE(stored.loadFromData(static_cast<const uchar*>(bytes), length));
  // Only the red region around the point: no blue at the corners, as the
  // whole photo would have.
  ASSERT_FALSE(stored.isNull());
  const int w = stored.width(), h = stored.height();
  for (const QPoint& at : {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2), QPoint(w / 2, h / 2)}) {
    const QColor c = stored.pixelColor(at);
    EXPECT_GT(c.red(), 200) << at.x() << "," << at.y();
    EXPECT_LT(c.blue(), 60) << at.x() << "," << at.y();
  }
  run.Close();
}

}  // namespace
