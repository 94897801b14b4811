// The address card driven as a person would, through the host double, with
// what it shows and what reached the database checked from another database
// object.
#include "APButton.h"
#include "AddressAppInfo.h"
#include "AddressCardCommands.h"
#include "CategoryClassDialog.h"
#include "CategoryEditData.h"
#include "CategoryEditState.h"
#include "CloseDuringBox.h"
#include "AddressCardFixture.h"
#include "AddressCardFrames.h"
#include "AddressListCommands.h"
#include "AddressListCtrl.h"
#include "AddressListFrames.h"
#include "AddressListView.h"
#include "AddressView.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "FaceWnd.h"
#include "FailedDelete.h"
#include "DefaultFace.h"
#include "ForeignPicture.h"
#include "JpegBytes.h"
#include "PictureWork.h"
#include "HostControl.h"
#include "Ostra.h"
#include "HostIds.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "MsgId.h"
#include "OfficePage.h"
#include "PersonalPage.h"
#include "RecordFill.h"
#include "PIMButton.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMDropTarget.h"
#include "PIMList.h"
#include "PimEdit.h"
#include "PrintServices.h"
#include "QuenbyApp.h"
#include "PrintTestSupport.h"
#include "ScannedPage.h"
#include "TestEnv.h"
#include "ShellLinkWriter.h"
#include "Sql.h"
#include "TarsenDialog.h"
#include "TempFiles.h"
#include "ThumbnailMaker.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserHands.h"
#include "UserWay.h"
#include "VAVARaraze.h"
#include "WaitFor.h"
#include "WhenShown.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace {

using korvtest::WaitFor;

using addresstest::AddressCardWindow;
using addresstest::CardReadBack;

// The user's answers in the print dialogs: a PDF file named by the test.
using printtest::CPdfChoice;

TEST_F(AddressCardWindow, EditsSavedWithCtrlSReachTheDatabase) {
  const int32_t id = Put("山田");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->State(), (CAddressCardState{0, 1}));
  EXPECT_EQ(v->NameField()->GetWindowText(), Utf8ToCp932("山田"));
  EXPECT_EQ(FrameOf(v)->windowTitle(), QStringLiteral("アドレス - address"));
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(CardCmd_Save));
  Type(v->NameField(), QStringLiteral("太郎"));
  Type(v->OfficePage()->Field(1083), QStringLiteral("03-1234"));
  EXPECT_EQ(v->State(), (CAddressCardState{1, 0}));
  EXPECT_TRUE(FrameOf(v)->IsCommandEnabled(CardCmd_Save));
  QPointer<QWidget> frame = FrameOf(v);
  frame->activateWindow();
  QTest::keyClick(v->NameField()->GetEditor(), Qt::Key_S, Qt::ControlModifier);
  if (frame && frame->isVisible()) Run(v, CardCmd_Save);  // where the platform hands no shortcuts
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  const CardReadBack r = Read(id);
  EXPECT_EQ(r.name, "山田太郎");
  EXPECT_EQ(r.officeTel, "03-1234");
  EXPECT_EQ(r.reading, "やまだ");
}

// A delete from the card window that the storage refuses, at its read of
// the card or at its removal's commit, chosen from the menu: the failure is
// said, the card stays stored, and the window stays open on it as it was,
// instead of closing on a card that is still there.
// A card whose read fails, at each statement of the opening in turn, opens no window (785), as one another
// program deleted, and nothing is stored; once the fault is gone it opens on its name.
TEST_F(AddressCardWindow, ACardThatCannotBeReadOpensNoWindow) {
  const int32_t id = Put("読む");
  const auto onRecord = [id](CAddressView* v) { return v->Ostra()->GetRecordId() == id; };
  EXPECT_TRUE(OpensWholeOrNothing(id, NewAddressFrame, AddressViewOf, FUKURO_ADDRESS, onRecord, [](CAddressView* v) {
    return v->NameField()->GetWindowText() == Utf8ToCp932("読む");
  }));
}

TEST_F(AddressCardWindow, ADeleteThatFailsKeepsTheWindowOnTheStoredCard) {
  for (const korvtest::SDeleteFault& fault : korvtest::kDeleteFaults) {
    SCOPED_TRACE(fault.name);
    const int32_t id = Put("山田");
    CAddressView* v = OpenCard(id);
    ASSERT_NE(v, nullptr);
    QPointer<QWidget> frame = FrameOf(v);
    QString why;
    ASSERT_TRUE(korvtest::ChooseFailingDelete(FrameOf(v), CardCmd_Delete, fault, m_answer, m_boxes, &why))
        << why.toStdString();
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "852");
    const CardReadBack r = Read(id);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.name, "山田");
    ASSERT_TRUE(frame && frame->isVisible()) << "the window closed on a card still stored";
    EXPECT_EQ(v->NameField()->GetWindowText(), Utf8ToCp932("山田"));
    EXPECT_EQ(v->State(), (CAddressCardState{0, 1}));  // as it was: stored, no edit
  }
}

TEST_F(AddressCardWindow, ANewCardChecksItsNameThenItsSecretBeforeWriting) {
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->State(), (CAddressCardState{0, 0}));
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(CardCmd_Board));
  Type(v->ReadingField(), QStringLiteral("abc"));
  ASSERT_TRUE(Run(v, CardCmd_Save));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"805"}));
  Type(v->NameField(), QStringLiteral("佐藤"));
  Run(v, CardCmd_SecretOn);
  m_boxes.clear();
  m_answer = [](const CBoxRequest&) { return IDCANCEL; };
  ASSERT_TRUE(Run(v, CardCmd_Save));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"849"}));
  EXPECT_TRUE(Folder(FUKURO_ADDRESS).empty());
  m_answer = nullptr;
  m_answer = [](const CBoxRequest&) { return IDOK; };
  QPointer<QWidget> frame = FrameOf(v);
  ASSERT_TRUE(Run(v, CardCmd_Save));
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  const auto ids = Folder(FUKURO_ADDRESS);
  ASSERT_EQ(ids.size(), 1u);
  const CardReadBack r = Read(static_cast<int32_t>(ids[0]));
  EXPECT_EQ(r.name, "佐藤");
  EXPECT_EQ(r.secret, 1);
  EXPECT_TRUE(r.hasEntryDate);
}

TEST_F(AddressCardWindow, ClosingAChangedNewCardAsksAndNoWritesNothing) {
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  Type(v->NameField(), QStringLiteral("捨てる"));
  m_answer = [](const CBoxRequest&) { return IDCANCEL; };
  ASSERT_TRUE(Run(v, CardCmd_Close));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"850"}));
  QPointer<QWidget> frame = FrameOf(v);
  ASSERT_TRUE(frame->isVisible());
  m_answer = [](const CBoxRequest&) { return IDNO; };
  ASSERT_TRUE(Run(v, CardCmd_Close));
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_TRUE(Folder(FUKURO_ADDRESS).empty());
  EXPECT_EQ(m_log.closed, 1);
}

TEST_F(AddressCardWindow, AReadingLongerThanSixteenBytesIsCutOnACharacter) {
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  v->ReadingField()->SetWindowText("abcdefg" + Utf8ToCp932("あいうえお"));
  Type(v->ReadingField(), QString());
  Type(v->NameField(), QStringLiteral("x"));
  EXPECT_EQ(v->ReadingField()->GetWindowText(), "abcdefg" + Utf8ToCp932("あいうえ"));
}

TEST_F(AddressCardWindow, TwoCardsOnOneRecordAskBeforeOverwritingAndNoKeepsBoth) {
  const int32_t id = Put("元");
  CAddressView* a = OpenCard(id);
  CAddressView* b = OpenCard(id);
  ASSERT_TRUE(a && b);
  Type(b->NameField(), QStringLiteral("B"));
  Type(a->NameField(), QStringLiteral("A"));
  QPointer<QWidget> frameA = FrameOf(a);
  ASSERT_TRUE(Run(a, CardCmd_Save));
  EXPECT_EQ(Read(id).name, "元A");
  CThumbnailMaker::Settle();
  QApplication::processEvents();
  m_answer = [](const CBoxRequest&) { return IDNO; };
  QPointer<QWidget> frameB = FrameOf(b);
  ASSERT_TRUE(Run(b, CardCmd_Save));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{std::to_string(kBoxOverwriteChanged)}));
  EXPECT_EQ(Read(id).name, "元A");
  ASSERT_TRUE(frameB && frameB->isVisible());
  EXPECT_EQ(b->NameField()->GetWindowText(), Utf8ToCp932("元B"));
  EXPECT_EQ(b->State(), (CAddressCardState{1, 0}));
  // Yes writes over it.
  m_answer = [](const CBoxRequest&) { return IDYES; };
  ASSERT_TRUE(Run(b, CardCmd_Save));
  EXPECT_EQ(Read(id).name, "元B");
}

TEST_F(AddressCardWindow, ACheckSetElsewhereReachesAChangedCardWithoutLosingItsEdits) {
  const int32_t id = Put("元");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  Type(v->OfficePage()->Field(1083), QStringLiteral("0120"));
  Type(v->NameField(), QStringLiteral("様"));
  CheckElsewhere(id);
  ASSERT_TRUE(WaitFor([&] { return v->CheckBox()->isChecked(); }));
  EXPECT_FALSE(v->CheckText()->text().isEmpty());
  EXPECT_EQ(v->OfficePage()->Field(1083)->GetWindowText(), "0120");
  EXPECT_EQ(v->NameField()->GetWindowText(), Utf8ToCp932("元様"));
  EXPECT_EQ(v->State(), (CAddressCardState{1, 0}));
  // A check set in the address list reaches the card the same way.
  const int32_t listed = Put("安藤", 0, {}, "あんどう");
  CAddressView* card = OpenCard(listed);
  ASSERT_NE(card, nullptr);
  Type(card->OfficePage()->Field(1083), QStringLiteral("045"));
  CCommandFrame* listFrame = NewAddressListFrame();
  ASSERT_NE(listFrame, nullptr);
  m_frames.emplace_back(listFrame);
  listFrame->show();
  CAddressListView* list = AddressListViewOf(listFrame);
  list->FinishReading();
  list->List()->AllSelectItem();
  ASSERT_TRUE(Run(list, AddrListCmd_CheckOn));
  ASSERT_TRUE(WaitFor([&] { return card->CheckBox()->isChecked(); }));
  EXPECT_EQ(card->OfficePage()->Field(1083)->GetWindowText(), "045");
  EXPECT_EQ(card->State(), (CAddressCardState{1, 0}));
  // An unchanged card follows the whole record.
  const int32_t quiet = Put("静");
  CAddressView* w = OpenCard(quiet);
  ASSERT_NE(w, nullptr);
  CheckElsewhere(quiet);
  ASSERT_TRUE(WaitFor([&] { return w->CheckBox()->isChecked(); }));
  EXPECT_EQ(w->State(), (CAddressCardState{0, 1}));
  Type(w->NameField(), QStringLiteral("!"));
  ASSERT_TRUE(Run(w, CardCmd_Save));
  EXPECT_TRUE(m_boxes.empty());  // its stamp followed: no question
  EXPECT_EQ(Read(quiet).name, "静!");
  EXPECT_EQ(Read(quiet).check, 1);
}

TEST_F(AddressCardWindow, ADeletionElsewhereClosesTheCardButASaveOfAGoneRecordKeepsIt) {
  const int32_t id = Put("消す");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  Type(v->NameField(), QStringLiteral("編集中"));
  QPointer<QWidget> frame = FrameOf(v);
  RemoveElsewhere(id);
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_TRUE(m_boxes.empty());

  // Gone without a notice reaching the card: the save says so, and the
  // card and its edits stay, through save-and-close and close alike.
  const int32_t second = Put("二");
  CAddressView* w = OpenCard(second);
  ASSERT_NE(w, nullptr);
  Type(w->NameField(), QStringLiteral("追記"));
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(second)}), KIT_OK);
  }
  QPointer<QWidget> frameW = FrameOf(w);
  ASSERT_TRUE(Run(w, CardCmd_Save));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  ASSERT_TRUE(frameW && frameW->isVisible());
  m_boxes.clear();
  ASSERT_TRUE(Run(w, CardCmd_Close));  // 851, Yes, the save fails again
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"851", "785"}));
  ASSERT_TRUE(frameW && frameW->isVisible());
  EXPECT_EQ(w->NameField()->GetWindowText(), Utf8ToCp932("二追記"));
  EXPECT_EQ(w->State(), (CAddressCardState{1, 0}));
}

// The host asks for a card that is not there (never stored, or deleted by
// another program while a list of this one still showed it): the read
// error is shown, and no card opens whose 登録 would store a new card in
// its place.
TEST_F(AddressCardWindow, AMissingRecordShowsTheReadErrorAndOpensNoCard) {
  const int32_t kept = Put("残る");
  const int32_t gone = Put("消える");
  ASSERT_EQ(m_obj.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(gone)}), KIT_OK);
  for (const int32_t id : {987654, gone}) {
    SCOPED_TRACE(id);
    m_boxes.clear();
    EXPECT_EQ(OpenCard(id), nullptr);
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  }
  EXPECT_EQ(Folder(FUKURO_ADDRESS), (std::vector<uint32_t>{static_cast<uint32_t>(kept)}));
}

TEST_F(AddressCardWindow, ADroppedPictureIsStoredAsJpegWithinTheFieldAndReloads) {
  QTemporaryDir folder;
  const std::string jpeg = WriteJpeg(folder.path(), QStringLiteral("face.jpg"), 1600, 1200);
  const int32_t id = Put("顔");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  CPIMDropData drop;
  drop.m_dwFlags = PIMDROP_FILES;
  drop.m_aDropFiles = {jpeg};
  v->Face()->OnDropOperation(drop);
  CThumbnailMaker::Settle();
  QApplication::processEvents();
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(v->State(), (CAddressCardState{1, 0}));
  const QSize shown = v->Face()->Shown().size();
  EXPECT_EQ(shown, QSize(80, 60));
  ASSERT_TRUE(Run(v, CardCmd_Save));
  const CardReadBack r = Read(id);
  ASSERT_GE(r.portrait.size(), 4u);
  EXPECT_LE(r.portrait.size(), 65535u);
  EXPECT_EQ(r.portrait[0], 0xFF);
  EXPECT_EQ(r.portrait[1], 0xD8);
  EXPECT_TRUE(std::filesystem::exists(jpeg));  // the user's own file stays
  CAddressView* again = OpenCard(id);
  ASSERT_NE(again, nullptr);
  CThumbnailMaker::Settle();
  EXPECT_EQ(again->Face()->Shown().size(), shown);
  EXPECT_TRUE(again->Face()->PictureShown());
}

// A face stored as a scanned page (5,600 x 5,600 pixels in a 4 KB PNG)
// takes seconds to decode whole: the card shows the default face at once
// and the picture once decoded off the window's thread, unchanged; a card
// closed while its face is being decoded is told nothing.
TEST_F(AddressCardWindow, AScannedPageAsFaceShowsTheDefaultFaceUntilItIsDecoded) {
  const QByteArray page = opelixtest::ScannedPagePng(0xFFFFA500);
  const int32_t id = Put("走査");
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetPortrait(page.constData(), static_cast<size_t>(page.size())));
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  const QColor orange(255, 165, 0);
  EXPECT_NE(v->Face()->grab().toImage().pixelColor(40, 30), orange);  // the default face
  CThumbnailMaker::Settle();
  EXPECT_EQ(v->Face()->grab().toImage().pixelColor(40, 30), orange);
  EXPECT_FALSE(v->Face()->FaceChanged());
  EXPECT_TRUE(m_boxes.empty());

  ASSERT_TRUE(Run(v, CardCmd_Close));
  CAddressView* again = OpenCard(id);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(Run(again, CardCmd_Close));
  QApplication::processEvents();
  CThumbnailMaker::Settle();
  QApplication::processEvents();
}

TEST_F(AddressCardWindow, APictureDroppedWithAPointKeepsTheRegionAroundIt) {
  QTemporaryDir folder;
  QImage picture(200, 200, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  for (int y = 60; y < 140; ++y)
    for (int x = 50; x < 150; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
  const QString path = folder.path() + QStringLiteral("/group.bmp");
  ASSERT_TRUE(picture.save(path, "BMP"));
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  CPIMDropData drop;
  drop.m_dwFlags = PIMDROP_PICTUREPOINT;
  drop.m_strPicturePath = path.toStdString();
  drop.m_lPictureX = 100;
  drop.m_lPictureY = 100;
  v->Face()->OnDropOperation(drop);
  CThumbnailMaker::Settle();
  QApplication::processEvents();
  EXPECT_TRUE(m_boxes.empty());
  const QImage& shown = v->Face()->Shown();
  ASSERT_EQ(shown.size(), QSize(80, 60));
  // Only the red region around the point: no blue at the corners.
  for (const QPoint& at : {QPoint(1, 1), QPoint(78, 1), QPoint(1, 58), QPoint(78, 58), QPoint(40, 30)}) {
    const QColor c = shown.pixelColor(at);
    EXPECT_GT(c.red(), 200) << at.x() << "," << at.y();
    EXPECT_LT(c.blue(), 60) << at.x() << "," << at.y();
  }
  EXPECT_TRUE(v->Face()->FaceChanged());
}

TEST_F(AddressCardWindow, RefusedDropsSayWhyAndKeepOrResetThePicture) {
  QTemporaryDir folder;
  const std::string text = (folder.path() + QStringLiteral("/note.txt")).toStdString();
  std::ofstream(text) << "x";
  const std::string broken = (folder.path() + QStringLiteral("/broken.jpg")).toStdString();
  std::ofstream(broken) << "not a picture";
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  struct Case {
    std::vector<std::string> files;
    const char* box;
  } cases[] = {{{text, broken}, "796"}, {{text}, "790"}, {{broken}, "786"}};
  for (const Case& c : cases) {
    m_boxes.clear();
    CPIMDropData drop;
    drop.m_dwFlags = PIMDROP_FILES;
    drop.m_aDropFiles = c.files;
    v->Face()->OnDropOperation(drop);
    CThumbnailMaker::Settle();
    QApplication::processEvents();
    EXPECT_EQ(m_boxes, (std::vector<std::string>{c.box}));
  }
  EXPECT_TRUE(v->Face()->PictureShown());  // the default face
  EXPECT_FALSE(v->Face()->FaceChanged());
}

TEST_F(AddressCardWindow, ATemporaryLookingFileSurvivesUnlessItIsOurThrowAwayCopy) {
  QTemporaryDir folder;
  const std::string outside = WriteJpeg(folder.path(), QStringLiteral("krvs0001.jpg"), 40, 30);
  const auto temp = TempFiles::Folder();
  ASSERT_TRUE(temp.has_value());
  const std::string inside = WriteJpeg(QString::fromStdString(*temp), QStringLiteral("krvs0002.jpg"), 40, 30);
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  for (const std::string& file : {outside, inside}) {
    // The drop record says "throw away" for both; the UI library believes
    // it only inside the private folder.
    CPIMDropData offered;
    offered.m_dwFlags = PIMDROP_FILES;
    offered.m_lKeepFiles = 0;
    offered.m_aDropFiles = {file};
    QMimeData mime;
    mime.setData(QString::fromLatin1(kDropDataMimeType), offered.ToMimeBytes());
    const auto drop = CPIMDropTarget::ReadDrop(&mime);
    ASSERT_NE(drop, nullptr);
    v->Face()->OnDropOperation(*drop);
    CThumbnailMaker::Settle();
    QApplication::processEvents();
  }
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::exists(inside));
}

TEST_F(AddressCardWindow, AShortcutBringsItsTargetWhichIsNeverRemoved) {
  QTemporaryDir folder;
  QImage bitmap(120, 90, QImage::Format_RGB32);
  bitmap.fill(Qt::blue);
  const std::string target = (folder.path() + QStringLiteral("/krvsface.bmp")).toStdString();
  ASSERT_TRUE(bitmap.save(QString::fromStdString(target), "BMP"));
  const auto temp = TempFiles::Folder();
  ASSERT_TRUE(temp.has_value());
  const std::string link = *temp + "/krvs-face.lnk";
  ASSERT_TRUE(WriteShellLinkFile(link, target));
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  CPIMDropData drop;
  drop.m_dwFlags = PIMDROP_FILES;
  drop.m_lKeepFiles = 0;
  drop.m_aDropFiles = {link};
  v->Face()->OnDropOperation(drop);
  CThumbnailMaker::Settle();
  QApplication::processEvents();
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(v->Face()->Shown().size(), QSize(80, 60));
  EXPECT_EQ(v->Face()->Shown().pixelColor(40, 30), QColor(Qt::blue));
  EXPECT_TRUE(v->Face()->FaceChanged());
  EXPECT_TRUE(std::filesystem::exists(target));
  std::filesystem::remove(link);
}

TEST_F(AddressCardWindow, ASixtyFifthLinkIsRefused) {
  std::vector<int32_t> memos;
  korvfill::CMemoFields memo;
  memo.text = "m";
  ASSERT_EQ(korvfill::FillMemos(m_obj, m_db, 64, korvfill::Same(memo), &memos), KIT_OK);
  CSelectTips many;
  for (int32_t linked : memos) many.Add(static_cast<uint32_t>(linked));
  const int32_t id = Put("多", 0, many);
  const int32_t other = Put("相手");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  CPIMDropData data;
  data.m_dwFlags = PIMDROP_TIPS;
  data.m_lDBID = m_db;
  data.SetTips(CSelectTips{static_cast<uint32_t>(other)});
  v->DropLinks(&data);
  CThumbnailMaker::Settle();
  QApplication::processEvents();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"789"}));
  EXPECT_EQ(v->State(), (CAddressCardState{0, 1}));
  EXPECT_EQ(v->Card().links.GetSize(), 64);
  // Below the limit the link is taken and written with the card.
  const int32_t few = Put("少");
  CAddressView* w = OpenCard(few);
  ASSERT_NE(w, nullptr);
  m_boxes.clear();
  w->DropLinks(&data);
  CThumbnailMaker::Settle();
  QApplication::processEvents();
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_EQ(w->Card().links.GetSize(), 1);
  ASSERT_TRUE(Run(w, CardCmd_Save));
  EXPECT_EQ(Read(few).links, (std::vector<uint32_t>{static_cast<uint32_t>(other)}));
}

TEST_F(AddressCardWindow, MovingLinksOutTakesThemFromTheCard) {
  const int32_t first = Put("一");
  const int32_t second = Put("二");
  const int32_t id = Put("親", 0, CSelectTips{static_cast<uint32_t>(first), static_cast<uint32_t>(second)});
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  CPIMList* links = v->Links();
  ASSERT_EQ(links->count(), 2);
  for (int row = 0; row < links->count(); ++row)
    links->item(row)->setSelected(links->item(row)->data(Qt::UserRole).toInt() == first);
  std::vector<std::string> files;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (const auto& f : data->Files()) files.push_back(f);
    return DROPEFFECT_MOVE;
  });
  SendMessage(v, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(static_cast<QWidget*>(links)), 0);
  EXPECT_EQ(files.size(), 1u);
  ASSERT_EQ(v->Card().links.GetSize(), 1);
  EXPECT_EQ(v->Card().links.GetAt(0), static_cast<uint32_t>(second));
  EXPECT_EQ(v->State(), (CAddressCardState{1, 0}));
  EXPECT_EQ(Read(id).links.size(), 2u);
  ASSERT_TRUE(Run(v, CardCmd_Save));
  EXPECT_EQ(Read(id).links, (std::vector<uint32_t>{static_cast<uint32_t>(second)}));
}

TEST_F(AddressCardWindow, ALinkDeletedElsewhereLeavesTheCard) {
  const int32_t gone = Put("消える");
  const int32_t kept = Put("残る");
  const int32_t id = Put("親", 0, CSelectTips{static_cast<uint32_t>(gone), static_cast<uint32_t>(kept)});
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  RemoveElsewhere(gone);
  ASSERT_TRUE(WaitFor([&] { return v->Card().links.GetSize() == 1; }));
  EXPECT_EQ(v->Card().links.GetAt(0), static_cast<uint32_t>(kept));
  EXPECT_EQ(v->Links()->count(), 1);
}

TEST_F(AddressCardWindow, OpenLinksOpensEachKindInItsWindowAndSkipsAnUnreadableOne) {
  const int32_t friendCard = Put("友");
  int32_t memo = 0;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    m_obj.SetTipID(0);
    ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
    m_obj.SetMemo("memo");
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &memo), KIT_OK);
  }
  const int32_t gone = Put("消");
  const int32_t id = Put("親", 0,
                         CSelectTips{static_cast<uint32_t>(friendCard), static_cast<uint32_t>(gone),
                                     static_cast<uint32_t>(memo)});
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->Links()->count(), 3);
  // Gone without a notice reaching the card.
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ADDRESS, CSelectTips{static_cast<uint32_t>(gone)}), KIT_OK);
  }
  v->Links()->selectAll();
  m_log.opened.clear();
  ASSERT_TRUE(Run(v, CardCmd_OpenLinks));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  std::vector<std::pair<int32_t, uint32_t>> opened;
  for (const auto& r : m_log.opened) opened.emplace_back(r.kind, r.ids.empty() ? 0u : r.ids[0]);
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::pair<int32_t, uint32_t>>{{11, static_cast<uint32_t>(friendCard)},
                                                                {13, static_cast<uint32_t>(memo)}}));
}

TEST_F(AddressCardWindow, SecretModeClosesAnUnchangedSecretCardOnly) {
  const int32_t a = Put("秘");
  const int32_t b = Put("密");
  for (int32_t id : {a, b}) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    m_obj.SetSecret(1);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
  }
  CAddressView* unchanged = OpenCard(a);
  CAddressView* changed = OpenCard(b);
  ASSERT_TRUE(unchanged && changed);
  Type(changed->NameField(), QStringLiteral("!"));
  QPointer<QWidget> first = FrameOf(unchanged), second = FrameOf(changed);
  m_log.secretModes[m_db] = 1;
  CHostEvent event;
  event.id = HostEvent_SecretModeChange;
  for (CAddressView* v : {unchanged, changed}) v->Ostra()->FireHostEvent(event);
  ASSERT_TRUE(WaitFor([&] { return first.isNull() || !first->isVisible(); }));
  EXPECT_TRUE(second && second->isVisible());
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AddressCardWindow, RefreshAsksOnAChangedCardAndAnOutOfRangeCategoryIsWrittenAsNone) {
  const int32_t id = Put("元");
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    m_obj.SetCategory1(1);
    m_obj.SetCategory2(150);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
  }
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->CategoryBox(0)->text().isEmpty());  // the seeded first category
  EXPECT_TRUE(v->CategoryBox(1)->text().isEmpty());
  EXPECT_EQ(v->Card().categories[1], 0);
  Type(v->NameField(), QStringLiteral("変"));
  m_answer = [](const CBoxRequest&) { return IDNO; };
  ASSERT_TRUE(Run(v, CardCmd_Refresh));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"889"}));
  EXPECT_EQ(v->NameField()->GetWindowText(), Utf8ToCp932("元変"));
  m_answer = nullptr;
  ASSERT_TRUE(Run(v, CardCmd_Refresh));  // Yes: the changes go
  EXPECT_EQ(v->NameField()->GetWindowText(), Utf8ToCp932("元"));
  EXPECT_EQ(v->State(), (CAddressCardState{0, 1}));
  Type(v->NameField(), QStringLiteral("!"));
  ASSERT_TRUE(Run(v, CardCmd_Save));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  int c1 = -1, c2 = -1;
  other.GetCategory1(&c1);
  other.GetCategory2(&c2);
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 0);
}

TEST_F(AddressCardWindow, RenamedCategoriesReachTheOpenCard) {
  const int32_t id = Put("分類");
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    m_obj.SetCategory1(2);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
  }
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->CategoryBox(0)->text(), QStringLiteral("友人"));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  CAddressAppInfo info(&other, m_db, GetPartsApp());
  info.LoadCategories();
  info.Categories()[2] = Utf8ToCp932("旧友");
  ASSERT_NE(info.SaveCategories(), 0);
  ASSERT_TRUE(WaitFor([&] { return v->CategoryBox(0)->text() == QStringLiteral("旧友"); }));
  EXPECT_EQ(v->State(), (CAddressCardState{0, 1}));
}

TEST_F(AddressCardWindow, ClassifyingFillsTheBoxesAndTheSaveWritesTheIndexes) {
  const int32_t id = Put("分類");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  // The user picks the second and third categories and presses OK.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<CCategoryClassDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      QListWidget* list = dialog->List();
      for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        list->item(i)->setSelected(text == QStringLiteral("友人") || text == QStringLiteral("親類"));
      }
      dialog->OkButton()->click();
    }
  });
  QTest::mouseClick(v->CategoryButton(), Qt::LeftButton);
  EXPECT_EQ(v->CategoryBox(0)->text(), QStringLiteral("友人"));
  EXPECT_EQ(v->CategoryBox(1)->text(), QStringLiteral("親類"));
  EXPECT_TRUE(v->CategoryBox(2)->text().isEmpty());
  EXPECT_EQ(v->State(), (CAddressCardState{1, 0}));
  ASSERT_TRUE(Run(v, CardCmd_Save));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  int c[3] = {-1, -1, -1};
  other.GetCategory1(&c[0]);
  other.GetCategory2(&c[1]);
  other.GetCategory3(&c[2]);
  EXPECT_EQ(c[0], 2);
  EXPECT_EQ(c[1], 3);
  EXPECT_EQ(c[2], 0);
}

// The card chose 友人; before its save, another window or program deletes
// 友人 and adds 取引先, which takes its slot (and the card has not heard of
// it yet). The save is refused in words and writes nothing: the card is
// never stored under 取引先. The card keeps its other edits and shows no
// category where 友人 was, for the user to choose again.
TEST_F(AddressCardWindow, ASaveWhoseCategoryWentElsewhereIsRefusedInWords) {
  const int32_t id = Put("分類");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<CCategoryClassDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      QListWidget* list = dialog->List();
      for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(list->item(i)->text() == QStringLiteral("友人"));
      dialog->OkButton()->click();
    }
  });
  QTest::mouseClick(v->CategoryButton(), Qt::LeftButton);
  ASSERT_EQ(v->CategoryBox(0)->text(), QStringLiteral("友人"));
  Type(v->NameField(), QStringLiteral("次郎"));
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CAddressAppInfo info(&other, m_db, GetPartsApp());
    CCategoryEditState edit;
    edit.Load(info.Categories(), info.LoadCategories());
    edit.Delete(1);
    ASSERT_EQ(edit.Add(Utf8ToCp932("取引先")), 0);
    ASSERT_TRUE(SaveCategoryEdit(other, m_db, GetPartsApp(), edit).Ok());
    CAddressAppInfo now(&other, m_db, GetPartsApp());
    now.LoadCategories();
    ASSERT_EQ(now.Categories()[2], Utf8ToCp932("取引先"));  // the slot 友人 had
  }
  ASSERT_TRUE(Run(v, CardCmd_Save));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0],
            "カテゴリ「友人」は、ほかのウィンドウまたはプログラムで削除または変更されたため、保存していません。\n"
            "カテゴリを選び直してから、もう一度保存してください。");
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  int category = -1;
  std::string name;
  other.GetCategory1(&category);
  other.GetName(name);
  EXPECT_EQ(category, 0);
  EXPECT_EQ(Cp932ToUtf8(name), "分類");
  EXPECT_EQ(v->NameField()->GetWindowText(), Utf8ToCp932("分類次郎"));
  EXPECT_TRUE(v->CategoryBox(0)->text().isEmpty());
  EXPECT_EQ(v->State().modified, 1);
}

TEST_F(AddressCardWindow, ADeletionWhileADialogIsUpEndsTheDialogThenTheCard) {
  const int32_t id = Put("消える");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  QPointer<QWidget> frame = FrameOf(v);
  korvtest::WhenModalShown<QDialog>([&](QDialog*) { RemoveElsewhere(id); });
  ASSERT_TRUE(addresstest::ClickOn(v->CategoryButton()));  // returns once the dialog has ended
  ASSERT_TRUE(WaitFor([&] { return frame.isNull(); }));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AddressCardWindow, TheDragHandleHandsOutAStoredUnchangedCardOnly) {
  const int32_t id = Put("持ち出し");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  std::vector<std::string> files;
  std::vector<int32_t> ids;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (const auto& f : data->Files()) files.push_back(f);
    if (data->Shared()) ids = data->Shared()->m_aTipIDs;
    return DROPEFFECT_NONE;
  });
  QTest::mousePress(v->DragHandle(), Qt::LeftButton);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ids, (std::vector<int32_t>{id}));
  EXPECT_FALSE(std::filesystem::exists(files[0]));  // a cancelled drag leaves no file
  files.clear();
  Type(v->NameField(), QStringLiteral("!"));
  QTest::mousePress(v->DragHandle(), Qt::LeftButton);
  EXPECT_TRUE(files.empty());
  CAddressView* blank = OpenCard(0);
  ASSERT_NE(blank, nullptr);
  QTest::mousePress(blank->DragHandle(), Qt::LeftButton);
  EXPECT_TRUE(files.empty());
}

TEST_F(AddressCardWindow, DuplicateMakesOneUncheckedCopyAndOpensIt) {
  const int32_t id = Put("原本", 1);
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Run(v, CardCmd_Duplicate));
  const auto all = Folder(FUKURO_ADDRESS);
  ASSERT_EQ(all.size(), 2u);
  const int32_t copy = static_cast<int32_t>(all[0] == static_cast<uint32_t>(id) ? all[1] : all[0]);
  EXPECT_EQ(Read(copy).name, "原本");
  EXPECT_EQ(Read(copy).check, 0);
  ASSERT_FALSE(m_log.opened.empty());
  EXPECT_EQ(m_log.opened.back().kind, 11);
  EXPECT_EQ(m_log.opened.back().ids, (std::vector<uint32_t>{static_cast<uint32_t>(copy)}));
  EXPECT_TRUE(FrameOf(v)->isVisible());
}

TEST_F(AddressCardWindow, TheCardKeepsItsSizeWhateverTheHostHandsOver) {
  CAddressView* plain = OpenCard(0);
  ASSERT_NE(plain, nullptr);
  const QSize size = FrameOf(plain)->size();
  m_log.props[HostProp_WindowLeft] = 30;
  m_log.props[HostProp_WindowTop] = 40;
  m_log.props[HostProp_WindowWidth] = 1000;
  m_log.props[HostProp_WindowHeight] = 20;
  CAddressView* placed = OpenCard(0);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(FrameOf(placed)->size(), size);
  EXPECT_EQ(FrameOf(placed)->minimumSize(), FrameOf(placed)->maximumSize());
  // The whole form fits below the tool bar.
  EXPECT_GE(placed->height(), placed->EntryText()->geometry().bottom());
}

TEST_F(AddressCardWindow, TheCardAndTheWindowPrintAsPdfPages) {
  const int32_t id = Put("印刷");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  for (UINT command : {static_cast<UINT>(CardCmd_PrintCard), static_cast<UINT>(CardCmd_PrintScreen)}) {
    SCOPED_TRACE(command);
    const std::string pdf = korvtest::TestDir() + "/card " + std::to_string(command) + ".pdf";
    CPdfChoice choice(pdf);
    ASSERT_TRUE(Run(v, command));
    EXPECT_TRUE(choice.warnings.empty());
    EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), 1);
  }
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AddressCardWindow, BoardAndDeleteCloseTheCard) {
  const int32_t pinned = Put("貼る");
  CAddressView* v = OpenCard(pinned);
  ASSERT_NE(v, nullptr);
  QPointer<QWidget> frame = FrameOf(v);
  ASSERT_TRUE(Run(v, CardCmd_BoardButton));  // unchanged: no question
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_TRUE(Read(pinned).found);

  // A new card declined to be saved stays, with the caret in the name.
  CAddressView* fresh = OpenCard(0);
  ASSERT_NE(fresh, nullptr);
  Type(fresh->NameField(), QStringLiteral("新"));
  m_answer = [](const CBoxRequest&) { return IDCANCEL; };
  ASSERT_TRUE(Run(fresh, CardCmd_Board));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"887"}));
  EXPECT_TRUE(FrameOf(fresh)->isVisible());
  EXPECT_TRUE(Folder(FUKURO_ADDRESS).size() == 1u);

  m_boxes.clear();
  m_answer = nullptr;  // Yes
  const int32_t doomed = Put("消す");
  CAddressView* w = OpenCard(doomed);
  ASSERT_NE(w, nullptr);
  QPointer<QWidget> frameW = FrameOf(w);
  ASSERT_TRUE(Run(w, CardCmd_Delete));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"852"}));
  ASSERT_TRUE(WaitFor([&] { return frameW.isNull() || !frameW->isVisible(); }));
  EXPECT_FALSE(Read(doomed).found);
}

TEST_F(AddressCardWindow, APastedBitmapBecomesTheFaceOnlyWithoutTextBesideIt) {
  const int32_t id = Put("貼付");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  FrameOf(v)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrameOf(v)));
  v->Face()->setFocus();
  auto* both = new QMimeData;
  both->setText(QStringLiteral("x"));
  both->setImageData(QImage(200, 100, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(both);
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(CardCmd_Paste));
  QImage picture(200, 100, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QApplication::clipboard()->setImage(picture);
  ASSERT_TRUE(FrameOf(v)->IsCommandEnabled(CardCmd_Paste));
  ASSERT_TRUE(Run(v, CardCmd_Paste));
  EXPECT_EQ(v->Face()->Shown().size(), QSize(80, 40));
  EXPECT_EQ(v->State(), (CAddressCardState{1, 0}));
  ASSERT_TRUE(Run(v, CardCmd_Save));
  const CardReadBack r = Read(id);
  QImage stored;
  ASSERT_TRUE(stored.loadFromData(r.portrait.data(), static_cast<int>(r.portrait.size()), "JPEG"));
  EXPECT_EQ(stored.size(), QSize(80, 40));
}

// Another program offers a picture's bytes (image/jpeg) and the face takes
// the paste the user's way: the bytes go through the door, whatever else
// would make a picture of them. A JPEG the door does not walk (its start
// marker followed by other bytes, which the toolkit's reader would decode
// all the same) and a progressive one of 20,000 scans, each scan going
// through all its blocks, give the face no picture: 786 says so, the
// default face shows and the card is not changed. Refused at the
// door, nothing decoded them; with the forecast skipped, the JPEG decoder
// stops at the bound by its own count.
TEST_F(AddressCardWindow, APastedPictureTheDoorRefusesIsSaidAndDecodedNowhere) {
  const QByteArray small = opelixtest::Encoded(opelixtest::Quarters(40, 30), "jpeg");
  const QByteArray scans = opelixtest::JpegDeclaring(128, 128, true, false, 2000);
  const auto ledBy = [](const QByteArray& jpeg, const QByteArray& between) {
    return jpeg.left(2) + between + jpeg.mid(2);
  };
  struct Case {
    const char* what;
    QByteArray bytes;
    bool forecastSkipped;
  } const cases[] = {
      {"a JPEG led by other bytes", ledBy(small, QByteArray(2, '\0')), false},
      {"20,000 scans so led", ledBy(scans, QByteArray(1, '\0')), false},
      {"20,000 scans", scans, false},
      {"20,000 scans, the forecast skipped", scans, true},
  };
  const int32_t id = Put("貼付");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAddressView* v = OpenCard(id);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(addresstest::ClickOn(v->Face()));
    QApplication::clipboard()->setMimeData(new opelixtest::ForeignPicture(QStringLiteral("image/jpeg"), c.bytes));
    m_boxes.clear();
    KeepLastPictureWork(CPictureWork{});
    SetPictureForecastSkipped(c.forecastSkipped);
    QString why;
    const bool chosen = userway::ChooseMenuCommand(FrameOf(v), CardCmd_Paste, &why);
    SetPictureForecastSkipped(false);
    ASSERT_TRUE(chosen) << why.toStdString();
    QApplication::processEvents();  // the refusal is said from the event loop
    EXPECT_EQ(m_boxes, std::vector<std::string>{"786"});
    EXPECT_EQ(v->Face()->Shown(), DefaultFacePicture().convertToFormat(v->Face()->Shown().format()));
    EXPECT_EQ(v->State(), (CAddressCardState{0, 1}));
    const CPictureWork work = LastPictureWork();
    if (c.forecastSkipped) {
      EXPECT_TRUE(work.stopped);
      EXPECT_LE(work.done, work.budget);
    } else {
      EXPECT_EQ(work.done, 0u);
    }
    QPointer<QWidget> frame = FrameOf(v);
    ASSERT_TRUE(Run(v, CardCmd_Close));
    ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
    EXPECT_TRUE(Read(id).portrait.empty());
  }
}

TEST_F(AddressCardWindow, ADuplicateLandsWholeOrNotAtAll) {
  const int32_t id = Put("原本", 1);
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  SqlFaults::Clear();
  ASSERT_TRUE(Run(v, CardCmd_Duplicate));
  const int64_t statements = SqlFaults::Statements();
  ASSERT_GT(statements, 0);
  // A failure at each statement of the copy in turn: a copy is there whole
  // (unchecked) or not at all, and a missing copy is said.
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    const size_t before = Folder(FUKURO_ADDRESS).size();
    m_boxes.clear();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    Run(v, CardCmd_Duplicate);
    SqlFaults::Clear();
    const auto after = Folder(FUKURO_ADDRESS);
    if (after.size() == before) {
      EXPECT_FALSE(m_boxes.empty());
      continue;
    }
    ASSERT_EQ(after.size(), before + 1);
    for (uint32_t one : after) EXPECT_TRUE(one == static_cast<uint32_t>(id) || Read(static_cast<int32_t>(one)).check == 0);
  }
  EXPECT_EQ(Read(id).check, 1);
}

TEST_F(AddressCardWindow, AFailedWriteKeepsTheEditsForTheNextTry) {
  const int32_t id = Put("元");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  Type(v->NameField(), QStringLiteral("改"));
  SqlFaults::FailCommit(1);
  ASSERT_TRUE(Run(v, CardCmd_Save));
  SqlFaults::Clear();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"758"}));
  EXPECT_EQ(Read(id).name, "元");
  ASSERT_TRUE(FrameOf(v)->isVisible());
  EXPECT_EQ(v->State(), (CAddressCardState{1, 0}));
  m_boxes.clear();
  QPointer<QWidget> frame = FrameOf(v);
  ASSERT_TRUE(Run(v, CardCmd_Save));
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(Read(id).name, "元改");
}

TEST_F(AddressCardWindow, CommandsAskTheHostForTheirWindows) {
  const int32_t id = Put("窓");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  struct Case {
    UINT command;
    int32_t method, kind, folder;
    std::vector<uint32_t> ids;
  } cases[] = {
      {CardCmd_New, HostMethod_NewRecordWindow, 11, 0, {}},
      {CardCmd_Search, HostMethod_OpenWindow, 23, 0, {}},
      {CardCmd_ShowListButton, HostMethod_OpenListWindow, 12, FUKURO_ADDRESSBOOK, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    m_log.opened.clear();
    ASSERT_TRUE(Run(v, c.command));
    ASSERT_EQ(m_log.opened.size(), 1u);
    EXPECT_EQ(m_log.opened[0].method, c.method);
    EXPECT_EQ(m_log.opened[0].db, m_db);
    EXPECT_EQ(m_log.opened[0].kind, c.kind);
    EXPECT_EQ(m_log.opened[0].folder, c.folder);
    EXPECT_EQ(m_log.opened[0].ids, c.ids);
  }
  EXPECT_EQ(m_log.props[HostProp_SearchKinds], 8);
  // Sending a stored, unchanged card reaches the host.
  m_log.methods.clear();
  ASSERT_TRUE(Run(v, CardCmd_Send));  // the default line: a cable, sending
  EXPECT_NE(std::find(m_log.methods.begin(), m_log.methods.end(), HostMethod_SendToOrganizer), m_log.methods.end());
  Type(v->NameField(), QStringLiteral("!"));
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(CardCmd_Send));  // unsaved changes
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AddressCardWindow, TabAndShiftTabWalkTheRingAcrossThePages) {
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  FrameOf(v)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FrameOf(v)));
  v->NameField()->GetEditor()->setFocus();
  QTest::keyClick(v->NameField()->GetEditor(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), v->Face());
  QTest::keyClick(v->Face(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), v->CheckBox());
  QTest::keyClick(v->CheckBox(), Qt::Key_Backtab);
  EXPECT_EQ(v->CurrentPage(), 2);
  // A page's seam request shows the page named.
  SendMessage(v, static_cast<UINT>(MsgId[1]), 4, 0);
  EXPECT_EQ(v->CurrentPage(), 1);
  SendMessage(v, static_cast<UINT>(MsgId[1]), 3, 0);
  EXPECT_EQ(v->CurrentPage(), 0);
  EXPECT_EQ(QApplication::focusWidget(), v->OfficePage()->Field(1082)->GetEditor());
  SendMessage(v, static_cast<UINT>(MsgId[1]), 8, 0);
  EXPECT_EQ(QApplication::focusWidget(), v->NameField()->GetEditor());
  // A click on a painted tab shows its page with the caret in its first field.
  QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->TabRect(1).center());
  EXPECT_EQ(v->CurrentPage(), 1);
  EXPECT_EQ(QApplication::focusWidget(), v->PersonalPage()->Field(1078)->GetEditor());
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(CardCmd_PersonalPage));
  EXPECT_TRUE(FrameOf(v)->IsCommandEnabled(CardCmd_OfficePage));
}

TEST_F(AddressCardWindow, BalloonsNameTheSecretAndCategoryButtonsAndAMoveHidesThem) {
  CAddressView* v = OpenCard(0);
  ASSERT_NE(v, nullptr);
  SendMessage(v, static_cast<UINT>(MsgId[20]), 0, reinterpret_cast<LPARAM>(static_cast<QWidget*>(v->SecretButton())));
  EXPECT_EQ(Cp932ToUtf8(v->BalloonText()), "シークレット設定");
  SendMessage(v, static_cast<UINT>(MsgId[20]), 0, reinterpret_cast<LPARAM>(static_cast<QWidget*>(v->CategoryButton())));
  EXPECT_EQ(Cp932ToUtf8(v->BalloonText()), "カテゴリ分類");
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 200), v->mapToGlobal(QPointF(5, 200)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(v, &move);
  EXPECT_TRUE(v->BalloonText().empty());
}

// ---- the card through the user's hands: the pointer through the window
// system, keys typed into the focused field, commands from the menu bar.

using addresstest::ClickOn;
using addresstest::TypeKeys;

// A field of the stored record as another window reads it ("" when the
// record has none).
std::string StoredText(int32_t db, int32_t id, bool (CULDAObj::*get)(std::string&)) {
  CULDAObj other;
  EXPECT_TRUE(other.Init(nullptr));
  std::string text;
  if (other.GetTip(db, FUKURO_ADDRESS, id) != KIT_OK) return "<no record>";
  if (!(other.*get)(text)) text.clear();
  return Cp932ToUtf8(text);
}

TEST_F(AddressCardWindow, TheBirthdayIsTypedIntoItsThreeBoxesAndStoredWhole) {
  const int32_t id = Put("佐藤");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  CCommandFrame* frame = FrameOf(v);
  ASSERT_TRUE(userway::Click(v, v->TabRect(1).center()));
  ASSERT_EQ(v->CurrentPage(), 1);
  CPersonalPage* page = v->PersonalPage();
  QWidget* year = page->Field(1322)->GetEditor();
  QWidget* month = page->Field(1321)->GetEditor();
  QWidget* day = page->Field(1320)->GetEditor();
  // Three boxes side by side, each where the pointer finds it.
  EXPECT_LT(page->Field(1322)->geometry().right(), page->Field(1321)->geometry().left());
  EXPECT_LT(page->Field(1321)->geometry().right(), page->Field(1320)->geometry().left());
  ASSERT_TRUE(ClickOn(year));
  ASSERT_TRUE(TypeKeys(frame, QStringLiteral("1980")));
  EXPECT_EQ(QApplication::focusWidget(), month);  // a full box hands on
  ASSERT_TRUE(TypeKeys(frame, QStringLiteral("05")));
  EXPECT_EQ(QApplication::focusWidget(), day);
  ASSERT_TRUE(TypeKeys(frame, QStringLiteral("12")));
  EXPECT_EQ(QApplication::focusWidget(), page->Field(1077)->GetEditor());
  EXPECT_EQ(page->Field(1322)->GetWindowText(), "1980");
  EXPECT_EQ(page->Field(1321)->GetWindowText(), "5");
  EXPECT_EQ(page->Field(1320)->GetWindowText(), "12");
  EXPECT_TRUE(page->Field(1077)->GetWindowText().empty());

  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, CardCmd_Save, &why)) << why.toStdString();
  EXPECT_EQ(StoredText(m_db, id, &CULDAObj::GetBirthday).substr(0, 8), "19800512");  // the kit pads the field
  EXPECT_EQ(StoredText(m_db, id, &CULDAObj::GetPersonalRemark), "");
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AddressCardWindow, ThePostalCodeButtonsTakeTabEnterAndTheirBalloon) {
  const int32_t id = Put("郵便");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  CCommandFrame* frame = FrameOf(v);
  COfficePage* page = v->OfficePage();
  ASSERT_EQ(v->CurrentPage(), 0);
  ASSERT_TRUE(ClickOn(page->Field(1079)->GetEditor()));
  ASSERT_TRUE(TypeKeys(frame, QStringLiteral("1040061")));
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Tab)));
  EXPECT_EQ(QApplication::focusWidget(), page->ZipButton());
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Tab)));
  EXPECT_EQ(QApplication::focusWidget(), page->AddressToZipButton());
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Tab)));
  EXPECT_EQ(QApplication::focusWidget(), page->Field(1081)->GetEditor());
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Backtab)));
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Backtab)));
  ASSERT_EQ(QApplication::focusWidget(), page->ZipButton());

  // Enter on 〒→住所 opens the postal-code dialog on the typed code; Return
  // in its code field, with that code's one answer shown, takes it.
  bool shown = false;
  korvtest::WhenModalShown<CTarsenDialog>([&](CTarsenDialog* dialog) {
    shown = dialog->CandidateList()->topLevelItemCount() == 1;
    ClickOn(dialog->CodeEdit());
    userway::PressKeys(dialog, QKeySequence(Qt::Key_Return));
    if (dialog->isVisible()) dialog->reject();  // Return did not take it
  });
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Return)));
  EXPECT_TRUE(shown);
  EXPECT_EQ(Cp932ToUtf8(page->Field(1079)->GetWindowText()), "104-0061");
  EXPECT_EQ(Cp932ToUtf8(page->Field(1081)->GetWindowText()), "東京都中央区銀座");

  // Resting the pointer on either page's button names it.
  const auto restOn = [&](QWidget* w, const char* balloon) {
    ASSERT_TRUE(addresstest::RestOn(w, w->rect().center()));
    EXPECT_TRUE(WaitFor([&] { return Cp932ToUtf8(v->BalloonText()) == balloon; })) << balloon;
  };
  restOn(page->ZipButton(), "郵便番号選択");
  restOn(v->CategoryButton(), "カテゴリ分類");
  ASSERT_TRUE(userway::Click(v, v->TabRect(1).center()));
  restOn(v->PersonalPage()->ZipButton(), "郵便番号選択");

  ASSERT_TRUE(userway::ChooseMenuCommand(frame, CardCmd_Save));  // stores and closes the card
  EXPECT_EQ(StoredText(m_db, id, &CULDAObj::GetOfficeAddress), "東京都中央区銀座");
  EXPECT_EQ(StoredText(m_db, id, &CULDAObj::GetOfficeZip), "104-0061");
}

// A picture file as another window hands it over: pressed on and moved, it
// is dragged out as a file, the way the document list gives its files.
class CFileHandle : public QLabel {
 public:
  CFileHandle(const std::string& folder, const std::string& name) : m_folder(folder), m_name(name) {
    setText(QString::fromStdString(name));
    resize(120, 30);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { m_pressed = e->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton) || m_pressed.x() < 0) return;
    if ((e->position().toPoint() - m_pressed).manhattanLength() < QApplication::startDragDistance()) return;
    m_pressed = QPoint(-1, -1);
    auto* data = new CPIMDataObject;
    if (!data->FilesToIDataObject(this, m_folder, {m_name})) {
      delete data;
      return;
    }
    CPIMDropSource source;
    DoDragDrop(data, &source, DROPEFFECT_COPY, nullptr, this);
  }

 private:
  std::string m_folder, m_name;
  QPoint m_pressed{-1, -1};
};

TEST_F(AddressCardWindow, DroppedFilesAreJudgedByTheirContent) {
  const QString folder = QString::fromStdString(korvtest::TestDir());
  QImage picture(120, 90, QImage::Format_RGB32);
  picture.fill(qRgb(30, 140, 200));
  ASSERT_TRUE(picture.save(folder + "/face.png", "PNG"));
  ASSERT_TRUE(picture.save(folder + "/photo", "PNG"));  // a picture without a picture's name
  {
    // Qt writes no GIF: a 1 x 1 one by hand.
    static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                         0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x2C, 0x00, 0x00,
                                         0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01,
                                         0x00, 0x3B};
    std::ofstream gif((folder + "/face.gif").toStdString(), std::ios::binary);
    gif.write(reinterpret_cast<const char*>(kGif), sizeof kGif);
    std::ofstream text((folder + "/notes.txt").toStdString());
    text << "not a picture";
  }
  struct Case {
    const char* file;
    bool taken;
    const char* box;  // the refusal, "" for none
  } const cases[] = {
      {"face.png", true, ""}, {"face.gif", true, ""}, {"photo", true, ""}, {"notes.txt", false, "790"},
  };
  ASSERT_FALSE(QImage(folder + "/face.gif").isNull());
  for (const Case& c : cases) {
    const int32_t id = Put(c.file);
    CAddressView* v = OpenCard(id);
    ASSERT_NE(v, nullptr);
    m_boxes.clear();
    CFileHandle handle(folder.toStdString(), c.file);
    handle.move(FrameOf(v)->geometry().right() + 20, FrameOf(v)->geometry().top());
    handle.show();
    QString why;
    ASSERT_TRUE(userway::Drag(&handle, handle.rect().center(), v->Face(), v->Face()->rect().center(), Qt::LeftButton,
                              {}, &why))
        << c.file << ": " << why.toStdString();
    CThumbnailMaker::Settle();
    QApplication::processEvents();  // a refusal is said from the event loop
    EXPECT_EQ(m_boxes, c.box[0] ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.file;
    bool canSave = false, checked = false;
    ASSERT_TRUE(userway::MenuItemState(FrameOf(v), CardCmd_Save, &canSave, &checked));
    EXPECT_EQ(canSave, c.taken) << c.file;
    if (!c.taken) continue;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), CardCmd_Save));
    const CardReadBack r = Read(id);
    ASSERT_GE(r.portrait.size(), 3u) << c.file;
    EXPECT_EQ(r.portrait[0], 0xFF);  // stored as JPEG, whatever came in
    EXPECT_EQ(r.portrait[1], 0xD8);
  }
  EXPECT_TRUE(std::filesystem::exists((folder + "/face.png").toStdString()));  // a user's file stays
}

// Pictures of the depths a user's files come in, dropped on the face: the
// face shows, and the record keeps, their own colours. The orange ones are
// what `convert -size 100x100 xc:orange` makes: a palette of orange and
// white, one bit a pixel.
// Scaled, and stored as JPEG, colours come back near, not exact.
bool NearColour(QRgb got, QRgb want) {
  return std::abs(qRed(got) - qRed(want)) < 20 && std::abs(qGreen(got) - qGreen(want)) < 20 &&
         std::abs(qBlue(got) - qBlue(want)) < 20;
}

TEST_F(AddressCardWindow, AFaceOfAnyStoredDepthShowsItsColours) {
  const std::string fixtures = KORV_PICTURE_FIXTURES;
  const std::string folder = korvtest::TestDir();
  struct Case {
    const char* fixture;
    const char* dropped;  // the user's file
    QRgb colour;          // of the picture's middle
  } const cases[] = {
      {"orange-1bit.png", "orange.png", qRgb(255, 165, 0)},
      {"orange-1bit-400x300.png", "orange-photo.png", qRgb(255, 165, 0)},  // shrunk to a fifth
      {"indexed1.png", "indexed1.png", qRgb(255, 165, 0)},  // the left half of orange and navy
      {"indexed8.png", "indexed8.png", qRgb(200, 30, 60)},
      {"grey.png", "grey.png", qRgb(64, 64, 64)},
      {"palette.gif", "palette.gif", qRgb(224, 48, 32)},
      {"indexed8.bmp", "indexed8.bmp", qRgb(90, 60, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped);
    std::filesystem::copy_file(fixtures + "/" + c.fixture, folder + "/" + c.dropped,
                               std::filesystem::copy_options::overwrite_existing);
    const int32_t id = Put(c.dropped);
    CAddressView* v = OpenCard(id);
    ASSERT_NE(v, nullptr);
    CFileHandle handle(folder, c.dropped);
    handle.move(FrameOf(v)->geometry().right() + 20, FrameOf(v)->geometry().top());
    handle.show();
    QString why;
    ASSERT_TRUE(userway::Drag(&handle, handle.rect().center(), v->Face(), v->Face()->rect().center(), Qt::LeftButton,
                              {}, &why))
        << why.toStdString();
    CThumbnailMaker::Settle();
    QApplication::processEvents();
    ASSERT_TRUE(m_boxes.empty()) << m_boxes.front();
    // What the face window paints: the picture fitted into 80 x 60, centred.
    const QImage painted = v->Face()->grab().toImage();
    const QSize shown = v->Face()->Shown().size();
    const QPoint left((painted.width() - shown.width()) / 2 + shown.width() / 4, painted.height() / 2);
    EXPECT_TRUE(NearColour(painted.pixel(left), c.colour)) << std::hex << painted.pixel(left);
    // What the record keeps, decoded apart from the suite's image library.
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), CardCmd_Save));
    const CardReadBack r = Read(id);
    const QImage stored = QImage::fromData(r.portrait.data(), static_cast<int>(r.portrait.size()), "JPEG");
    ASSERT_FALSE(stored.isNull());
    EXPECT_TRUE(NearColour(stored.pixel(stored.width() / 4, stored.height() / 2), c.colour))
        << std::hex << stored.pixel(stored.width() / 4, stored.height() / 2);
  }
}

// A change notice that closes the card while one of its boxes is up: the
// box stays until it is answered, then the card goes.
TEST_F(AddressCardWindow, ADeletionDuringTheCloseQuestionClosesTheCardAfterTheBox) {
  const int32_t id = Put("問い合わせ中");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  QPointer<CCommandFrame> frame = FrameOf(v);
  ASSERT_TRUE(ClickOn(v->NameField()->GetEditor()));
  ASSERT_TRUE(TypeKeys(frame, QStringLiteral("2")));
  // The real box this time, answered by the pointer.
  EXPECT_TRUE(userway::HeldForTheBox(userway::CloseHeldByBox(
      v->Ostra(), frame, CardCmd_Close, [&] { RemoveElsewhere(id); }, QStringLiteral("いいえ"),
      [&] { return m_log.closed == 0; })));
  ASSERT_TRUE(WaitFor([&] { return frame.isNull(); }));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_FALSE(Read(id).found);  // nothing wrote the deleted record back
}

// The other-database command asks the close's question first; the card
// deleted elsewhere while it is up goes, and いいえ then opens no database
// choice on the closed card.
TEST_F(AddressCardWindow, ADeletionDuringTheOtherDatabaseQuestionOpensNoChoice) {
  const int32_t id = Put("問い合わせ中");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  QPointer<CCommandFrame> frame = FrameOf(v);
  ASSERT_TRUE(ClickOn(v->NameField()->GetEditor()));
  ASSERT_TRUE(TypeKeys(frame, QStringLiteral("2")));
  int choices = 0;
  const DBSelectFunction oldSelect = SetDBSelectFunction([&choices](CDBSelectModel&) {
    ++choices;
    return false;
  });
  // The real box, answered by the pointer. The command has no menu item nor
  // key: it reaches the card through its frame's command routing.
  const userway::CCloseHeldByBox seen = userway::CloseHeldByBox(
      v->Ostra(), frame, [&] { Run(v, CardCmd_OtherDatabase); }, [&] { RemoveElsewhere(id); },
      QStringLiteral("いいえ"));
  SetDBSelectFunction(oldSelect);
  EXPECT_TRUE(userway::HeldForTheBox(seen));
  EXPECT_EQ(choices, 0) << "the database choice opened on a closed card";
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_FALSE(Read(id).found);
}

// ---- a face dropped and the card closed before its picture is in

// A scanned page (5,600 x 5,600 pixels, orange) as a file of the user's,
// and the card of a record, with the picture thread held: whatever the
// machine's speed, the picture comes only once the test lets it.
class AddressCardFaceToCome : public AddressCardWindow {
 protected:
  void SetUp() override {
    AddressCardWindow::SetUp();
    m_page = QString::fromStdString(korvtest::TestDir()) + QStringLiteral("/scan.png");
    QFile file(m_page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(opelixtest::ScannedPagePng(0xFFFFA500)), 0);
  }
  void TearDown() override {
    m_watch.reset();
    m_hold.reset();
    AddressCardWindow::TearDown();
  }

  // The file dropped on the face from a file manager, through the window
  // system; the card changed at once.
  void DropOnFace(CAddressView* v, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QString why;
    ASSERT_TRUE(userway::DropFromOutside(&data, v->Face(), v->Face()->rect().center(), Qt::CopyAction, &why))
        << why.toStdString();
    ASSERT_TRUE(v->Face()->PicturePending());
  }
  // Ctrl+W, as a person closes the card.
  static void CloseByKey(QWidget* frame) {
    ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_W)));
  }
  // The next wait for the face: its text, once it shows; then the picture
  // thread goes on, or, with stop, 中止 is pressed. (The watch is the
  // fixture's: nothing of it outlives the test.)
  void WhenTheWaitShows(bool stop = false) {
    m_watch = std::make_unique<QTimer>();
    m_watch->setInterval(10);
    QObject::connect(m_watch.get(), &QTimer::timeout, [this, stop] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || box->objectName() != QStringLiteral("faceWaitBox") || !box->isVisible()) return;
      m_watch->stop();
      for (const QLabel* text : box->findChildren<QLabel*>()) m_waitText += text->text();
      if (!stop) {
        m_hold.reset();
        return;
      }
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("中止")) ClickOn(b);
    });
    m_watch->start();
  }
  // The stored face as a picture, read from another database object.
  QImage StoredFace(int32_t id) {
    const CardReadBack r = Read(id);
    return QImage::fromData(r.portrait.data(), static_cast<int>(r.portrait.size()));
  }
  static bool IsOrange(const QColor& c) {
    return std::abs(c.red() - 255) < 16 && std::abs(c.green() - 165) < 16 && c.blue() < 16;
  }

  QString m_page;
  std::optional<CThumbnailMaker::CHold> m_hold{std::in_place};
  QString m_waitText;
  std::unique_ptr<QTimer> m_watch;
};

TEST_F(AddressCardFaceToCome, ClosingAsksAndEachAnswerDoesWhatItSays) {
  struct Case {
    const char* what;
    int answer;
  } const cases[] = {{"はい", IDYES}, {"いいえ", IDNO}, {"キャンセル", IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_hold.emplace();
    m_waitText.clear();
    const int32_t id = Put("顔待ち");
    CAddressView* v = OpenCard(id);
    ASSERT_NE(v, nullptr);
    QPointer<CCommandFrame> frame = FrameOf(v);
    DropOnFace(v, m_page);
    EXPECT_FALSE(Greyed(frame, CardCmd_Save));  // a change from the drop on

    m_boxes.clear();
    m_answer = [&c](const CBoxRequest&) { return c.answer; };
    if (c.answer == IDYES) WhenTheWaitShows();
    CloseByKey(frame);
    m_answer = nullptr;
    EXPECT_EQ(m_boxes, std::vector<std::string>{"851"});
    if (c.answer == IDYES) {
      // The card waited for the picture, saying so, and stored it.
      EXPECT_EQ(m_waitText, QStringLiteral("顔写真を読み込んでいます。しばらくお待ちください。"));
      EXPECT_TRUE(frame.isNull() || !frame->isVisible());
      const QImage stored = StoredFace(id);
      EXPECT_EQ(stored.size(), QSize(60, 60));  // the square page fitted into 80 x 60
      EXPECT_TRUE(IsOrange(stored.pixelColor(30, 30))) << std::hex << stored.pixel(30, 30);
      continue;
    }
    m_hold.reset();
    CThumbnailMaker::Settle();
    QApplication::processEvents();
    if (c.answer == IDNO) {
      EXPECT_TRUE(frame.isNull() || !frame->isVisible());
      EXPECT_TRUE(Read(id).portrait.empty());
      continue;
    }
    // キャンセル: the card stays with the face it was given, now in.
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(IsOrange(v->Face()->grab().toImage().pixelColor(40, 30)));
    EXPECT_TRUE(Read(id).portrait.empty());
    m_boxes.clear();
    m_answer = [](const CBoxRequest&) { return IDYES; };
    CloseByKey(frame);
    m_answer = nullptr;
    EXPECT_EQ(m_boxes, std::vector<std::string>{"851"});
    EXPECT_TRUE(IsOrange(StoredFace(id).pixelColor(30, 30)));
  }
}

// A dropped file that turns out not to be a picture, found while the close
// waits: the user is told, as for any such drop, and the rest of the card
// is stored with the face it had.
TEST_F(AddressCardFaceToCome, AnUnreadablePictureIsSaidAndTheRestIsStored) {
  const int32_t id = Put("顔");
  const QByteArray before = opelixtest::ScannedPagePng(0xFF0000FF, 64);
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetPortrait(before.constData(), static_cast<size_t>(before.size())));
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  const QString broken = QString::fromStdString(korvtest::TestDir()) + QStringLiteral("/broken.png");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));  // a PNG's start, then nothing
  }
  m_hold.reset();
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  CThumbnailMaker::Settle();  // the stored face shown
  QApplication::processEvents();
  m_hold.emplace();
  QPointer<CCommandFrame> frame = FrameOf(v);
  ASSERT_TRUE(ClickOn(v->NameField()->GetEditor()));
  ASSERT_TRUE(userway::TypeText(frame, QStringLiteral("太郎")));
  DropOnFace(v, broken);

  m_answer = [](const CBoxRequest&) { return IDYES; };
  WhenTheWaitShows();
  CloseByKey(frame);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"851", "786"}));
  EXPECT_TRUE(frame.isNull() || !frame->isVisible());
  const CardReadBack r = Read(id);
  EXPECT_EQ(r.name, "顔太郎");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.portrait.data()), static_cast<qsizetype>(r.portrait.size())),
            before);
}

// The same unreadable file, with the card's record removed elsewhere while
// the save waits for it: the card goes as the wait ends, and nothing is
// said over a card that is gone (no 786); nothing writes the record back.
TEST_F(AddressCardFaceToCome, AnUnreadablePictureOfACardRemovedMeanwhileIsNotSaid) {
  const int32_t id = Put("顔");
  const QString broken = QString::fromStdString(korvtest::TestDir()) + QStringLiteral("/broken.png");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));  // a PNG's start, then nothing
  }
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  QPointer<CCommandFrame> frame = FrameOf(v);
  ASSERT_TRUE(ClickOn(v->NameField()->GetEditor()));
  ASSERT_TRUE(userway::TypeText(frame, QStringLiteral("太郎")));
  DropOnFace(v, broken);

  // Once the wait shows, the record goes elsewhere; once the card's close
  // waits for the box, the picture thread goes on.
  bool removed = false, heldWhileUp = false;
  COstra* host = v->Ostra();
  m_watch = std::make_unique<QTimer>();
  m_watch->setInterval(10);
  QObject::connect(m_watch.get(), &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box->objectName() != QStringLiteral("faceWaitBox") || !box->isVisible()) return;
    if (!removed) {
      removed = true;
      RemoveElsewhere(id);
      return;
    }
    if (!host->CloseGate().CloseWaiting()) return;
    heldWhileUp = frame && frame->isVisible();
    m_watch->stop();
    m_hold.reset();
  });
  m_watch->start();
  m_answer = [](const CBoxRequest&) { return IDYES; };
  CloseByKey(frame);

  EXPECT_TRUE(heldWhileUp) << "the card went under the wait";
  EXPECT_EQ(m_boxes, std::vector<std::string>{"851"});
  ASSERT_TRUE(WaitFor([&] { return frame.isNull(); }));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_FALSE(Read(id).found);
}

// 中止 in the wait: nothing is written, the card stays, and the picture,
// once in, is the face its save stores.
TEST_F(AddressCardFaceToCome, StoppingTheWaitKeepsTheCardAndTheFaceToCome) {
  const int32_t id = Put("顔待ち");
  CAddressView* v = OpenCard(id);
  ASSERT_NE(v, nullptr);
  QPointer<CCommandFrame> frame = FrameOf(v);
  DropOnFace(v, m_page);
  m_answer = [](const CBoxRequest&) { return IDYES; };
  WhenTheWaitShows(true);
  CloseByKey(frame);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"851"});
  EXPECT_FALSE(m_waitText.isEmpty());
  ASSERT_FALSE(frame.isNull());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(v->Face()->PicturePending());
  EXPECT_TRUE(Read(id).portrait.empty());

  m_hold.reset();
  CThumbnailMaker::Settle();
  QApplication::processEvents();
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, CardCmd_Save));
  EXPECT_TRUE(IsOrange(StoredFace(id).pixelColor(30, 30)));
}

}  // namespace
