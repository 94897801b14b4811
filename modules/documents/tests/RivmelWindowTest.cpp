// The document list driven as a person would, through the host double, on
// a fixture folder, with what it shows and what reached the database and
// the folder checked from outside.
#include "CommandFrame.h"
#include "DisplayDateDlg.h"
#include "DocFileListCtrl.h"
#include "HostIds.h"
#include "MsgId.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMPopCal.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "RivmelCommands.h"
#include "RivmelFrame.h"
#include "RivmelTestDb.h"
#include "RivmelView.h"
#include "ShellLinkWriter.h"
#include "TestEnv.h"
#include "WindowMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace rivmeltest {
namespace {

class RivmelWindow : public RivmelDb {
 protected:
  void SetUp() override {
    RivmelDb::SetUp();
    m_txt = AddDoc("notes.txt", "plain words");
    const CPIMTime day(2024, 4, 30, 0, 0, 0);
    m_jpg = AddDoc("photo.jpg", Jpeg(40, 30), &day);
    m_fake = AddDoc("fake.jpg", "these are not picture bytes", &day);
  }
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    for (auto& f : m_frames) delete f.data();
    RivmelDb::TearDown();
  }
  CRivmelView* Open() {
    CCommandFrame* frame = NewRivmelFrame();
    if (!frame) return nullptr;
    m_frames.emplace_back(frame);
    frame->show();
    QApplication::processEvents();
    return RivmelViewOf(frame);
  }
  // The file names the list shows, in list order.
  static std::vector<std::string> Shown(CRivmelView* v) {
    std::vector<std::string> out;
    for (int row = 0; row < v->List()->GetItemCount(); ++row)
      out.push_back(Cp932ToUtf8(v->List()->GetData(row)->m_texts[CDocFileListCtrl::kColName]));
    return out;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  static void Select(CRivmelView* v, std::initializer_list<int32_t> ids) {
    CSelectTips tips;
    for (int32_t id : ids) tips.Add(static_cast<uint32_t>(id));
    v->List()->SetSelectItems(&tips);
  }
  // Runs the command after the next event: the dialog it opens gets
  // answer, then the command returns.
  static void WithDialog(std::function<void(QDialog*)> answer) {
    QTimer::singleShot(0, [answer] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
          answer(d);
          return;
        }
    });
  }

  int32_t m_txt = 0, m_jpg = 0, m_fake = 0;
  std::vector<QPointer<QWidget>> m_frames;
};

TEST_F(RivmelWindow, ModesAndThePicturesFilterShowTheirDocuments) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->window()->windowTitle(), QStringLiteral("書類リスト - docs"));
  EXPECT_EQ(v->List()->ViewMode(), kDocModeReport);
  EXPECT_EQ(Sorted(Shown(v)), (std::vector<std::string>{"fake.jpg", "notes.txt", "photo.jpg"}));

  // Pictures only: the ".jpg" holding text is no picture although it shows a display date.
  v->OnCommand(DocCmd_FilterPictures);
  EXPECT_EQ(Shown(v), (std::vector<std::string>{"photo.jpg"}));
  EXPECT_EQ(v->List()->ViewMode(), kDocModeIcon32);  // the first time: 32-pixel thumbnails
  EXPECT_EQ(v->Filter()->currentIndex(), 1);
  v->OnCommand(DocCmd_ModeLarge);
  EXPECT_EQ(v->List()->ItemImage(m_jpg, 96).width(), 96);
  const int made = v->List()->Cache().MadeCount();
  v->OnCommand(DocCmd_ModeSmall);
  v->List()->ItemImage(m_jpg, 32);
  v->OnCommand(DocCmd_ModeLarge);
  v->List()->ItemImage(m_jpg, 96);
  EXPECT_EQ(v->List()->Cache().MadeCount(), made + 1);  // 32 made once more, 96 never again

  v->OnCommand(DocCmd_FilterAll);
  EXPECT_EQ(v->List()->ViewMode(), kDocModeReport);
  EXPECT_EQ(Shown(v).size(), 3u);

  // Closing stores the settings and the window's top and left, not its size.
  v->OnCommand(DocCmd_FilterPictures);
  v->OnCommand(DocCmd_Close);
  QApplication::processEvents();
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  int32_t state = -1, picture = -1;
  other.EstFileReadLong(m_db, "Document", "ViewState", -1, &state);
  other.EstFileReadLong(m_db, "Document", "ViewPictureType", -1, &picture);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(picture, kDocModeIcon96);
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_EQ(m_log.props.count(HostProp_WindowWidth) ? m_log.props[HostProp_WindowWidth] : 0, 0);
}

TEST_F(RivmelWindow, AMissingFileIsKeptAndOnlyTheRefreshAsksToDeleteIt) {
  fs::remove(Docs() + "/notes.txt");
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Shown(v).size(), 3u);
  EXPECT_TRUE(v->List()->RowOf(m_txt)->missing);
  EXPECT_EQ(NameOf(m_txt), "notes.txt");

  // Opening it says so and asks the host for nothing.
  Select(v, {m_txt});
  v->OnCommand(DocCmd_Open);
  EXPECT_TRUE(m_log.opened.empty());
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_NE(m_boxes.back().find("ファイルが見つかりません"), std::string::npos);

  // F5, answered No: kept.
  m_boxes.clear();
  m_answer = [](const CBoxRequest&) { return IDNO; };
  QTest::keyClick(v->window(), Qt::Key_F5);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "見つからないファイルの書類が 1 件あります。一覧から削除しますか？");
  EXPECT_EQ(NameOf(m_txt), "notes.txt");
  EXPECT_EQ(Shown(v).size(), 3u);
  // Yes: deleted.
  m_answer = [](const CBoxRequest&) { return IDYES; };
  QTest::keyClick(v->window(), Qt::Key_F5);
  EXPECT_EQ(NameOf(m_txt), "<none>");
  EXPECT_EQ(Sorted(Shown(v)), (std::vector<std::string>{"fake.jpg", "photo.jpg"}));
}

TEST_F(RivmelWindow, RenameEditsTheLabelAndMovesFileAndRecord) {
  Write(Docs() + "/taken.txt", "theirs");
  PutDoc("taken.txt");
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  auto rename = [&](int32_t id, const QString& to) {
    Select(v, {id});
    v->OnCommand(DocCmd_Rename);
    QApplication::processEvents();
    auto* editor = v->List()->GetView()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(to);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
  };
  rename(m_txt, QStringLiteral("議事録.txt"));
  EXPECT_EQ(NameOf(m_txt), "議事録.txt");
  EXPECT_EQ(Slurp(Docs() + "/議事録.txt"), "plain words");
  EXPECT_EQ(Cp932ToUtf8(v->List()->RowOf(m_txt)->texts[1]), "議事録.txt");

  // A name in use changes nothing and says why.
  m_boxes.clear();
  rename(m_txt, QStringLiteral("taken.txt"));
  EXPECT_EQ(NameOf(m_txt), "議事録.txt");
  EXPECT_EQ(Slurp(Docs() + "/taken.txt"), "theirs");
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("すでにあります"), std::string::npos);
  m_boxes.clear();
  rename(m_txt, QStringLiteral("a:b"));
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"787"}));
}

TEST_F(RivmelWindow, TheDisplayDateIsStoredForEverySelectedPicture) {
  const CPIMTime day(2024, 1, 1, 0, 0, 0);
  const int32_t second = AddDoc("second.jpg", Jpeg(10, 10), &day);
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  Select(v, {m_jpg, second, m_txt});
  bool enabled = true, checked = false;
  v->CommandState(DocCmd_DisplayDate, &enabled, &checked);
  EXPECT_FALSE(enabled);  // the text file shows no display date
  Select(v, {m_jpg, second});
  // OK with the calendar cleared gives today.
  WithDialog([](QDialog* d) {
    auto* dialog = dynamic_cast<CDisplayDateDlg*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->Calendar()->GetClearButton()->click();
    CPIMTime none;
    EXPECT_FALSE(dialog->Calendar()->GetDate(none));
    d->accept();
  });
  v->OnCommand(DocCmd_DisplayDate);
  CPIMTime today;
  if (!GetPartsApp()->GetCurrentDate(&today)) today = CPIMTime::GetTickCount();
  char expected[48];
  std::snprintf(expected, sizeof expected, "%04d/%02d/%02d", today.GetYear(), today.GetMonth(), today.GetDay());
  EXPECT_EQ(DisplayOf(m_jpg), expected);
  EXPECT_EQ(DisplayOf(second), expected);
  EXPECT_EQ(v->List()->RowOf(second)->texts[4], expected);
}

TEST_F(RivmelWindow, DroppedFilesAreCopiedInAndOtherRecordsRefused) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const std::string outside = korvtest::TestDir() + "/brought.txt";
  Write(outside, "from the file manager");
  CPIMDropData files;
  files.m_dwFlags = PIMDROP_FILES;
  files.m_aDropFiles = {outside};
  v->OnDropOperation(files);
  QApplication::processEvents();
  EXPECT_EQ(Slurp(Docs() + "/brought.txt"), "from the file manager");
  EXPECT_TRUE(fs::exists(outside));  // copied, never moved
  EXPECT_EQ(Shown(v).size(), 4u);
  EXPECT_EQ(Folder(FUKURO_DOCUMENT).size(), 4u);

  // A memo of another database: 789, nothing added.
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::string name = "elsewhere";
  int32_t otherDb = 0;
  ASSERT_EQ(other.Create(name, &otherDb), KIT_OK);
  int32_t memo = 0;
  {
    CFukuroScope lock(other, otherDb, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(other.SetTipFlag(TIPFLAG_MEMO));
    ASSERT_TRUE(other.SetMemo("m"));
    ASSERT_EQ(other.PutTip(otherDb, FUKURO_MEMO, &memo), KIT_OK);
  }
  m_boxes.clear();
  CPIMDropData records;
  records.m_dwFlags = PIMDROP_TIPS;
  records.m_lDBID = otherDb;
  records.m_aTipIDs = {memo};
  records.m_lCount = 1;
  v->OnDropOperation(records);
  QApplication::processEvents();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"789"}));
  EXPECT_EQ(Shown(v).size(), 4u);

  // Three files, the second named with a line break: the other two are
  // taken, and the box names the one that was not and why.
  m_boxes.clear();
  const std::string dir = korvtest::TestDir() + "/three";
  fs::create_directories(dir);
  for (const char* n : {"one.txt", "two\nlines.txt", "three.txt"}) Write(dir + "/" + n, n);
  files.m_aDropFiles = {dir + "/one.txt", dir + "/two\nlines.txt", dir + "/three.txt"};
  v->OnDropOperation(files);
  QApplication::processEvents();
  EXPECT_EQ(Shown(v).size(), 6u);
  EXPECT_EQ(Folder(FUKURO_DOCUMENT).size(), 6u);
  EXPECT_EQ(Slurp(Docs() + "/three.txt"), "three.txt");
  EXPECT_EQ(m_boxes, (std::vector<std::string>{
                         "次のファイルは書類にできませんでした。\n「two?lines.txt」: "
                         "ファイル名に改行などの使えない文字が含まれているか、名前が長すぎます。"}));
  // Records of this database are not dropped here at all.
  records.m_lDBID = m_db;
  EXPECT_EQ(v->OnDragOver(&records, 0, QPoint(), DROPEFFECT_COPY), static_cast<int32_t>(DROPEFFECT_NONE));
}

TEST_F(RivmelWindow, ADragOffersTheFilesForCopyAndLinkOnly) {
  fs::remove(Docs() + "/notes.txt");
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  uint32_t allowed = 0;
  std::vector<std::string> files;
  uint32_t flags = 0;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t effects) -> uint32_t {
    allowed = effects;
    files = data->Files();
    flags = data->Shared()->m_dwFlags;
    return DROPEFFECT_COPY;
  });
  Select(v, {m_jpg, m_txt});
  SendMessage(v, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(static_cast<QWidget*>(v->List())), 0);
  EXPECT_EQ(allowed, DROPEFFECT_COPY | DROPEFFECT_LINK);
  EXPECT_EQ(files, (std::vector<std::string>{Docs() + "/photo.jpg"}));  // the missing one is not offered
  EXPECT_EQ(flags, 38u);
  EXPECT_TRUE(fs::exists(Docs() + "/photo.jpg"));
}

// The print dialog's answer: a PDF file.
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
    printer.setPageSize(QPageSize(QPageSize::A4));
    return true;
  }
  void ShowWarning(const std::string&, unsigned) override {}

 private:
  std::string m_path;
};

TEST_F(RivmelWindow, PrintingAListAndTheContents) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const std::string pdf = korvtest::TestDir() + "/documents.pdf";
  {
    CPdfChoice choice(pdf);
    Select(v, {m_txt, m_jpg});
    v->OnCommand(DocCmd_PrintList);
  }
  EXPECT_GE(printtest::PdfPages(QString::fromStdString(pdf)), 1);

  // The contents go to lp as one argument; a fake lp on PATH writes what it got.
  const std::string bin = korvtest::TestDir() + "/bin";
  fs::create_directories(bin);
  const std::string got = korvtest::TestDir() + "/lp-args";
  Write(bin + "/lp", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + got + "'\n");
  fs::permissions(bin + "/lp", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  Select(v, {m_txt});
  v->OnCommand(DocCmd_PrintContents);
  EXPECT_EQ(Slurp(got), "--\n" + Docs() + "/notes.txt\n");
  // A refusing spooler is said in words.
  Write(bin + "/lp", "#!/bin/sh\necho 'no default destination' >&2\nexit 1\n");
  m_boxes.clear();
  v->OnCommand(DocCmd_PrintContents);
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "印刷できませんでした: no default destination");
}

TEST_F(RivmelWindow, OpeningAsksTheHostForTheDocumentByPath) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  Select(v, {m_jpg});
  v->OnCommand(DocCmd_Open);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_DocumentList);
  EXPECT_EQ(Cp932ToUtf8(m_log.documentPath), Docs() + "/photo.jpg");
}

TEST_F(RivmelWindow, TheNameColumnSortsByBytesAscendingFirst) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  SendMessage(v, static_cast<UINT>(MsgId[40]), 0, CDocFileListCtrl::kColName);
  EXPECT_EQ(Shown(v), (std::vector<std::string>{"fake.jpg", "notes.txt", "photo.jpg"}));
  SendMessage(v, static_cast<UINT>(MsgId[40]), 0, CDocFileListCtrl::kColName);
  EXPECT_EQ(Shown(v), (std::vector<std::string>{"photo.jpg", "notes.txt", "fake.jpg"}));
}

TEST_F(RivmelWindow, AShortcutShowsWithoutItsExtensionAndItsTargetsPicture) {
  const CPIMTime day(2023, 3, 4, 0, 0, 0);
  const std::string target = korvtest::TestDir() + "/trip.jpg";
  Write(target, Jpeg(20, 20));
  ASSERT_TRUE(WriteShellLinkFile(Docs() + "/Report.lnk", target));
  const int32_t link = PutDoc("Report.lnk", &day);
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const CDocRow* row = v->List()->RowOf(link);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->texts[1], "Report");
  EXPECT_EQ(row->texts[4], "2023/03/04");
  EXPECT_EQ(row->picturePath, target);
  v->OnCommand(DocCmd_FilterPictures);
  EXPECT_EQ(Sorted(Shown(v)), (std::vector<std::string>{"Report", "photo.jpg"}));
}

TEST_F(RivmelWindow, ADeletionElsewhereTakesOnlyItsRow) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  {
    CFukuroScope lock(other, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DOCUMENT, CSelectTips{static_cast<uint32_t>(m_fake)}), KIT_OK);
  }
  other.BeginAdviseData();
  ASSERT_TRUE(WaitFor([&] { return Shown(v).size() == 2; }));
  EXPECT_EQ(Sorted(Shown(v)), (std::vector<std::string>{"notes.txt", "photo.jpg"}));
}

}  // namespace
}  // namespace rivmeltest
