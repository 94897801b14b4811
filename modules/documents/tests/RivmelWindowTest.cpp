// The document list driven as a person would, through the host double, on
// a fixture folder, with what it shows and what reached the database and
// the folder checked from outside.
#include "BoxRequest.h"
#include "ClockScope.h"
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "DisplayDateDlg.h"
#include "DocFileListCtrl.h"
#include "HeldDatabase.h"
#include "HostIds.h"
#include "ModuleWindows.h"
#include "MsgId.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMPopCal.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "QuenbyApp.h"
#include "RecordFill.h"
#include "RivmelCommands.h"
#include "RivmelFrame.h"
#include "RivmelTestDb.h"
#include "RivmelView.h"
#include "ScannedPage.h"
#include "ShellLinkWriter.h"
#include "Sql.h"
#include "TestBytes.h"
#include "TestEnv.h"
#include "ThumbnailMaker.h"
#include "UserWay.h"
#include "VAVARaraze.h"
#include "WaitBoxRaises.h"
#include "WhenModal.h"
#include "WindowMessages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QHeaderView>
#include <QTimer>
#include <QTableView>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace rivmeltest {
namespace {

class RivmelWindow : public korvtest::ModuleWindows<RivmelDb> {
 protected:
  void SetUp() override {
    ModuleWindows::SetUp();
    m_txt = AddDoc("notes.txt", "plain words");
    const CPIMTime day(2024, 4, 30, 0, 0, 0);
    m_jpg = AddDoc("photo.jpg", Jpeg(40, 30), &day);
    m_fake = AddDoc("fake.jpg", "these are not picture bytes", &day);
  }
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    ModuleWindows::TearDown();
  }
  CRivmelView* Open() {
    CRivmelView* v = OpenWindow(NewRivmelFrame, RivmelViewOf);
    QApplication::processEvents();
    return v;
  }
  // The file names the list shows, in list order.
  static std::vector<std::string> Shown(CRivmelView* v) {
    std::vector<std::string> out;
    for (int row = 0; row < v->List()->GetItemCount(); ++row)
      out.push_back(Cp932ToUtf8(v->List()->GetData(row)->m_texts[CDocFileListCtrl::kColName]));
    return out;
  }
  // A file brought from the file manager, written outside the document
  // folder, and dropped on the list.
  static std::string BroughtFile() {
    const std::string outside = korvtest::TestDir() + "/brought.txt";
    Write(outside, "from the file manager");
    return outside;
  }
  static void DropFiles(CRivmelView* v, const std::vector<std::string>& paths) {
    CPIMDropData files;
    files.m_dwFlags = PIMDROP_FILES;
    files.m_aDropFiles = paths;
    v->OnDropOperation(files);
    QApplication::processEvents();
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
};

TEST_F(RivmelWindow, AtTheOpeningWidthBothDatesShowWhole) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  auto* view = static_cast<QTableView*>(v->List()->GetView());
  for (int column : {CDocFileListCtrl::kColUpdate, CDocFileListCtrl::kColDisplay}) {
    EXPECT_GE(view->columnWidth(column), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column)) << column;
    EXPECT_GE(view->columnWidth(column), view->horizontalHeader()->sectionSizeHint(column)) << column;
  }
}

// The square a user made with `convert -size 100x100 xc:orange 花.png` is
// stored as a palette of orange and white, one bit a pixel: its thumbnail
// is orange at every size.
TEST_F(RivmelWindow, APalettePictureShowsItsColourInTheThumbnails) {
  const std::string bytes = testbytes::ReadBytes(std::string(KORV_PICTURE_FIXTURES) + "/orange-1bit.png");
  ASSERT_FALSE(bytes.empty());
  const CPIMTime day(2024, 4, 30, 0, 0, 0);
  const int32_t flower = AddDoc("花.png", bytes, &day);
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), DocCmd_FilterPictures, &why)) << why.toStdString();
  for (const UINT mode : {DocCmd_ModeSmall, DocCmd_ModeMedium, DocCmd_ModeLarge}) {
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), mode, &why)) << why.toStdString();
    const int size = v->List()->IconSize();
    const QRect cell = v->List()->GetItemRect(v->List()->FindItem(flower));
    v->List()->grab();  // the paint asks for the thumbnail
    CThumbnailMaker::Settle();
    const QImage painted = v->List()->grab().toImage();
    // The picture is square: it fills the icon's place at the top of its cell.
    const QPoint middle(cell.x() + cell.width() / 2, cell.y() + 2 + size / 2);
    EXPECT_EQ(QColor(painted.pixel(middle)), QColor(255, 165, 0)) << size << ": #" << std::hex << painted.pixel(middle);
  }
}

// A scanned page (5,600 x 5,600 pixels in a 4 KB PNG) takes seconds to
// decode whole: the list paints its icon at once and its thumbnail once made
// off the window's thread; a window closed meanwhile is told nothing.
TEST_F(RivmelWindow, AScannedPageShowsItsIconUntilItsThumbnailIsReady) {
  const QByteArray page = opelixtest::ScannedPagePng(0xFFFFA500);
  const CPIMTime day(2024, 4, 30, 0, 0, 0);
  const int32_t scan = AddDoc("scan.png", std::string(page.constData(), static_cast<size_t>(page.size())), &day);
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), DocCmd_FilterPictures, &why)) << why.toStdString();
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), DocCmd_ModeLarge, &why)) << why.toStdString();
  const QRect cell = v->List()->GetItemRect(v->List()->FindItem(scan));
  const QPoint middle(cell.x() + cell.width() / 2, cell.y() + 2 + 48);
  const QColor orange(255, 165, 0);
  EXPECT_NE(QColor(v->List()->grab().toImage().pixel(middle)), orange);  // its icon
  EXPECT_FALSE(v->List()->Cache().HasImage(scan, 96));
  CThumbnailMaker::Settle();
  EXPECT_TRUE(v->List()->Cache().HasImage(scan, 96));
  EXPECT_EQ(QColor(v->List()->grab().toImage().pixel(middle)), orange);

  // At another size, closed while its thumbnail is being made.
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), DocCmd_ModeMedium, &why)) << why.toStdString();
  v->List()->grab();
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), DocCmd_Close, &why)) << why.toStdString();
  QApplication::processEvents();
  CThumbnailMaker::Settle();
  QApplication::processEvents();
}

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

// A database copied without its document folder: every document's file is
// gone. Ctrl+A and 開く on more than a screenful ask first (はい), open
// nothing, and say so once as the opening ends: how many, the first ten
// names, how many more. A box came for each document before, each over the
// opening's own box and its 中止. A few say so once too, without a question.
TEST_F(RivmelWindow, DocumentsWhoseFilesAreGoneAreToldInOneBoxAsTheOpeningEnds) {
  for (int i = 0; i < 25; ++i) AddDoc("doc" + std::to_string(100 + i) + ".txt", "x");
  for (const auto& file : fs::directory_iterator(Docs())) fs::remove(file.path());
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  auto* frame = static_cast<CCommandFrame*>(v->window());
  ASSERT_EQ(v->List()->GetItemCount(), 28);
  const struct {
    const char* what;
    std::function<void()> select;
    std::vector<std::string> boxes;
  } cases[] = {
      {"all 28, asked first",
       [&] {
         QString why;
         EXPECT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_A), &why)) << why.toStdString();
       },
       {"28個のウィンドウを開きます。\nよろしいですか？", ""}},
      {"three, unasked", [&] { Select(v, {m_txt, m_jpg, m_fake}); }, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.select();
    m_boxes.clear();
    QString why;
    const userway::CWaitBoxRaises raises;
    EXPECT_TRUE(userway::ChooseMenuCommand(frame, DocCmd_Open, &why)) << why.toStdString();
    EXPECT_TRUE(m_log.opened.empty());
    // No window came up for the box to stand over: it was never raised
    // (it asked the window manager to raise and activate it every turn).
    EXPECT_EQ(raises.Count(), 0);
    ASSERT_EQ(m_boxes.size(), c.boxes.size());
    for (size_t i = 0; i + 1 < c.boxes.size(); ++i) EXPECT_EQ(m_boxes[i], c.boxes[i]);
    const std::string told = m_boxes.back();
    const size_t count = v->List()->GetSelectedRows().size();
    EXPECT_EQ(told.rfind("次の " + std::to_string(count) + " 件は開けませんでした。\nファイルが見つかりません: ", 0), 0u)
        << told;
    const size_t lines = static_cast<size_t>(std::count(told.begin(), told.end(), '\n'));
    if (count > 10) {
      EXPECT_EQ(lines, 11u) << told;
      EXPECT_NE(told.find("\nほか " + std::to_string(count - 10) + " 件"), std::string::npos) << told;
    } else {
      EXPECT_EQ(lines, count) << told;
      EXPECT_NE(told.find("ファイルが見つかりません: notes.txt"), std::string::npos) << told;
    }
  }

  // The list print of documents whose files are gone prints nothing, and says why.
  const std::string pdf = korvtest::TestDir() + "/gone.pdf";
  printtest::CPdfChoice choice(pdf);
  Select(v, {m_txt, m_jpg});
  m_boxes.clear();
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(frame, DocCmd_PrintList, &why)) << why.toStdString();
  EXPECT_EQ(m_boxes, std::vector<std::string>{"選択した書類はどれもファイルが見つからないため、印刷できません。"});
  EXPECT_FALSE(fs::exists(pdf));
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
  // Today is one day, whenever the test runs: 2027-02-03 10:00 JST.
  korvtest::CClockScope clock("JST-9", 1801616400);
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
  // No day chosen in the suite: today is the clock's.
  ASSERT_EQ(GetPartsApp()->GetCurrentDate(nullptr), 0);
  const std::string expected = "2027/02/03";
  EXPECT_EQ(DisplayOf(m_jpg), expected);
  EXPECT_EQ(DisplayOf(second), expected);
  EXPECT_EQ(v->List()->RowOf(second)->texts[4], expected);
}

// The rows a new display date was written for are shown again by one pass
// over the list's items: the work doubles as the rows double. Each row was
// sought through every item (a whole folder's selection: rows x items).
TEST_F(RivmelWindow, RowsWrittenAgainAreFoundByOnePassOverTheItems) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  CDocFileListCtrl* list = v->List();
  for (const int n : {2000, 4000}) {
    list->ClearAll(false);
    std::vector<CDocRow> rows;
    for (int i = 0; i < n; ++i) {
      CDocRow row;
      row.id = 100000 + i;
      row.fileName = "doc" + std::to_string(i) + ".txt";
      row.texts = {"", row.fileName, "txt", "2024/01/01", "2024/01/01"};
      row.missing = true;
      list->AddData(row);
      row.texts[4] = "2027/02/03";
      rows.push_back(row);
    }
    size_t looked = 0;
    list->UpdateItems(rows, &looked);
    EXPECT_LE(looked, static_cast<size_t>(2 * n)) << n;
    for (int item : {0, n / 2, n - 1}) EXPECT_EQ(list->GetData(item)->m_texts[CDocFileListCtrl::kColDisplay], "2027/02/03");
  }
}

// Two documents of another database dropped on the list, the storage
// failing at each statement of the drop in turn: both copies land, with
// their files, and are shown, or the failure is said and neither record
// nor file is left, the list as it was.
TEST_F(RivmelWindow, DocumentsDroppedFromAnotherDatabaseLandTogetherOrLeaveNoCopy) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const size_t shown = Shown(v).size();
  const std::vector<uint32_t> stored = Folder(FUKURO_DOCUMENT);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::string name = "elsewhere";
  int32_t otherDb = 0;
  ASSERT_EQ(other.Create(name, &otherDb), KIT_OK);
  std::string theirs;
  ASSERT_TRUE(other.GetDBLocation(otherDb, 2, theirs));
  fs::create_directories(Cp932ToUtf8(theirs));
  std::vector<int32_t> docs;
  for (const char* file : {"first.txt", "second.txt"}) {
    Write(Cp932ToUtf8(theirs) + "/" + file, file);
    CFukuroScope lock(other, otherDb, FUKURO_DOCUMENT, CFukuroScope::kLock);
    other.SetTipID(0);
    ASSERT_TRUE(other.SetTipFlag(TIPFLAG_DOCUMENT));
    ASSERT_TRUE(other.SetFilename(file));
    int32_t id = 0;
    ASSERT_EQ(other.PutTip(otherDb, FUKURO_DOCUMENT, &id), KIT_OK);
    docs.push_back(id);
  }
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(Docs())) names.push_back(f.path().filename().string());
    return Sorted(names);
  };
  const std::vector<std::string> before = files();
  bool failed = false;
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 1000) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    m_boxes.clear();
    std::string told;
    m_answer = [&](const CBoxRequest& r) { told += Cp932ToUtf8(r.text) + "|"; return r.defaultButton; };
    CPIMDropData records;
    records.m_dwFlags = PIMDROP_TIPS;
    records.m_lDBID = otherDb;
    records.m_aTipIDs = docs;
    records.m_lCount = 2;
    v->OnDropOperation(records);
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    QApplication::processEvents();
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    const bool storedWhole = Folder(FUKURO_DOCUMENT).size() == stored.size() + 2;
    if (!storedWhole) {
      failed = true;
      EXPECT_FALSE(m_boxes.empty()) << "nothing stored, nothing said";
      EXPECT_EQ(Folder(FUKURO_DOCUMENT), stored) << "said failed, a copy left: " << told;
      EXPECT_EQ(files(), before) << "said failed, a copied file left";
      EXPECT_EQ(Shown(v).size(), shown);
      continue;
    }
    EXPECT_EQ(files().size(), before.size() + 2);
    if (m_boxes.empty()) {
      EXPECT_EQ(Shown(v).size(), shown + 2);
    } else {
      // The copies landed; the list's read of them failed, and says so.
      EXPECT_EQ(told.rfind("データの読み込みに失敗しました。", 0), 0u) << told;
      EXPECT_NE(told.find("発生箇所 2104"), std::string::npos) << told;
    }
    if (ran < n) break;
    // Taken whole with the fault met elsewhere: taken out again for the next case.
    CSelectTips copies;
    for (const uint32_t id : Folder(FUKURO_DOCUMENT))
      if (std::find(stored.begin(), stored.end(), id) == stored.end()) copies.Add(id);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_DOCUMENT, copies), KIT_OK);
    for (const char* file : {"first.txt", "second.txt"}) fs::remove(Docs() + "/" + file);
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), DocCmd_Refresh));
    ASSERT_TRUE(WaitFor([&] { return Shown(v).size() == shown; }));
  }
  EXPECT_TRUE(failed);
}

TEST_F(RivmelWindow, DroppedFilesAreCopiedInAndOtherRecordsRefused) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const std::string outside = BroughtFile();
  DropFiles(v, {outside});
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
  DropFiles(v, {dir + "/one.txt", dir + "/two\nlines.txt", dir + "/three.txt"});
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

// Files dropped while another program's batch holds the database: the box
// says that they could not be saved because another program uses the
// database (it said that reading the data failed), and nothing is copied
// in or added; once that program lets go, the same drop is stored.
TEST_F(RivmelWindow, FilesDroppedWhileAnotherProgramHoldsTheDatabaseSaySoAndAreStoredLater) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const std::string outside = BroughtFile();
  const size_t before = Folder(FUKURO_DOCUMENT).size();
  m_boxes.clear();
  {
    korvtest::CHeldDatabase other(m_db, FUKURO_MEMO);
    ASSERT_TRUE(other.Holding());
    DropFiles(v, {outside});
    EXPECT_EQ(m_boxes, (std::vector<std::string>{std::to_string(kBoxSaveBusy)}));
    EXPECT_FALSE(fs::exists(Docs() + "/brought.txt"));
    EXPECT_EQ(Shown(v).size(), before);
    ASSERT_TRUE(other.LetGo());
  }
  EXPECT_EQ(Folder(FUKURO_DOCUMENT).size(), before);
  m_boxes.clear();
  DropFiles(v, {outside});
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(Slurp(Docs() + "/brought.txt"), "from the file manager");
  EXPECT_EQ(Folder(FUKURO_DOCUMENT).size(), before + 1);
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
using printtest::CPdfChoice;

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
  auto* frame = static_cast<CCommandFrame*>(v->window());
  Select(v, {m_txt});
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(frame, DocCmd_PrintContents, &why)) << why.toStdString();
  EXPECT_EQ(Slurp(got), "--\n" + Docs() + "/notes.txt\n");
  // A refusing spooler is said in Japanese, with lp's own words after.
  Write(bin + "/lp", "#!/bin/sh\necho 'no default destination' >&2\nexit 1\n");
  m_boxes.clear();
  EXPECT_TRUE(userway::ChooseMenuCommand(frame, DocCmd_PrintContents, &why)) << why.toStdString();
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "印刷できませんでした。プリンタが設定されていないか、印刷が断られました。\n（lp: no default destination）");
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

// A selection's delete, chosen from the menu, where another program
// deleted one of the documents since the list read it: the rest is deleted
// with its file, every row of the selection leaves, and the box says how
// many were gone already (the whole delete was refused before, unsaid).
TEST_F(RivmelWindow, ADeleteOfASelectionSaysWhatAnotherProgramDeletedAlready) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_DOCUMENT, CSelectTips{static_cast<uint32_t>(m_fake)}), KIT_OK);
  Select(v, {m_fake, m_txt});
  m_answer = [](const CBoxRequest& r) { return r.type & MB_YESNO ? IDYES : r.defaultButton; };
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), DocCmd_DeleteSelection, &why)) << why.toStdString();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"821", "選んだ書類のうち 1 件は、ほかのウィンドウまたはプログラムで削除されていました。"}));
  EXPECT_EQ(NameOf(m_txt), "<none>");
  EXPECT_FALSE(fs::exists(Docs() + "/notes.txt"));
  EXPECT_EQ(Sorted(Shown(v)), (std::vector<std::string>{"photo.jpg"}));
  EXPECT_EQ(Folder(FUKURO_DOCUMENT).size(), 1u);
}

// Another program deleted a document this list still shows: 開く says so,
// asks the host for nothing, and the row leaves as after a delete made here.
TEST_F(RivmelWindow, OpeningADocumentAnotherProgramDeletedSaysSoAndTakesItsRow) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_DOCUMENT, CSelectTips{static_cast<uint32_t>(m_fake)}), KIT_OK);
  ASSERT_EQ(Shown(v).size(), 3u);
  Select(v, {m_fake});
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), DocCmd_Open, &why)) << why.toStdString();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"785"}));
  EXPECT_TRUE(m_log.opened.empty());
  ASSERT_TRUE(WaitFor([&] { return Shown(v).size() == 2; }));
  EXPECT_EQ(Sorted(Shown(v)), (std::vector<std::string>{"notes.txt", "photo.jpg"}));
  EXPECT_EQ(Folder(FUKURO_DOCUMENT).size(), 2u);
}

// Runs act on the next modal window once it shows (a command chosen from
// the menu opens it only after the menu has closed).
void WhenModal(std::function<void(QWidget*)> act) {
  // It gives up after a while, so that a poll whose window never came (a
  // failed test) does not act on another test's windows.
  auto poll = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> self = poll;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  *poll = [act, self, deadline] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      act(w);
    } else if (auto again = self.lock(); again && std::chrono::steady_clock::now() < deadline) {
      QTimer::singleShot(5, [again] { (*again)(); });
    }
  };
  QTimer::singleShot(0, [poll] { (*poll)(); });
}

// A file manager's window, as far as a drag goes: a press and a move offer
// its files as another program does, the file list alone.
class CFileManager : public QWidget {
 public:
  CFileManager(std::string folder, std::vector<std::string> names)
      : m_folder(std::move(folder)), m_names(std::move(names)) {
    resize(160, 120);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { m_at = e->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton) || m_dragged) return;
    if ((e->position().toPoint() - m_at).manhattanLength() < QApplication::startDragDistance()) return;
    m_dragged = true;
    auto* data = new CPIMDataObject;
    data->FilesToIDataObject(this, m_folder, m_names);
    CPIMDropSource source;
    DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, nullptr, this);
  }

 private:
  std::string m_folder;
  std::vector<std::string> m_names;
  QPoint m_at;
  bool m_dragged = false;
};

// Pictures dropped from a file manager take the display date a JPEG takes,
// whatever picture format they are, so the date views show them.
TEST_F(RivmelWindow, EveryPictureDroppedInGetsTheDisplayDateOfAJpeg) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const std::string outside = korvtest::TestDir() + "/camera";
  fs::create_directories(outside);
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(outside + "/shot.png")));
  Write(outside + "/snap.jpg", Jpeg(20, 10));
  // Qt writes no GIF: a one-pixel one by hand.
  Write(outside + "/anim.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00"
                                           "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                           35));
  Write(outside + "/memo.txt", "words");
  CFileManager files(outside, {"snap.jpg", "shot.png", "anim.gif", "memo.txt"});
  files.move(v->window()->frameGeometry().topRight() + QPoint(20, 0));
  files.show();
  QApplication::processEvents();
  QWidget* viewport = v->List()->GetView()->viewport();
  QString why;
  ASSERT_TRUE(userway::Drag(&files, QPoint(30, 30), viewport, QPoint(viewport->width() / 2, viewport->height() - 10),
                            Qt::LeftButton, {}, &why))
      << why.toStdString();
  ASSERT_TRUE(WaitFor([&] { return Folder(FUKURO_DOCUMENT).size() == 7u; }));
  std::map<std::string, std::string> shown;  // name -> the display date the list shows
  std::map<std::string, std::string> stored;  // name -> the display date stored
  for (const uint32_t id : Folder(FUKURO_DOCUMENT)) {
    const std::string name = NameOf(static_cast<int32_t>(id));
    stored[name] = DisplayOf(static_cast<int32_t>(id));
    if (const CDocRow* row = v->List()->RowOf(static_cast<int32_t>(id))) shown[name] = row->texts[4];
  }
  ASSERT_FALSE(stored["snap.jpg"].empty());
  for (const char* picture : {"shot.png", "anim.gif"}) {
    EXPECT_EQ(stored[picture], stored["snap.jpg"]) << picture;
    EXPECT_EQ(shown[picture], stored["snap.jpg"]) << picture;
  }
  EXPECT_EQ(stored["memo.txt"], "");
  EXPECT_EQ(Slurp(Docs() + "/shot.png"), Slurp(outside + "/shot.png"));
}

// The documents stand in one order whatever read them: the opening, a
// drop from a file manager, F5 and the next opening all show the names
// descending until a column is clicked.
TEST_F(RivmelWindow, TheDocumentsKeepOneOrderOverADropARefreshAndTheNextOpening) {
  const std::vector<std::string> opened{"photo.jpg", "notes.txt", "fake.jpg"};
  const std::vector<std::string> all{"photo.jpg", "notes.txt", "memo.txt", "fake.jpg", "apple.txt"};
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Shown(v), opened);

  const std::string outside = korvtest::TestDir() + "/desk";
  fs::create_directories(outside);
  Write(outside + "/memo.txt", "words");
  Write(outside + "/apple.txt", "more words");
  CFileManager files(outside, {"memo.txt", "apple.txt"});
  files.move(v->window()->frameGeometry().topRight() + QPoint(20, 0));
  files.show();
  QApplication::processEvents();
  QWidget* viewport = v->List()->GetView()->viewport();
  QString why;
  ASSERT_TRUE(userway::Drag(&files, QPoint(30, 30), viewport, QPoint(viewport->width() / 2, viewport->height() - 10),
                            Qt::LeftButton, {}, &why))
      << why.toStdString();
  ASSERT_TRUE(WaitFor([&] { return Folder(FUKURO_DOCUMENT).size() == 5u && Shown(v).size() == 5u; }));
  QApplication::processEvents();  // the drop's own notice reads the folder again
  EXPECT_EQ(Shown(v), all);

  ASSERT_TRUE(userway::PressKeys(v->window(), QKeySequence(Qt::Key_F5), &why)) << why.toStdString();
  EXPECT_EQ(Shown(v), all);

  v->window()->close();
  QApplication::processEvents();
  CRivmelView* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Shown(again), all);
}

// Every command of the menus once, as a person chooses it.
TEST_F(RivmelWindow, EveryMenuCommandWorksFromTheMenu) {
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const QPointer<CCommandFrame> frame = static_cast<CCommandFrame*>(v->window());
  const DBSelectFunction oldSelect = SetDBSelectFunction([second](CDBSelectModel& model) {
    model.Load();
    for (size_t row = 0; row < model.Rows().size(); ++row)
      if (model.Rows()[row].id == uint32_t(second)) return model.Choose(static_cast<int>(row));
    return false;
  });
  QString wizard;
  auto closeWizard = [&wizard] {
    wizard.clear();
    WhenModal([&wizard](QWidget* w) {
      wizard = w->windowTitle();
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
  };
  const std::string pdf = korvtest::TestDir() + "/menu.pdf";
  std::unique_ptr<CPdfChoice> printer;
  auto choosePdf = [&] {
    fs::remove(pdf);
    printer = std::make_unique<CPdfChoice>(pdf);
  };
  auto printed = [&] {
    printer.reset();
    return printtest::PdfPages(QString::fromStdString(pdf)) >= 1;
  };
  // A spooler on PATH that writes down what it was given.
  const std::string bin = korvtest::TestDir() + "/bin";
  fs::create_directories(bin);
  const std::string lpArgs = korvtest::TestDir() + "/lp-args";
  Write(bin + "/lp", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + lpArgs + "'\n");
  fs::permissions(bin + "/lp", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  // The board record's links, read from another database object.
  auto OnBoard = [this](int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips board;
    other.GetTipList(m_db, FUKURO_BOARD, board);
    for (const uint32_t note : board) {
      CSelectTips links;
      if (other.GetTip(m_db, FUKURO_BOARD, static_cast<int32_t>(note)) == KIT_OK && other.GetLinkData(links) &&
          std::find(links.begin(), links.end(), static_cast<uint32_t>(id)) != links.end())
        return true;
    }
    return false;
  };
  auto sentSince = [this](size_t since) {
    return std::find(m_log.methods.begin() + static_cast<long>(since), m_log.methods.end(),
                     HostMethod_SendToOrganizer) != m_log.methods.end();
  };
  size_t methods = 0;
  const int32_t later = AddDoc("later.txt", "added meanwhile");
  auto shows = [v](const std::string& name) {
    const std::vector<std::string> names = Shown(v);
    return std::count(names.begin(), names.end(), name) == 1;
  };
  const CPIMTime newDay(2025, 2, 3, 0, 0, 0);
  const std::vector<userway::CCommandCase> cases = {
      {DocCmd_OtherDatabase, "opens the document list of the database chosen", {},
       [&] {
         return !m_log.opened.empty() && m_log.opened.back().db == second &&
                m_log.opened.back().kind == WindowKind_DocumentList;
       }},
      {DocCmd_Open, "opens the selected document", [&] { Select(v, {m_jpg}); },
       [&] { return Cp932ToUtf8(m_log.documentPath) == Docs() + "/photo.jpg"; }},
      {DocCmd_SelectAll, "selects every document", {},
       [&] { return v->List()->GetSelectedRows().size() == static_cast<size_t>(v->List()->GetItemCount()); }},
      {DocCmd_Refresh, "reads the folder again, taking in a file put there meanwhile",
       [&] { Write(Docs() + "/found.txt", "put there by hand"); },
       [&] { return shows("later.txt") && shows("found.txt"); }},
      {DocCmd_Import, "imports", closeWizard, [&] { return wizard.startsWith(QStringLiteral("Korvastel ｲﾝﾎﾟｰﾄ")); }},
      {DocCmd_ExportSelection, "exports the selection",
       [&] {
         Select(v, {m_txt});
         closeWizard();
       },
       [&] { return wizard.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {DocCmd_ExportAll, "exports every document", closeWizard,
       [&] { return wizard.startsWith(QStringLiteral("Korvastel ｴｸｽﾎﾟｰﾄ")); }},
      {DocCmd_Board, "puts the selection on the board", [&] { Select(v, {m_txt}); }, [&] { return OnBoard(m_txt); }},
      {DocCmd_DisplayDate, "changes the display date",
       [&] {
         Select(v, {m_jpg});
         WhenModal([newDay](QWidget* w) {
           auto* dialog = dynamic_cast<CDisplayDateDlg*>(w);
           ASSERT_NE(dialog, nullptr);
           dialog->Calendar()->SetDate(newDay);
           dialog->accept();
         });
       },
       [&] { return DisplayOf(m_jpg) == "2025/02/03"; }},
      {DocCmd_PrintScreen, "prints the window", choosePdf, printed},
      {DocCmd_PrintList, "prints the selection as a list",
       [&] {
         Select(v, {m_txt, m_jpg});
         choosePdf();
       },
       printed},
      {DocCmd_PrintContents, "hands the selected file to the spooler", [&] { Select(v, {m_txt}); },
       [&] { return Slurp(lpArgs) == "--\n" + Docs() + "/notes.txt\n"; }},
      {DocCmd_Search, "opens a search window for documents", {},
       [&] {
         return !m_log.opened.empty() && m_log.opened.back().kind == WindowKind_Search &&
                m_log.props[HostProp_SearchKinds] == 32;
       }},
      {DocCmd_SendSelection, "sends the selection",
       [&] {
         GetPartsApp()->WriteProfileInt("CommProp", "Target", 3);
         Select(v, {m_jpg});
         methods = m_log.methods.size();
       },
       [&] { return sentSince(methods); }},
      {DocCmd_SendAll, "sends every document", [&] { methods = m_log.methods.size(); },
       [&] { return sentSince(methods); }},
      {DocCmd_FilterPictures, "shows the pictures alone", {},
       [&] { return Shown(v) == std::vector<std::string>{"photo.jpg"}; }},  // fake.jpg holds no picture
      {DocCmd_FilterAll, "shows every document again", {},
       [&] { return Shown(v).size() == Folder(FUKURO_DOCUMENT).size(); }},
      {DocCmd_ModeLarge, "shows large thumbnails", {}, [&] { return v->Settings().CurrentMode() == kDocModeIcon96; }},
      {DocCmd_ModeMedium, "shows medium thumbnails", {},
       [&] { return v->Settings().CurrentMode() == kDocModeIcon64; }},
      {DocCmd_ModeSmall, "shows small thumbnails", {}, [&] { return v->Settings().CurrentMode() == kDocModeIcon32; }},
      {DocCmd_ModeReport, "shows the report", {}, [&] { return v->Settings().CurrentMode() == kDocModeReport; }},
      {DocCmd_Rename, "edits the selected document's name",
       [&] { Select(v, {later}); },
       [&] {
         QApplication::processEvents();
         auto* editor = v->List()->GetView()->findChild<QLineEdit*>();
         if (!editor || !editor->isVisible()) return false;
         editor->setText(QStringLiteral("renamed.txt"));
         QString why;
         EXPECT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Return), &why)) << why.toStdString();
         QApplication::processEvents();
         return NameOf(later) == "renamed.txt" && Slurp(Docs() + "/renamed.txt") == "added meanwhile";
       }},
      {DocCmd_DeleteSelection, "deletes the selected document", [&] { Select(v, {later}); },
       [&] { return NameOf(later) == "<none>" && !shows("renamed.txt"); }},
      {DocCmd_DeleteAll, "deletes every document", {}, [&] { return Folder(FUKURO_DOCUMENT).empty(); }},
      {DocCmd_Close, "closes the window", {},
       [&] { return (frame.isNull() || !frame->isVisible()) && m_log.closed == 1; }},
  };
  // No infrared line and no help viewer here: those stay greyed.
  for (const UINT id : {DocCmd_InfraredSelection, DocCmd_InfraredAll, DocCmd_Help}) {
    bool enabled = true, checked = false;
    ASSERT_TRUE(userway::MenuItemState(frame, id, &enabled, &checked)) << id;
    EXPECT_FALSE(enabled) << id;
  }
  userway::ExpectCommandsWork(frame, cases);
  SetDBSelectFunction(oldSelect);
  setenv("PATH", oldPath.c_str(), 1);
  GetPartsApp()->WriteProfileInt("CommProp", "Target", 0);
}

// Many documents selected and deleted with the key go from the list at once:
// the rows leave in one pass (a reset or a few runs), not one removal each.
TEST_F(RivmelWindow, ManySelectedDocumentsLeaveTheListInOnePass) {
  constexpr int kMany = 400;
  std::vector<int32_t> ids;
  for (int i = 0; i < kMany; ++i) ids.push_back(AddDoc("many" + std::to_string(1000 + i) + ".txt", "words"));
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const QPointer<CCommandFrame> frame = static_cast<CCommandFrame*>(v->window());
  ASSERT_EQ(v->List()->GetItemCount(), kMany + 3);
  // Every other new document, in as many runs of rows as it can be.
  CSelectTips chosen;
  std::set<std::string> staying;
  for (int row = 0; row < v->List()->GetItemCount(); ++row) {
    const std::string name = Cp932ToUtf8(v->List()->GetData(row)->m_texts[CDocFileListCtrl::kColName]);
    if (name.rfind("many", 0) == 0 && row % 2 == 0)
      chosen.Add(static_cast<uint32_t>(v->List()->GetTipID(row)));
    else
      staying.insert(name);
  }
  v->List()->SetSelectItems(&chosen);
  ASSERT_EQ(v->List()->GetSelectedRows().size(), static_cast<size_t>(chosen.GetSize()));
  int removals = 0;
  QObject counting;  // ends the count with the test: the window goes later
  QAbstractItemModel* model = v->List()->GetView()->model();
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, &counting, [&] { ++removals; });
  QObject::connect(model, &QAbstractItemModel::modelReset, &counting, [&] { ++removals; });
  // The real box asks; the person presses its はい button.
  QString boxText, why;
  bool pressed = false;
  const BoxAnswerer answerer = SetBoxAnswerer(nullptr);
  korvtest::WhenModal<QMessageBox>([&](QMessageBox* box) {
    boxText = box->text();
    for (QAbstractButton* b : box->buttons())
      if (!pressed && b->text().startsWith(QStringLiteral("はい"))) {
        QString clickWhy;
        pressed = userway::Click(b, b->rect().center(), Qt::LeftButton, {}, &clickWhy);
        EXPECT_TRUE(pressed) << clickWhy.toStdString();
      }
    if (!pressed) box->reject();
  });
  const bool typed = userway::PressKeys(frame, QKeySequence(Qt::Key_Delete), &why);
  SetBoxAnswerer(answerer);
  ASSERT_TRUE(typed) << why.toStdString();
  QApplication::processEvents();
  EXPECT_TRUE(pressed) << "no はい button was pressed";
  EXPECT_EQ(boxText.toStdString(), "選択されたデータを削除します。\nよろしいですか？");
  const std::vector<std::string> shown = Shown(v);
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), staying);
  EXPECT_EQ(shown.size(), staying.size());
  for (uint32_t id : chosen) EXPECT_EQ(NameOf(static_cast<int32_t>(id)), "<none>") << id;
  EXPECT_EQ(Folder(FUKURO_DOCUMENT).size(), staying.size());
  EXPECT_LE(removals, 33);
}

// Every key of the window, typed as a person types it into the list.
TEST_F(RivmelWindow, EveryKeyOfTheWindowWorks) {
  CRivmelView* v = Open();
  ASSERT_NE(v, nullptr);
  const QPointer<CCommandFrame> frame = static_cast<CCommandFrame*>(v->window());
  auto shows = [v](const std::string& name) {
    const std::vector<std::string> names = Shown(v);
    return std::count(names.begin(), names.end(), name) == 1;
  };
  const struct {
    const char* what;
    QKeySequence keys;
    std::function<void()> arrange;
    std::function<bool()> happened;
  } cases[] = {
      {"Ctrl+A selects every document", QKeySequence(Qt::CTRL | Qt::Key_A), [&] { Select(v, {m_txt}); },
       [&] { return v->List()->GetSelectedRows().size() == 3u; }},
      {"Return opens the selection", QKeySequence(Qt::Key_Return), [&] { Select(v, {m_jpg}); },
       [&] { return Cp932ToUtf8(m_log.documentPath) == Docs() + "/photo.jpg"; }},
      {"Enter of the keypad too", QKeySequence(Qt::Key_Enter),
       [&] {
         m_log.documentPath.clear();
         Select(v, {m_txt});
       },
       [&] { return Cp932ToUtf8(m_log.documentPath) == Docs() + "/notes.txt"; }},
      {"F5 reads the folder again", QKeySequence(Qt::Key_F5), [&] { Write(Docs() + "/found.txt", "by hand"); },
       [&] { return shows("found.txt"); }},
      {"Del deletes the selection", QKeySequence(Qt::Key_Delete), [&] { Select(v, {m_fake}); },
       [&] { return NameOf(m_fake) == "<none>" && !shows("fake.jpg"); }},
      {"Ctrl+W closes the window", QKeySequence(Qt::CTRL | Qt::Key_W), {},
       [&] { return (frame.isNull() || !frame->isVisible()) && m_log.closed == 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.arrange) c.arrange();
    QString why;
    EXPECT_TRUE(userway::PressKeys(frame, c.keys, &why)) << why.toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(c.happened());
  }
}

}  // namespace
}  // namespace rivmeltest
