// The memo window and the memo list driven as a person would, through the
// host double, with what they show and what reached the database checked
// from outside.
#include "BitmapMemoField.h"
#include "ChildProcess.h"
#include "CommandFrame.h"
#include "FailedDelete.h"
#include "ForeignPicture.h"
#include "InkData.h"
#include "JpegBytes.h"
#include "KitStatus.h"
#include "ListTicks.h"
#include "MemoCommands.h"
#include "MemoFrames.h"
#include "MemoImageWnd.h"
#include "MemoListView.h"
#include "MemoTestDb.h"
#include "MemoView.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "ListWork.h"
#include "PIMDropSource.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "PIMListWaitBox.h"
#include "PictureWork.h"
#include "PimEdit.h"
#include "PrintProgress.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "RecordFill.h"
#include "ClockScope.h"
#include "CloseDuringBox.h"
#include "HomeScope.h"
#include "Sql.h"
#include "TestEnv.h"
#include "UrlCatcher.h"
#include "UserWay.h"
#include "VAVARaraze.h"
#include "WaitFor.h"
#include "WhenShown.h"
#include "WindowMessages.h"
#include "WizardSteps.h"
#include "WholeSelection.h"
#include "WorkSteps.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWizard>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace memotest {
namespace {

using korvtest::WaitFor;

// The clock of the tests that write a check's date: 2027-02-03 10:00 JST.
constexpr int64_t kMarkDay = 1801616400;

class MemoWindow : public korvtest::ModuleWindows<MemoDb> {
 protected:
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    ModuleWindows::TearDown();
  }
  CMemoView* OpenMemo(int32_t id) { return OpenRecord(id, NewMemoFrame, MemoViewOf); }
  CMemoListView* OpenList() { return OpenWindow(NewMemoListFrame, MemoListViewOf); }
  static bool Run(QWidget* v, UINT id) { return FrameOf(v)->RunCommand(id); }
  static void Type(CPimEdit* edit, const QString& text) {
    QWidget* w = edit->GetEditor();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_End);
    for (const QChar c : text) {
      if (c.unicode() < 0x80)
        QTest::keyClick(w, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  static QImage Picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(255, 0, 0) : (x % 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    return image;
  }
};

TEST_F(MemoWindow, ANewTextMemoIsTypedAndSaved) {
  CMemoView* v = OpenMemo(0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->EditState(), 1);
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(MemoCmd_Save));
  Type(v->Title(), QStringLiteral("買い物"));
  Type(v->Body(), QStringLiteral("牛乳 2"));
  EXPECT_EQ(v->EditState(), 3);
  QPointer<QWidget> frame = FrameOf(v);
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  const auto ids = Folder(FUKURO_MEMO);
  ASSERT_EQ(ids.size(), 1u);
  const ReadBack r = Read(static_cast<int32_t>(ids[0]));
  EXPECT_EQ(r.kind, 0x501);
  EXPECT_EQ(r.title, "買い物");
  EXPECT_EQ(r.text, "牛乳 2");
  EXPECT_TRUE(r.hasEntryDate);
}

// A delete from the memo window that the storage refuses, chosen from the
// menu: the failure is said, the memo stays stored, and the window stays
// open on it as it was, instead of closing on a memo that is still there.
TEST_F(MemoWindow, ADeleteThatFailsKeepsTheWindowOnTheStoredMemo) {
  for (const korvtest::SDeleteFault& fault : korvtest::kDeleteFaults) {
    SCOPED_TRACE(fault.name);
    const int32_t id = PutText("元");
    CMemoView* v = OpenMemo(id);
    ASSERT_NE(v, nullptr);
    QPointer<QWidget> frame = FrameOf(v);
    QString why;
    ASSERT_TRUE(korvtest::ChooseFailingDelete(FrameOf(v), MemoCmd_Delete, fault, m_answer, m_boxes, &why))
        << why.toStdString();
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "852");
    const ReadBack r = Read(id);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.text, "元");
    ASSERT_TRUE(frame && frame->isVisible()) << "the window closed on a memo still stored";
    EXPECT_EQ(v->Body()->GetWindowText(), Utf8ToCp932("元"));
    EXPECT_EQ(v->EditState(), 2);  // as it was: stored, no edit
  }
}

TEST_F(MemoWindow, AnEmptyBodyIsNotSaved) {
  CMemoView* v = OpenMemo(0);
  ASSERT_NE(v, nullptr);
  Type(v->Title(), QStringLiteral("題だけ"));
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"802"}));
  EXPECT_TRUE(FrameOf(v)->isVisible());
  EXPECT_TRUE(Folder(FUKURO_MEMO).empty());
}

TEST_F(MemoWindow, OrganizerPicturesOpenInThePaneAndStayUntouched) {
  StoredMemo img;
  img.kind = 0x503;
  img.title = "手書き";
  img.picture = {0x34, 0x12, 15, 0, 0, 0, 0, 0, 0, 0, 0x0F, 0xF0};  // 16 x 1, uncompressed
  StoredMemo ink;
  ink.kind = 0x504;
  ink.picture = {0x11, 0x00, 0x11, 0x00, 0x00};  // two line breaks
  StoredMemo broken;
  broken.kind = 0x503;
  broken.picture = {1, 2, 3};
  StoredMemo breaks;  // 32 KiB of line breaks: a picture no taller than a memo shows
  breaks.kind = 0x504;
  for (int i = 0; i < 16384; ++i) breaks.picture.insert(breaks.picture.end(), {0x11, 0x00});
  struct Case {
    const char* name;
    StoredMemo memo;
    QSize size;
    std::vector<std::string> boxes;
  } cases[] = {
      {"handwritten", img, QSize(16, 1), {}},
      {"ink, 320 wide with 16-pixel lines", ink, QSize(320, 2 + 2 * 16 + 16), {}},
      {"damaged handwritten", broken, QSize(0, 0), {"793"}},
      {"ink of 16,384 line breaks", breaks, QSize(320, 2 + (CInkData::kMaxLines - 1) * 16 + 16), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.clear();
    const int32_t id = Put(c.memo);
    CMemoView* v = OpenMemo(id);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->Pane(), nullptr);
    EXPECT_FALSE(v->Body()->isVisible());
    EXPECT_EQ(v->Pane()->Picture().size(), c.size);
    EXPECT_EQ(m_boxes, c.boxes);
    // The title still saves; the picture stays as stored.
    Type(v->Title(), QStringLiteral("新"));
    ASSERT_TRUE(Run(v, MemoCmd_Save));
    const ReadBack r = Read(id);
    EXPECT_EQ(r.kind, c.memo.kind);
    EXPECT_EQ(r.picture, c.memo.picture);
    EXPECT_EQ(r.title, c.memo.title + "新");
  }
}

TEST_F(MemoWindow, AStoredBitmapTheReaderRefusesIsSaidAndKept) {
  StoredMemo bad;
  bad.kind = 0x502;
  bad.picture = std::vector<uint8_t>(23, 0);
  const int32_t id = Put(bad);
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"ビットマップデータを表示できません。"}));
  EXPECT_FALSE(v->Pane()->HasPicture());
  Run(v, MemoCmd_SecretOn);
  m_boxes.clear();
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"849"}));  // the secret question, not 802
  const ReadBack r = Read(id);
  EXPECT_EQ(r.secret, 1);
  EXPECT_EQ(r.picture, bad.picture);
}

TEST_F(MemoWindow, APastedPictureMakesABitmapMemoThatReopensTheSame) {
  CMemoView* v = OpenMemo(0);
  ASSERT_NE(v, nullptr);
  const QImage picture = Picture(20, 10);
  QApplication::clipboard()->setImage(picture);
  v->Body()->GetEditor()->setFocus();
  ASSERT_TRUE(Run(v, MemoCmd_Paste));
  ASSERT_NE(v->Pane(), nullptr);
  EXPECT_EQ(v->Memo().kind, 0x502);
  EXPECT_EQ(v->Title()->GetWindowText(), Utf8ToCp932("ビットマップデータ"));
  EXPECT_EQ(v->EditState(), 3);
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  const auto ids = Folder(FUKURO_MEMO);
  ASSERT_EQ(ids.size(), 1u);
  const ReadBack r = Read(static_cast<int32_t>(ids[0]));
  EXPECT_EQ(r.kind, 0x502);
  EXPECT_EQ(r.picture, BitmapMemoField(picture));
  CMemoView* again = OpenMemo(static_cast<int32_t>(ids[0]));
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->Pane(), nullptr);
  EXPECT_EQ(again->Pane()->Picture().convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(MemoWindow, APictureOverTheLimitIsRefusedInWords) {
  CMemoView* v = OpenMemo(0);
  ASSERT_NE(v, nullptr);
  QApplication::clipboard()->setImage(Picture(128, 129));
  v->Body()->GetEditor()->setFocus();
  Run(v, MemoCmd_Paste);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"ビットマップのサイズが大き過ぎます"}));
  EXPECT_EQ(v->Pane(), nullptr);
  EXPECT_EQ(v->EditState(), 1);
}

// Another program offers its picture as a file's bytes: they are decoded
// within the bound every picture of the suite is held to, so a JPEG that
// repeats its scans past it (each scan going through all its blocks) is
// not pasted, where a plain picture is.
TEST_F(MemoWindow, APictureAnotherProgramOffersIsPastedOnlyWithinWhatAPictureMayCost) {
  const QImage picture = Picture(20, 10);
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(picture.save(&buffer, "png"));
  const auto offer = [](const char* type, const QByteArray& bytes) {
    QApplication::clipboard()->setMimeData(new opelixtest::ForeignPicture(QString::fromLatin1(type), bytes));
  };

  const QByteArray costly = opelixtest::JpegDeclaring(128, 128, true, false, 9000);
  CMemoView* refused = OpenMemo(0);
  ASSERT_NE(refused, nullptr);
  offer("image/jpeg", costly);
  refused->Body()->GetEditor()->setFocus();
  Run(refused, MemoCmd_Paste);
  EXPECT_EQ(refused->Pane(), nullptr);
  EXPECT_EQ(refused->EditState(), 1);
  EXPECT_EQ(m_boxes, std::vector<std::string>{});

  CMemoView* v = OpenMemo(0);
  ASSERT_NE(v, nullptr);
  offer("image/png", png);
  v->Body()->GetEditor()->setFocus();
  ASSERT_TRUE(Run(v, MemoCmd_Paste));
  ASSERT_NE(v->Pane(), nullptr);
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  const auto ids = Folder(FUKURO_MEMO);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(Read(static_cast<int32_t>(ids[0])).picture, BitmapMemoField(picture));
}

// A picture another program offers that is larger than a bitmap memo
// holds (a camera photo, a picture stored on its side whose upright size
// is too tall, a pixmap) is refused in words by the size its header
// declares: nothing of it reaches a decoder, and the memo stays as it was.
TEST_F(MemoWindow, AnOfferedPictureTooLargeIsRefusedByItsHeaderBeforeItIsDecoded) {
  const struct {
    const char* what;
    const char* type;
    QByteArray bytes;
  } cases[] = {
      {"a photo", "image/jpeg", opelixtest::JpegDeclaring(4000, 3000, false)},
      {"a photo on its side", "image/jpeg", opelixtest::WithOrientation(opelixtest::JpegDeclaring(129, 128, false), 6)},
      {"a PNG", "image/png", opelixtest::Encoded(opelixtest::Quarters(200, 100), "png")},
      {"a pixmap", "image/x-xpixmap", [] {
         QByteArray xpm;
         QBuffer buffer(&xpm);
         buffer.open(QIODevice::WriteOnly);
         opelixtest::Quarters(200, 100).save(&buffer, "xpm");
         return xpm;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMemoView* v = OpenMemo(0);
    ASSERT_NE(v, nullptr);
    QApplication::clipboard()->setMimeData(new opelixtest::ForeignPicture(QString::fromLatin1(c.type), c.bytes));
    v->Body()->GetEditor()->setFocus();
    m_boxes.clear();
    const CPictureTally before = PictureTally();
    Run(v, MemoCmd_Paste);
    EXPECT_EQ(PictureTally().decodes, before.decodes) << "decoded before it was refused";
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"ビットマップのサイズが大き過ぎます"}));
    EXPECT_EQ(v->Pane(), nullptr);
    EXPECT_EQ(v->EditState(), 1);
  }
}

TEST_F(MemoWindow, TwoWindowsOnOneMemoAskBeforeOverwriting) {
  const int32_t id = PutText("元");
  CMemoView* a = OpenMemo(id);
  CMemoView* b = OpenMemo(id);
  ASSERT_TRUE(a && b);
  Type(b->Body(), QStringLiteral("B"));
  Type(a->Body(), QStringLiteral("A"));
  ASSERT_TRUE(Run(a, MemoCmd_Save));
  EXPECT_EQ(Read(id).text, "元A");
  QApplication::processEvents();
  m_answer = [](const CBoxRequest&) { return IDNO; };
  QPointer<QWidget> frameB = FrameOf(b);
  ASSERT_TRUE(Run(b, MemoCmd_Save));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{std::to_string(kBoxOverwriteChanged)}));
  EXPECT_EQ(Read(id).text, "元A");
  ASSERT_TRUE(frameB && frameB->isVisible());
  EXPECT_EQ(b->Body()->GetWindowText(), Utf8ToCp932("元B"));
  EXPECT_EQ(b->EditState(), 3);
}

TEST_F(MemoWindow, SavingAMemoDeletedElsewhereKeepsTheEdits) {
  const int32_t id = PutText("元");
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  Type(v->Body(), QStringLiteral("追記"));
  RemoveElsewhere(id);
  QPointer<QWidget> frame = FrameOf(v);
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  ASSERT_EQ(m_boxes.size(), 1u);
  ASSERT_TRUE(frame && frame->isVisible());
  EXPECT_EQ(v->Body()->GetWindowText(), Utf8ToCp932("元追記"));
  EXPECT_EQ(v->EditState(), 3);
}

// The host asks for a memo another program deleted (the window that asked
// still showed it): the box says so, and no window opens whose 登録 would
// store a new memo in its place.
TEST_F(MemoWindow, AMemoAnotherProgramDeletedOpensNoWindow) {
  const int32_t kept = PutText("残る");
  const int32_t gone = PutText("消える");
  RemoveElsewhere(gone);
  EXPECT_EQ(OpenMemo(gone), nullptr);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  EXPECT_EQ(Folder(FUKURO_MEMO), (std::vector<uint32_t>{static_cast<uint32_t>(kept)}));
}

// A memo whose read fails, at each statement of the opening in turn, opens no window (785), as one another
// program deleted, and nothing is stored; once the fault is gone it opens on its text.
TEST_F(MemoWindow, AMemoThatCannotBeReadOpensNoWindow) {
  const int32_t id = PutText("読む");
  const auto onRecord = [id](CMemoView* v) { return v->Ostra()->GetRecordId() == id; };
  EXPECT_TRUE(OpensWholeOrNothing(id, NewMemoFrame, MemoViewOf, FUKURO_MEMO, onRecord, [](CMemoView* v) {
    return v->Body()->GetWindowText() == Utf8ToCp932("読む");
  }));
}

TEST_F(MemoWindow, ALongTextIsNeverCut) {
  const std::string text(20000, 'x');
  const int32_t id = PutText(text);
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Body()->GetWindowTextLength(), 20000);
  Run(v, MemoCmd_CheckOn);
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  EXPECT_EQ(Read(id).text.size(), 20000u);
}

TEST_F(MemoWindow, TheCheckDateIsTheDayTheMarkWasSet) {
  // The day the mark is set, whenever the test runs.
  korvtest::CClockScope clock("JST-9", kMarkDay);
  const int32_t id = PutText("x", 1);  // checked on 2020-01-02
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  Type(v->Body(), QStringLiteral("y"));
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  EXPECT_EQ(Read(id).checkDate, "20200102");
  CMemoView* again = OpenMemo(id);
  ASSERT_NE(again, nullptr);
  Run(again, MemoCmd_CheckOff);
  Run(again, MemoCmd_CheckOn);
  EXPECT_FALSE(again->CheckText()->text().isEmpty());
  ASSERT_TRUE(Run(again, MemoCmd_Save));
  EXPECT_EQ(Read(id).checkDate, "20270203");
}

TEST_F(MemoWindow, ASixtyFifthLinkIsRefusedAndNothingChanges) {
  StoredMemo m;
  m.text = "x";
  const int32_t id = Put(m);
  CSelectTips links;
  for (int i = 0; i < 64; ++i) links.Add(static_cast<uint32_t>(PutText("m" + std::to_string(i))));
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
    m_obj.SetLinkData(links);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &same), KIT_OK);
  }
  const int32_t other = PutText("linked");
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  CPIMDropData data;
  data.m_dwFlags = PIMDROP_TIPS;
  data.m_lDBID = m_db;
  data.SetTips(CSelectTips{static_cast<uint32_t>(other)});
  v->DropLinks(&data);
  QApplication::processEvents();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"789"}));
  EXPECT_EQ(v->EditState(), 2);
  EXPECT_EQ(v->Memo().links.GetSize(), 64);
}

TEST_F(MemoWindow, ALinkWordOpensOnlyWebAndMailAddresses) {
  MemoUrlCatcher catcher;
  const char* schemes[] = {"http", "https", "mailto", "file"};
  for (const char* s : schemes) QDesktopServices::setUrlHandler(QString::fromLatin1(s), &catcher, "Open");
  CMemoView* v = OpenMemo(0);
  ASSERT_NE(v, nullptr);
  const std::string text = "to <a@b.example> see notes.desktop or file:notes.txt";
  v->Body()->SetWindowText(text);
  struct Case {
    const char* word;
    const char* opened;
  } cases[] = {{"a@b.example", "mailto:a@b.example"}, {"notes.desktop", nullptr}, {"file:notes.txt", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    catcher.opened.clear();
    m_boxes.clear();
    const int at = static_cast<int>(text.find(c.word)) + 2;
    v->Body()->SetSel(at, at);
    SendMessage(v, static_cast<UINT>(MsgId[22]), 1007, 0);
    if (c.opened) {
      ASSERT_EQ(catcher.opened.size(), 1);
      EXPECT_EQ(catcher.opened[0].toString(), QString::fromLatin1(c.opened));
    } else {
      EXPECT_TRUE(catcher.opened.isEmpty());
      EXPECT_EQ(m_boxes.size(), 1u);
    }
  }
  for (const char* s : schemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
}

TEST_F(MemoWindow, ACancelledDragOfTheMemoLeavesNoFile) {
  const int32_t id = PutText("持ち出し");
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  std::vector<std::string> files;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (const auto& f : data->Files()) files.push_back(f);
    return DROPEFFECT_NONE;
  });
  QTest::mousePress(v->Icon(), Qt::LeftButton);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(files[0]));
  // A changed memo does not leave the window.
  files.clear();
  Type(v->Body(), QStringLiteral("!"));
  QTest::mousePress(v->Icon(), Qt::LeftButton);
  EXPECT_TRUE(files.empty());
}

TEST_F(MemoWindow, MovingLinksOutTakesThemFromTheMemo) {
  const int32_t first = PutText("一");
  const int32_t second = PutText("二");
  const int32_t id = PutText("親");
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
    m_obj.SetLinkData(CSelectTips{static_cast<uint32_t>(first), static_cast<uint32_t>(second)});
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &same), KIT_OK);
  }
  CMemoView* v = OpenMemo(id);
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
  ASSERT_EQ(v->Memo().links.GetSize(), 1);
  EXPECT_EQ(v->Memo().links.GetAt(0), static_cast<uint32_t>(second));
  EXPECT_EQ(v->EditState(), 3);
  // Nothing is stored until the memo is saved.
  EXPECT_EQ(Read(id).links.size(), 2u);
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  EXPECT_EQ(Read(id).links, (std::vector<uint32_t>{static_cast<uint32_t>(second)}));
}

TEST_F(MemoWindow, ACheckSetElsewhereFollowsAndTheSaveAsks) {
  const int32_t id = PutText("元");
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  Type(v->Body(), QStringLiteral("追記"));
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SendMessage(list, static_cast<UINT>(MsgId[41]), 1, 0), 1);
  ASSERT_TRUE(WaitFor([&] { return v->CheckBox()->isChecked(); }));
  EXPECT_FALSE(v->CheckText()->text().isEmpty());
  EXPECT_EQ(v->Body()->GetWindowText(), Utf8ToCp932("元追記"));
  EXPECT_EQ(v->EditState(), 3);
  m_answer = [](const CBoxRequest&) { return IDNO; };
  ASSERT_TRUE(Run(v, MemoCmd_Save));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{std::to_string(kBoxOverwriteChanged)}));
  EXPECT_EQ(Read(id).text, "元");
  EXPECT_EQ(Read(id).check, 1);
}

TEST_F(MemoWindow, DeletingFromTheListClosesTheOpenMemo) {
  const int32_t id = PutText("消す");
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  Type(v->Body(), QStringLiteral("編集中"));
  QPointer<QWidget> frame = FrameOf(v);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  list->List()->AllSelectItem();
  ASSERT_TRUE(Run(list, MemoListCmd_DeleteSelection));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"821"}));
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_FALSE(Read(id).found);
  EXPECT_EQ(list->List()->GetItemCount(), 0);
}

// Another program removed one of the selected memos, which the list still
// shows (no notice comes from another program): the delete and the copy of
// the selection do the rest and say how many were gone, and the list shows
// what is stored.
TEST_F(MemoWindow, ASelectionWithAMemoAnotherProgramRemovedIsDoneForTheRestAndSaysSo) {
  const int32_t a = PutText("一"), b = PutText("二");
  PutText("三");
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->List()->GetItemCount(), 3);
  const auto removeInAnotherProgram = [&](int32_t id) {
    korvtest::CChildProcess other([&](korvtest::CChildProcess&) {
      CULDAObj obj;
      return obj.Init(nullptr) && obj.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{static_cast<uint32_t>(id)}) == KIT_OK;
    });
    ASSERT_EQ(other.Wait(), 0);
  };
  removeInAnotherProgram(b);
  list->List()->AllSelectItem();
  ASSERT_TRUE(Run(list, MemoListCmd_Duplicate));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"選択されたデータのうち 1件は、ほかのウィンドウまたはプログラムで削除されて"
                                              "いたため、複写できませんでした。\n残りの 2件を複写しました。"}));
  EXPECT_EQ(Folder(FUKURO_MEMO).size(), 4u);
  ASSERT_TRUE(WaitFor([&] { return list->List()->GetItemCount() == 4; }));

  m_boxes.clear();
  removeInAnotherProgram(a);
  list->List()->AllSelectItem();
  ASSERT_TRUE(Run(list, MemoListCmd_DeleteSelection));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"821", "選択されたデータのうち 1件は、ほかのウィンドウまたはプログラムで"
                                                     "すでに削除されていました。\n残りの 3件を削除しました。"}));
  EXPECT_TRUE(Folder(FUKURO_MEMO).empty());
  EXPECT_EQ(list->List()->GetItemCount(), 0);
}

// The user's answers in the print dialogs: a PDF file named by the test.
class CPdfChoice : public CPrintServices {
 public:
  explicit CPdfChoice(std::string path) : m_path(std::move(path)) { InstallPrintServices(this); }
  ~CPdfChoice() override { InstallPrintServices(nullptr); }
  bool ChoosePrinter(QPrinter& printer, QWidget*) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_path));
    return true;
  }
  bool RunPageSetup(QPrinter& printer, QWidget*) override {
    ++setups;
    printer.setPageSize(QPageSize(QPageSize::A4));
    return !cancelSetup;
  }
  void ShowWarning(const std::string& text, unsigned) override { warnings.push_back(Cp932ToUtf8(text)); }
  bool cancelSetup = false;
  int setups = 0;
  std::vector<std::string> warnings;

 private:
  std::string m_path;
};

TEST_F(MemoWindow, PrintsEndInThePdfFileTheUserChose) {
  const int32_t a = PutText("一");
  PutText("二");
  StoredMemo hidden;
  hidden.kind = 0x506;
  Put(hidden);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  list->List()->AllSelectItem();
  struct Case {
    const char* name;
    std::function<void()> command;
    int pages;
  } cases[] = {
      {"list, detailed (0x506 left out)", [&] { Run(list, MemoListCmd_PrintDetail); }, 2},
      {"list, as a list", [&] { Run(list, MemoListCmd_PrintList); }, 1},
      {"memo window", [&] {
         CMemoView* v = OpenMemo(a);
         ASSERT_NE(v, nullptr);
         EXPECT_TRUE(Run(v, MemoCmd_PrintDetail));
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = korvtest::TestDir() + "/memo " + std::to_string(&c - cases) + ".pdf";
    CPdfChoice choice(pdf);
    c.command();
    EXPECT_TRUE(choice.warnings.empty());
    EXPECT_EQ(printtest::PdfPages(QString::fromStdString(pdf)), c.pages);
  }
  // A cancelled page set-up is no failure.
  m_boxes.clear();
  CPdfChoice cancelled(korvtest::TestDir() + "/memo cancelled.pdf");
  cancelled.cancelSetup = true;
  Run(list, MemoListCmd_PrintList);
  EXPECT_TRUE(m_boxes.empty());
}

// A print of a selection of many memos reads their kinds before the print
// itself, behind the wait box, which answers from the first memo on (they
// were read with the wait cursor alone: 1.6 s at 200,000). Its 中止 (Esc)
// prints nothing and asks for no page set-up; left alone, the print goes on
// to its set-up (cancelled here).
TEST_F(MemoWindow, APrintOfManyMemosReadsThemBehindTheWaitBox) {
  constexpr int kMany = 20000;
  const auto memo = [](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo("m"); };
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_MEMO, kMany, memo), KIT_OK);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  QString why;
  ASSERT_TRUE(userway::PressKeys(FrameOf(list), QKeySequence(Qt::CTRL | Qt::Key_A), &why)) << why.toStdString();
  ASSERT_EQ(list->List()->GetSelectedRows().size(), static_cast<size_t>(kMany));
  SetWorkBoxMoment(0);
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "中止" : "left alone");
    int turns = 0;
    SetWorkStepHook([&](CPIMListWaitBox* box) {
      if (!box->Text()->text().startsWith(QStringLiteral("メモを読み込んでいます。"))) return;
      if (++turns != 3 || !stop) return;
      QString pressed;
      EXPECT_TRUE(userway::PressKeys(box, QKeySequence(Qt::Key_Escape), &pressed)) << pressed.toStdString();
    });
    CPdfChoice choice(korvtest::TestDir() + "/many.pdf");
    choice.cancelSetup = true;
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(list), MemoListCmd_PrintList, &why)) << why.toStdString();
    SetWorkStepHook(nullptr);
    EXPECT_EQ(turns, stop ? 3 : kMany);
    EXPECT_EQ(choice.setups, stop ? 0 : 1);
    EXPECT_TRUE(m_boxes.empty());
  }
  SetWorkBoxMoment(-1);
}

// An opening of more windows than a screen holds is asked about before the
// memos are looked for: いいえ leaves everything as it was, memos another
// program removed meanwhile still listed; after はい the look-up finds them
// gone, says so, and the others open. The look-up came first, so that a
// selection of two hundred thousand was looked through before the question.
TEST_F(MemoWindow, OpeningManyMemosAsksBeforeLookingThemUp) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 30; ++i) ids.push_back(PutText("メモ" + std::to_string(i)));
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  {
    // Another program's delete, which sends this one no notice.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{uint32_t(ids[3]), uint32_t(ids[7]), uint32_t(ids[9])}),
              KIT_OK);
  }
  const std::string question = "30個のウィンドウを開きます。\nよろしいですか？";
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "はい" : "いいえ");
    m_boxes.clear();
    m_log.opened.clear();
    m_answer = [answer](const CBoxRequest& r) { return r.type & MB_YESNO ? answer : r.defaultButton; };
    korvtest::GiveToWholeSelection(FrameOf(list), MemoListCmd_Open);
    if (answer == IDNO) {
      EXPECT_EQ(m_boxes, std::vector<std::string>{question});
      EXPECT_TRUE(m_log.opened.empty());
      EXPECT_EQ(list->List()->GetItemCount(), 30);
    } else {
      EXPECT_EQ(m_boxes, (std::vector<std::string>{question, "785"}));
      EXPECT_EQ(m_log.opened.size(), 27u);
      EXPECT_TRUE(WaitFor([&] { return list->List()->GetItemCount() == 27; }));
    }
  }
  m_answer = nullptr;
}

// The commands over a whole selection of many memos run behind the wait
// box, which answers from the first memo on and all along (they ran with
// the wait cursor alone: the checks, the copies and the board a commit a
// memo, the delete's read of every memo under secret mode 1). 中止 leaves
// the memos as they were; left alone, each command lands whole.
TEST_F(MemoWindow, CommandsOverAWholeSelectionRunBehindTheWaitBox) {
  constexpr int kMany = 20000;
  const auto memo = [](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo("m"); };
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_MEMO, kMany, memo), KIT_OK);
  m_log.secretModes[m_db] = 1;
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  m_answer = korvtest::NoManyWindows;
  const auto memos = [&] { return Folder(FUKURO_MEMO).size(); };
  std::vector<korvtest::CSelectionCommand> rows = korvtest::MarksBoardAndCopy(
      {list->List(), MemoListCmd_CheckOn, MemoListCmd_CheckOff, MemoListCmd_Board, MemoListCmd_Duplicate,
       m_db, FUKURO_MEMO, kMany, memos,
       [&] { return BoardLinks(); }, &m_boxes, "758"});
  rows.push_back({"delete all", MemoListCmd_DeleteAll, korvtest::LineOf(EListWork::kRead),
                  [&] { EXPECT_EQ(memos(), static_cast<size_t>(2 * kMany)); }, [&] { EXPECT_EQ(memos(), 0u); }});
  korvtest::RunOverWholeSelection(list->List(), rows, [&] { m_boxes.clear(); });
  m_answer = nullptr;
}

// A detail print of many memos shows, over the list, the page it has come
// to, and stops at 中止 pressed with the pointer: no part of the PDF is
// left, no failure is told, and the list prints again at once. The suite's
// close that comes meanwhile stops it the same way, and the list closes
// once the job has ended.
TEST_F(MemoWindow, ALongDetailPrintShowsItsPageAndStopsAtStop) {
  for (int i = 0; i < 8; ++i) PutText("メモ" + std::to_string(i));
  for (const bool suiteCloses : {false, true}) {
    SCOPED_TRACE(suiteCloses ? "the suite's close" : "中止 pressed");
    CMemoListView* list = OpenList();
    ASSERT_NE(list, nullptr);
    QPointer<QWidget> frame = FrameOf(list);
    list->List()->AllSelectItem();
    QString seen;
    bool stopped = false;
    SetPrintBoxMoment(0);
    SetPrintProgressHook([&](int page) {
      if (page != 4) return;
      QWidget* box = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("printProgressBox") && w->isVisible()) box = w;
      ASSERT_NE(box, nullptr);
      for (QLabel* label : box->findChildren<QLabel*>()) seen += label->text();
      if (suiteCloses) {
        userway::HostQueryClose(list->Ostra())();
        stopped = frame && frame->isVisible();  // the window waits for the job
        return;
      }
      QPushButton* stop = nullptr;
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("中止")) stop = b;
      ASSERT_NE(stop, nullptr);
      QString why;
      stopped = userway::Click(stop, stop->rect().center(), Qt::LeftButton, {}, &why);
      EXPECT_TRUE(stopped) << why.toStdString();
    });
    const std::string pdf = korvtest::TestDir() + "/stopped.pdf";
    {
      CPdfChoice choice(pdf);
      QString why;
      EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(list), MemoListCmd_PrintDetail, &why)) << why.toStdString();
      EXPECT_TRUE(choice.warnings.empty());
    }
    SetPrintProgressHook(nullptr);
    SetPrintBoxMoment(-1);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(seen, QStringLiteral("印刷しています。（4 ページ目）"));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(m_boxes.empty());
    if (suiteCloses) {
      EXPECT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
      continue;
    }
    const std::string whole = korvtest::TestDir() + "/whole.pdf";
    CPdfChoice choice(whole);
    EXPECT_TRUE(userway::ChooseMenuCommand(FrameOf(list), MemoListCmd_PrintDetail));
    EXPECT_EQ(printtest::PdfPages(QString::fromStdString(whole)), 8);
    FrameOf(list)->close();
    QApplication::processEvents();
  }
}

TEST_F(MemoWindow, TheListKeepsItsFilterAndRepairsAStrangeOne) {
  m_obj.EstFileWriteStr(m_db, "MemoList", "DispStatus", Utf8ToCp932("チェック済"));
  int32_t plain = 0, checked = 0;
  {
    // Both in one second: the list orders by the stamp, newest first.
    korvtest::CClockScope sameSecond("JST-9", static_cast<int64_t>(std::time(nullptr)));
    plain = PutText("a");
    checked = PutText("b", 1);
  }
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Filter(), 2);
  std::string stored;
  m_obj.EstFileReadStr(m_db, "MemoList", "DispStatus", "", stored);
  EXPECT_EQ(Cp932ToUtf8(stored), "すべて");
  EXPECT_EQ(list->RowIds(), (std::vector<int32_t>{plain, checked}));
  Run(list, MemoListCmd_FilterUnchecked);
  EXPECT_EQ(list->RowIds(), (std::vector<int32_t>{plain}));
  Run(list, MemoListCmd_Close);
  m_obj.EstFileReadStr(m_db, "MemoList", "DispStatus", "", stored);
  EXPECT_EQ(Cp932ToUtf8(stored), "未チェック");
}

// The private temporary folder refused (a link put in its place): the
// right-click says why no menu opens, naming the folder; it used to open
// nothing and say nothing.
TEST_F(MemoWindow, ARightClickWithTheTemporaryFolderRefusedSaysWhy) {
  PutText("a");
  const std::string tmp = korvtest::TestDir() + "/tmp";
  const std::string folder = tmp + "/korvastel-" + std::to_string(::getuid());
  std::filesystem::create_directories(tmp + "/elsewhere");
  std::filesystem::create_directory_symlink(tmp + "/elsewhere", folder);
  const char* saved = std::getenv("TMPDIR");
  const std::string before = saved ? saved : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  QAbstractItemView* view = list->List()->GetView();
  const QPoint row = view->visualRect(view->model()->index(0, 2)).center();
  QString why;
  EXPECT_TRUE(userway::Click(view->viewport(), row, Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_TRUE(userway::Click(view->viewport(), row, Qt::RightButton, {}, &why)) << why.toStdString();
  if (saved) ::setenv("TMPDIR", before.c_str(), 1);
  else ::unsetenv("TMPDIR");
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].rfind("一時ファイルのフォルダ「" + folder + "」はシンボリックリンクです。", 0), 0u) << m_boxes[0];
  EXPECT_TRUE(std::filesystem::is_empty(tmp + "/elsewhere"));
}

TEST_F(MemoWindow, ACheckClickWritesTheMarkAndItsDate) {
  korvtest::CClockScope clock("JST-9", kMarkDay);
  const int32_t id = PutText("a");
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->RowIds(), (std::vector<int32_t>{id}));
  EXPECT_EQ(SendMessage(list, static_cast<UINT>(MsgId[41]), 1, 0), 1);
  const ReadBack r = Read(id);
  EXPECT_EQ(r.check, 1);
  EXPECT_EQ(r.checkDate, "20270203");
  // Checking the selection under the unchecked filter takes the rows away.
  Run(list, MemoListCmd_FilterAll);
  const int32_t second = PutText("b");
  Run(list, MemoListCmd_Refresh);
  Run(list, MemoListCmd_FilterUnchecked);
  ASSERT_EQ(list->RowIds(), (std::vector<int32_t>{second}));
  list->List()->AllSelectItem();
  Run(list, MemoListCmd_CheckOn);
  EXPECT_TRUE(list->RowIds().empty());
  EXPECT_EQ(Read(second).check, 1);
}

TEST_F(MemoWindow, DeleteAllUnderSecretModeKeepsTheHiddenSecretMemo) {
  const int32_t plain = PutText("a");
  const int32_t checked = PutText("b", 1);
  const int32_t secret = PutText("s", 0, 1);
  m_log.secretModes[m_db] = 1;
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  Run(list, MemoListCmd_FilterUnchecked);
  ASSERT_TRUE(Run(list, MemoListCmd_DeleteAll));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"885"}));
  EXPECT_FALSE(Read(plain).found);
  EXPECT_FALSE(Read(checked).found);  // hidden only by the filter
  EXPECT_TRUE(Read(secret).found);
}

// ---- through the user's hands: keys into the focused field, the pointer
// through the window system, commands from the menu bar.

bool ClickOn(QWidget* widget, QPoint at = QPoint(-1, -1)) {
  QString why;
  const bool done = userway::Click(widget, at.x() < 0 ? widget->rect().center() : at, Qt::LeftButton, {}, &why);
  if (!done) ADD_FAILURE() << why.toStdString();
  return done;
}

TEST_F(MemoWindow, CtrlVInTheBodyPastesAPictureAsTheMenuDoes) {
  CMemoView* v = OpenMemo(0);
  ASSERT_NE(v, nullptr);
  const QImage picture = Picture(24, 12);
  QApplication::clipboard()->setImage(picture);
  ASSERT_TRUE(ClickOn(v->Body()->GetEditor()));
  QString why;
  ASSERT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(Qt::CTRL | Qt::Key_V), &why)) << why.toStdString();
  ASSERT_NE(v->Pane(), nullptr);
  EXPECT_TRUE(v->Pane()->isVisible());
  EXPECT_EQ(v->Title()->GetWindowText(), Utf8ToCp932("ビットマップデータ"));
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), MemoCmd_Save, &why)) << why.toStdString();
  const auto ids = Folder(FUKURO_MEMO);
  ASSERT_EQ(ids.size(), 1u);
  const ReadBack r = Read(static_cast<int32_t>(ids[0]));
  EXPECT_EQ(r.kind, 0x502);
  EXPECT_EQ(r.picture, BitmapMemoField(picture));

  // Text on the clipboard goes into the body as text, with the same key.
  CMemoView* text = OpenMemo(0);
  ASSERT_NE(text, nullptr);
  QApplication::clipboard()->setText(QStringLiteral("貼り付け"));
  ASSERT_TRUE(ClickOn(text->Body()->GetEditor()));
  ASSERT_TRUE(userway::PressKeys(FrameOf(text), QKeySequence(Qt::CTRL | Qt::Key_V)));
  EXPECT_EQ(text->Body()->GetWindowText(), Utf8ToCp932("貼り付け"));
  EXPECT_EQ(text->Pane(), nullptr);
}

// A change notice that closes the memo while its close question is up: the
// question stays until answered, then the window goes.
TEST_F(MemoWindow, ADeletionDuringTheCloseQuestionClosesTheWindowAfterTheBox) {
  const int32_t id = PutText("消される");
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  QPointer<QWidget> frame = FrameOf(v);
  ASSERT_TRUE(ClickOn(v->Body()->GetEditor()));
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_1)));
  ASSERT_EQ(v->EditState(), 3);
  // The real box, answered by the pointer: はい ("save") with the memo gone writes nothing.
  EXPECT_TRUE(userway::HeldForTheBox(userway::CloseHeldByBox(
      v->Ostra(), static_cast<QMainWindow*>(frame.data()), MemoCmd_Close,
      userway::DeleteElsewhere(m_db, FUKURO_MEMO, id), QStringLiteral("はい"), [&] { return m_log.closed == 0; })));
  ASSERT_TRUE(WaitFor([&] { return frame.isNull(); }));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_FALSE(Read(id).found);
  EXPECT_TRUE(Folder(FUKURO_MEMO).empty());
}

// The other-database command asks about the edits first; a memo deleted
// elsewhere while the question is up takes the window with it, and いいえ
// then opens no database choice on the closed window.
TEST_F(MemoWindow, AMemoDeletedDuringTheOtherDatabaseQuestionOpensNoChoice) {
  const int32_t id = PutText("消される");
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  QPointer<QWidget> frame = FrameOf(v);
  ASSERT_TRUE(ClickOn(v->Body()->GetEditor()));
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_1)));
  ASSERT_EQ(v->EditState(), 3);
  int choices = 0;
  const DBSelectFunction oldSelect = SetDBSelectFunction([&choices](CDBSelectModel&) {
    ++choices;
    return false;
  });
  // The real box, answered by the pointer. The command has no menu item nor
  // key: it reaches the window through its frame's command routing.
  const userway::CCloseHeldByBox seen = userway::CloseHeldByBox(
      v->Ostra(), frame, [&] { Run(v, MemoCmd_SwitchDatabase); }, userway::DeleteElsewhere(m_db, FUKURO_MEMO, id),
      QStringLiteral("いいえ"));
  SetDBSelectFunction(oldSelect);
  EXPECT_TRUE(userway::HeldForTheBox(seen));
  EXPECT_EQ(choices, 0) << "the database choice opened on a closed window";
  ASSERT_TRUE(WaitFor([&] { return frame.isNull() || !frame->isVisible(); }));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_FALSE(Read(id).found);
}

// Another program deletes more records at once than a notice lists one by
// one, so the notice names their folder as a whole. A link among them leaves
// the memo's link list as when it alone is deleted, whichever folder it
// lives in; a link not among them stays.
TEST_F(MemoWindow, ALinkAmongManyRecordsDeletedElsewhereLeavesTheLinkList) {
  constexpr int kMany = 300;  // past the engine's 256 a folder
  const auto fill = [this](int32_t folder, int n, std::vector<int32_t>* ids) {
    korvfill::CMemoFields memo;
    memo.text = "x";
    korvfill::CActionFields item;
    item.memo = "x";
    return folder == FUKURO_MEMO ? korvfill::FillMemos(m_obj, m_db, n, korvfill::Same(memo), ids)
                                 : korvfill::FillActions(m_obj, m_db, n, korvfill::Same(item), ids);
  };
  const struct {
    const char* what;
    int32_t folder;
    bool linkAmongThem;
  } cases[] = {
      {"memos, a link among them", FUKURO_MEMO, true},
      {"action items, a link among them", FUKURO_ACTION, true},
      {"memos, no link among them", FUKURO_MEMO, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> many, kept;
    ASSERT_EQ(fill(c.folder, kMany, &many), KIT_OK);
    ASSERT_EQ(fill(c.folder, 2, &kept), KIT_OK);
    const auto doomed = static_cast<uint32_t>(c.linkAmongThem ? many[kMany / 2] : kept[1]);
    const auto stays = static_cast<uint32_t>(kept[0]);
    const int32_t id = PutText("親");
    {
      CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
      ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
      m_obj.SetLinkData(CSelectTips{doomed, stays});
      int32_t same = id;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &same), KIT_OK);
    }
    CMemoView* v = OpenMemo(id);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Links()->count(), 2);

    CSelectTips removed;
    for (int32_t one : many) removed.Add(static_cast<uint32_t>(one));
    ASSERT_EQ(korvfill::RemoveElsewhere(m_db, c.folder, removed, true), KIT_OK);
    // The notice is posted to the window by the time the delete has been told.
    QCoreApplication::sendPostedEvents();

    std::vector<int> shown;
    for (int row = 0; row < v->Links()->count(); ++row)
      shown.push_back(v->Links()->item(row)->data(Qt::UserRole).toInt());
    std::sort(shown.begin(), shown.end());
    std::vector<int> expected{static_cast<int>(stays)};
    if (!c.linkAmongThem) expected.push_back(static_cast<int>(doomed));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(v->Memo().links.GetSize(), static_cast<int>(expected.size()));
    EXPECT_TRUE(FrameOf(v)->isVisible());  // the memo itself stays
  }
}

// The plain CSV export of the memo windows' own memos. A plain file holds
// text memos of one kind; every other memo is refused on the way page with a
// box that says why, before a file is asked for.
class MemoPlainExport : public MemoWindow {
 protected:
  static constexpr const char* kMixed =
      "選択されたﾃﾞｰﾀの中に属性が異なるﾃﾞｰﾀが含まれています。\nCSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換することはできません。";
  static constexpr const char* kNoPlainLine =
      "選択されたﾃﾞｰﾀは CSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換できない属性のﾃﾞｰﾀです。\nKorvastel CSV 形式に変換してください。";

  int32_t PutKind(uint16_t kind, const char* title) {
    StoredMemo memo;
    memo.kind = kind;
    memo.title = title;
    if (kind == 0x505)
      memo.text = "二つ目の文字の種類";
    else
      memo.picture = BitmapMemoField(Picture(4, 4));
    return Put(memo);
  }
  // A file of the name the user gives, there before the export: a question
  // about replacing it or a write would show.
  static QString OldFile(const char* name) {
    const QString path = QString::fromStdString(korvtest::CHomeScope::Documents()) + QLatin1Char('/') +
                         QString::fromUtf8(name);
    std::ofstream(path.toStdString(), std::ios::binary) << "old";
    return path;
  }
  static std::string BytesOf(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  // Both plain entries of the list's memos, all selected (Ctrl+A) and all of
  // the list, taken with 次へ: refused with the one box of why, the page
  // stays, and the file of the name keeps its bytes.
  void ExpectListExportRefused(CMemoListView* v, const char* why) {
    const struct {
      UINT command;
      const char* entry;
    } cases[] = {{MemoListCmd_ExportSelection, "ﾒﾓﾘｽﾄ選択ﾃﾞｰﾀを CSV 形式に変換"},
                 {MemoListCmd_ExportAll, "ﾒﾓﾘｽﾄ全ﾃﾞｰﾀを CSV 形式に変換"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.entry);
      m_boxes.clear();
      const QString target = OldFile("メモ.csv");
      ASSERT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(Qt::CTRL | Qt::Key_A)));
      wizardsteps::CWalk walk;
      korvtest::WhenModalShown<QWizard>([&](QWizard* wizard) {
        walk = wizardsteps::WalkThrough(wizard, QString::fromUtf8(c.entry), target);
        if (wizard->isVisible())
          ClickOn(wizard->button(walk.finished ? QWizard::FinishButton : QWizard::CancelButton));
      });
      ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), c.command));
      EXPECT_TRUE(walk.stayed);
      EXPECT_FALSE(walk.finished);
      EXPECT_EQ(m_boxes, (std::vector<std::string>{why}));
      EXPECT_EQ(BytesOf(target), "old");
    }
  }
};

// A text memo and a bitmap memo in the list: two kinds.
TEST_F(MemoPlainExport, AListOfTextAndBitmapMemosIsRefusedOnTheWayPage) {
  korvtest::CHomeScope home;
  PutText("文字のメモ");
  PutKind(0x502, "絵のメモ");
  CMemoListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ExpectListExportRefused(v, kMixed);
}

// The user's own files beside the file exported to, named as the suite's
// work files are ("korv", six letters or digits, ".part": one a download
// cut short is called), go through an export from the list untouched.
TEST_F(MemoPlainExport, TheUsersFilesBesideTheExportStayAsTheyAre) {
  korvtest::CHomeScope home;
  PutText("文字のメモ");
  CMemoListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  const std::string documents = korvtest::CHomeScope::Documents();
  const struct {
    const char* name;
    std::string bytes;
  } users[] = {{"korvABC123.part", "mine\n"}, {"korvrecept.part", std::string("\x89\x50\x00half", 8)}};
  for (const auto& u : users) std::ofstream(documents + "/" + u.name, std::ios::binary) << u.bytes;
  const QString target = QString::fromStdString(documents + "/x.csv");
  wizardsteps::CWalk walk;
  korvtest::WhenModalShown<QWizard>([&](QWizard* wizard) {
    walk = wizardsteps::WalkThrough(wizard, QStringLiteral("ﾒﾓﾘｽﾄ全ﾃﾞｰﾀを CSV 形式に変換"), target);
    if (wizard->isVisible()) ClickOn(wizard->button(walk.finished ? QWizard::FinishButton : QWizard::CancelButton));
  });
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), MemoListCmd_ExportAll));
  EXPECT_TRUE(walk.finished);
  EXPECT_NE(BytesOf(target).find(Utf8ToCp932("文字のメモ")), std::string::npos);
  for (const auto& u : users) EXPECT_EQ(BytesOf(QString::fromStdString(documents + "/" + u.name)), u.bytes) << u.name;
}

// A memo of the second text kind alone: one kind, which the list shows as
// text, yet the plain memo line takes only the first.
TEST_F(MemoPlainExport, AMemoOfTheSecondTextKindAloneInTheListIsRefusedOnTheWayPage) {
  korvtest::CHomeScope home;
  PutKind(0x505, "文字のメモ２");
  CMemoListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ExpectListExportRefused(v, kNoPlainLine);
}

// The memo window hands the wizard its one memo. A text memo goes out as
// plain CSV over the old file (after the question); any other memo (a
// bitmap, the second text kind) is refused on the way page, by 次へ or by a
// double click on the entry, with the box that says why: the page stays,
// no question about the file comes and the old file keeps its bytes.
TEST_F(MemoPlainExport, TheMemoWindowWritesItsTextMemoAndRefusesOtherMemosOnTheWayPage) {
  korvtest::CHomeScope home;
  const QString entry = QStringLiteral("ﾒﾓ1件ﾃﾞｰﾀを CSV 形式に変換");
  const struct {
    const char* name;
    int32_t id;
    bool doubleClick;
    bool written;
  } cases[] = {{"text", PutText("文字のメモ"), false, true},
               {"bitmap", PutKind(0x502, "絵のメモ"), false, false},
               {"bitmap, double click", PutKind(0x502, "絵のメモ"), true, false},
               {"second text kind", PutKind(0x505, "文字のメモ２"), false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.clear();
    CMemoView* v = OpenMemo(c.id);
    ASSERT_NE(v, nullptr);
    const QString target = OldFile("一件.csv");
    wizardsteps::CWalk walk;
    int page = -1;
    korvtest::WhenModalShown<QWizard>([&](QWizard* wizard) {
      if (c.doubleClick) {
        wizardsteps::ChooseEntry(wizard, entry, true);
        page = wizard->currentId();
      } else {
        walk = wizardsteps::WalkThrough(wizard, entry, target);
        page = walk.stayed ? wizard->startId() : -1;
      }
      if (wizard->isVisible()) ClickOn(wizard->button(walk.finished ? QWizard::FinishButton : QWizard::CancelButton));
    });
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), MemoCmd_Export));
    if (c.written) {
      EXPECT_TRUE(walk.finished);
      EXPECT_EQ(m_boxes.size(), 1u);  // the question about the old file
      EXPECT_NE(BytesOf(target).find(Utf8ToCp932("文字のメモ")), std::string::npos);
    } else {
      EXPECT_EQ(page, 0);  // the way page
      EXPECT_EQ(m_boxes, (std::vector<std::string>{kNoPlainLine}));
      EXPECT_EQ(BytesOf(target), "old");
    }
    ASSERT_TRUE(Run(v, MemoCmd_Close));
  }
}

// A folder bigger than the list's first screen: n text memos, written in
// one batch.
class MemoBigList : public MemoWindow {
 protected:
  std::vector<uint32_t> PutMany(int n) {
    // One stamp for every memo: the list orders by it, and a batch that
    // crossed a second on a slow machine would put its later memos first.
    korvtest::CClockScope clock("JST-9", static_cast<int64_t>(std::time(nullptr)));
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    for (int i = 0; i < n; ++i) {
      m_obj.SetTipFlag(0x501);
      m_obj.SetMemo("memo " + std::to_string(i));
      m_obj.SetCheck(0);
      m_obj.SetSecret(0);
      int32_t id = 0;
      EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &id), KIT_OK);
    }
    EXPECT_EQ(lock.Close(), KIT_OK);
    return Folder(FUKURO_MEMO);  // the stored order, from another object
  }
  static bool WaitRead(CMemoListView* list) {
    return WaitFor([list] { return !list->List()->IsReading(); }, 30000);
  }
  std::vector<int> Checks() {
    std::vector<int> checks;
    for (uint32_t id : Folder(FUKURO_MEMO)) checks.push_back(Read(static_cast<int32_t>(id)).check);
    return checks;
  }

  static constexpr int kMemos = 1200;
};

TEST_F(MemoBigList, TheFirstRowsShowAtOnceAndTheRestArriveWhileEventsRun) {
  const std::vector<uint32_t> order = PutMany(kMemos);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  CPIMListCtrl* rows = list->List();
  ASSERT_TRUE(rows->IsReading());
  EXPECT_GT(rows->GetItemCount(), 0);
  EXPECT_LT(rows->GetItemCount(), kMemos);
  CPIMListCtrl::CPIMListCtrlDataType first;
  ASSERT_TRUE(rows->GetData(0, &first));
  EXPECT_EQ(Cp932ToUtf8(first.m_texts[2]), "memo 0");
  EXPECT_EQ(rows->GetCurSel(), 0);

  ASSERT_TRUE(WaitRead(list));
  const std::vector<int32_t> ids = list->RowIds();
  ASSERT_EQ(ids.size(), order.size());
  for (size_t row = 0; row < ids.size(); ++row) ASSERT_EQ(static_cast<uint32_t>(ids[row]), order[row]) << row;
  EXPECT_EQ(rows->GetCurSel(), 0);
}

TEST_F(MemoBigList, CtrlEndWhileRowsArriveGoesToTheLastMemo) {
  const std::vector<uint32_t> order = PutMany(kMemos);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  CPIMListCtrl* rows = list->List();
  ASSERT_TRUE(rows->IsReading());
  QAbstractItemView* view = rows->GetView();
  ASSERT_TRUE(ClickOn(view->viewport(), view->visualRect(view->model()->index(0, 2)).center()));
  QString why;
  ASSERT_TRUE(userway::PressKeys(FrameOf(list), QKeySequence(Qt::CTRL | Qt::Key_End), &why)) << why.toStdString();
  // The last memo at once, the memos between arriving in front of it.
  EXPECT_EQ(view->currentIndex().row(), rows->GetItemCount() - 1);
  EXPECT_EQ(static_cast<uint32_t>(rows->GetTipID(view->currentIndex().row())), order.back());
  // The place stays when the reading is over, every memo listed once.
  ASSERT_TRUE(WaitRead(list));
  EXPECT_EQ(view->currentIndex().row(), kMemos - 1);
  const std::vector<int32_t> ids = list->RowIds();
  EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.end()), order);
}

TEST_F(MemoBigList, SelectAllAndDeleteAllWhileRowsArriveActOnEveryMemo) {
  PutMany(kMemos);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->List()->IsReading());
  ASSERT_TRUE(Run(list, MemoListCmd_SelectAll));
  ASSERT_TRUE(Run(list, MemoListCmd_CheckOn));
  EXPECT_EQ(Checks(), std::vector<int>(kMemos, 1));

  ASSERT_TRUE(Run(list, MemoListCmd_Refresh));
  ASSERT_TRUE(list->List()->IsReading());
  ASSERT_TRUE(Run(list, MemoListCmd_DeleteAll));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"885"}));
  EXPECT_TRUE(Folder(FUKURO_MEMO).empty());
  ASSERT_TRUE(WaitRead(list));
  EXPECT_EQ(list->List()->GetItemCount(), 0);
}

// Ctrl+A and 開く on the whole list: so many windows are asked about first, naming the selection (answered はい);
// then the selected memos are looked up together, not one read each, before the memo windows are asked for; those
// another program deleted are left out and said once, and the others asked for one by one.
TEST_F(MemoBigList, OpeningTheWholeListLooksItsMemosUpTogether) {
  const std::vector<uint32_t> order = PutMany(kMemos);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  RemoveElsewhere(static_cast<int32_t>(order[5]));
  RemoveElsewhere(static_cast<int32_t>(order[kMemos - 1]));
  list->List()->setFocus();
  ASSERT_TRUE(userway::PressKeys(FrameOf(list), QKeySequence(Qt::CTRL | Qt::Key_A)));
  ASSERT_EQ(list->List()->GetSelectedRows().size(), static_cast<size_t>(kMemos));
  m_log.opened.clear();
  SqlFaults::Clear();
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(list), MemoListCmd_Open));
  const int64_t statements = SqlFaults::Statements();
  std::vector<uint32_t> stored = order;
  stored.erase(stored.end() - 1);
  stored.erase(stored.begin() + 5);
  EXPECT_EQ(m_boxes, (std::vector<std::string>{std::to_string(kMemos) + "個のウィンドウを開きます。\nよろしいですか？",
                                                "785"}));
  std::vector<uint32_t> asked;
  for (const korvtest::CHostWindowRequest& r : m_log.opened) {
    EXPECT_EQ(r.ids.size(), 1u);
    asked.insert(asked.end(), r.ids.begin(), r.ids.end());
  }
  EXPECT_EQ(asked, stored);
  EXPECT_LT(statements, kMemos / 4) << "each memo was looked up on its own";
  // The two deleted elsewhere leave the list.
  EXPECT_TRUE(WaitFor([list] { return list->List()->GetItemCount() == kMemos - 2; }));
}

// A tick on a row's box in the middle of a long list, then on the row
// below as it showed: the two memos the user saw are checked, and the list
// stays on the same rows while it reads them again after each change. The
// memos share one entry stamp, so their order is the tie's (by record).
TEST_F(MemoBigList, TicksInTheMiddleOfALongListCheckTheRowsTheUserSaw) {
  const std::vector<uint32_t> order = PutMany(20000);
  CMemoListView* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRead(list));
  const korvtest::CListTicks t = korvtest::TickTwiceInTheMiddle(list->List(), 0, 2);
  ASSERT_TRUE(t.done) << t.why;
  korvtest::ExpectPlaceKept(t);
  std::vector<int32_t> checked;
  for (uint32_t id : order)
    if (Read(static_cast<int32_t>(id)).check == 1) checked.push_back(static_cast<int32_t>(id));
  EXPECT_EQ(checked, (std::vector<int32_t>{t.seenFirst, t.seenSecond}));
  EXPECT_EQ(list->RowIds().size(), order.size());
}

}  // namespace
}  // namespace memotest
