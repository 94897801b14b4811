// The address list driven as a person would, through the host double, with
// what it shows and what reached the database checked from outside.
#include "AddressApp.h"
#include "BmpBytes.h"
#include "AddressAppInfo.h"
#include "AddressListCommands.h"
#include "AddressListCtrl.h"
#include "AddressListData.h"
#include "AddressListFixture.h"
#include "AddressListFrames.h"
#include "AddressListView.h"
#include "BoxRequest.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "CompanySelectDialog.h"
#include "DragTempFiles.h"
#include "EachPass.h"
#include "ModuleApp.h"
#include "PrintServices.h"
#include "PrintTestSupport.h"
#include "HomeScope.h"
#include "JpegBytes.h"
#include "PIMBalloon.h"
#include "TestEnv.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "ListWork.h"
#include "RecordFill.h"
#include "WholeSelection.h"
#include "ModuleTestHost.h"
#include "Sql.h"
#include "MsgId.h"
#include "PIMDataObject.h"
#include "PIMDropSource.h"
#include "PIMTabButton.h"
#include "PictureFixtures.h"
#include "JpegMeter.h"
#include "PictureWork.h"
#include "PostedDrain.h"
#include "SendToTargets.h"
#include "QuenbyApp.h"
#include "ThumbnailMaker.h"
#include "TipFlag.h"
#include "ULDAEngine.h"
#include "UserHands.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"
#include "WhenShown.h"
#include "WindowMessages.h"
#include "WizardSteps.h"
#include "ZipBatchDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QWizard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QMessageBox>
#include <QPrinter>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QListWidget>
#include <QTest>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using korvtest::WaitFor;


using addresstest::AddressListWindow;
using addresstest::Person;

TEST_F(AddressListWindow, OpensOnRowAWithTheDefaultColumnsAndMovesByTabsAndJumps) {
  Put({{"加藤", "かとう"}, {"阿部", "あべ"}, {"伊藤", "いとう"}, {"木村", "きむら"}, {"佐藤", "さとう"},
       {"ABC商会", "ＡＢＣ"}, {"#1", "#1"}, {"毛利", "もうり"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(FrameOf(v)->windowTitle(), QStringLiteral("アドレス帳 - addresses"));
  EXPECT_EQ(v->CurrentRow(), 1);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"阿部", "伊藤"}));
  EXPECT_EQ(Cp932ToUtf8(v->List()->GetTitle(3)), "(個)ＴＥＬ");
  EXPECT_EQ(v->List()->GetData(0)->m_texts[3], "03-1");  // 阿部 was written second
  EXPECT_EQ(v->Tab(0)->GetState(), 1);

  // The balloons of the tabs and buttons, hidden by a mode switch.
  SendMessage(v, static_cast<UINT>(MsgId[20]), 0, reinterpret_cast<LPARAM>(static_cast<QWidget*>(v->Tab(1))));
  auto* balloon = v->findChild<QLabel*>(QStringLiteral("balloon"));
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->isVisible());
  EXPECT_EQ(balloon->text(), QStringLiteral("か行表示"));
  SendMessage(v, static_cast<UINT>(MsgId[20]), 0,
              reinterpret_cast<LPARAM>(static_cast<QWidget*>(v->CompanyButton())));
  EXPECT_EQ(balloon->text(), QStringLiteral("(会）個人リスト表示"));
  ASSERT_TRUE(Run(v, AddrListCmd_PersonalList));
  EXPECT_FALSE(balloon->isVisible());

  // A click on tab か shows row か; the popup's き jumps to 木村.
  SendMessage(v, static_cast<UINT>(MsgId[17]), 1006, 0);
  EXPECT_EQ(v->CurrentRow(), 2);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"加藤", "木村"}));
  EXPECT_EQ(v->Tab(1)->GetState(), 1);
  EXPECT_EQ(v->Tab(0)->GetState(), 0);
  EXPECT_EQ(v->JumpToKana(40136), 1);
  EXPECT_EQ(v->List()->GetCurSel(), 1);
  // From row か, け of row か finds nothing after 木村: the cursor goes to the top.
  EXPECT_EQ(v->JumpToKana(40150), 0);
  EXPECT_EQ(v->List()->GetCurSel(), 0);
  // ま's jump loads row ま once.
  EXPECT_EQ(v->JumpToKana(40071), 1);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"毛利"}));
  SendMessage(v, static_cast<UINT>(MsgId[17]), 1030, 0);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"ABC商会"}));
  SendMessage(v, static_cast<UINT>(MsgId[17]), 1032, 0);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"#1"}));
  EXPECT_EQ(v->List()->GetCurSel(), 0);
  // The row is kept when the list closes.
  ASSERT_TRUE(Run(v, AddrListCmd_Close));
  QApplication::processEvents();
  EXPECT_EQ(Setting("NameMcro"), "12");
  CAddressListView* again = OpenList();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Names(again), (std::vector<std::string>{"#1"}));
}

// Two named categories, 3 友人 and 7 仕事 (the box lists them after すべて).
void NameTwoCategories(int32_t db) {
  CULDAObj o;
  ASSERT_TRUE(o.Init(nullptr));
  CAddressAppInfo info(&o, db, GetPartsApp());
  info.LoadCategories();
  for (auto& name : info.Categories()) name.clear();
  info.Categories()[3] = Sj("友人");
  info.Categories()[7] = Sj("仕事");
  ASSERT_NE(info.SaveCategories(), 0);
}

TEST_F(AddressListWindow, TheCategoryFilterAndAChosenColumnAreKept) {
  ASSERT_NO_FATAL_FAILURE(NameTwoCategories(m_db));
  Put({{"阿部", "あべ", "", "", 7}, {"伊藤", "いとう", "", "", 3}, {"上田", "うえだ", "", "", 7}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  QComboBox* box = v->CategoryBox();
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(0), QStringLiteral("すべて"));
  EXPECT_EQ(box->itemText(2), QStringLiteral("仕事"));
  v->OnCategoryChange(2);
  EXPECT_EQ(v->CurrentCategory(), 7);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"阿部", "上田"}));
  v->OnCategoryChange(0);
  EXPECT_EQ(Names(v).size(), 3u);

  // Column 5 in the personal list becomes (個)備考: written at once as private4.
  v->SetColumnField(5, Sj("(個)備考"));
  EXPECT_EQ(Setting("private4"), "(個)備考");
  EXPECT_EQ(Cp932ToUtf8(v->List()->GetTitle(5)), "(個)備考");
}

TEST_F(AddressListWindow, TheCompanyListShowsTheDefaultCompanyAndItsMembers) {
  Put({{"阿部", "あべ", "山田商事", "やまだしょうじ"},
       {"伊藤", "いとう", "青木工業", "あおきこうぎょう"},
       {"上田", "うえだ", "青木工業", "あおきこうぎょう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Run(v, AddrListCmd_CompanyList));
  v->FinishReading();
  EXPECT_FALSE(v->IsPersonalMode());
  // The default company: the first with a kana reading, in stored order.
  EXPECT_EQ(v->CompanyEdit()->text(), QStringLiteral("山田商事"));
  EXPECT_EQ(Names(v), (std::vector<std::string>{"阿部"}));
  EXPECT_FALSE(v->CategoryBox()->isEnabled());
  EXPECT_TRUE(v->SelectCompanyButton()->isEnabled());
  EXPECT_EQ(v->CompanyEdit()->focusPolicy(), Qt::NoFocus);
  // Widths changed in the company list are its own.
  v->List()->SetSelWidth({18, 18, 120, 91, 92, 93, 94, 95});
  ASSERT_TRUE(Run(v, AddrListCmd_PersonalList));
  EXPECT_TRUE(v->IsPersonalMode());
  ASSERT_TRUE(Run(v, AddrListCmd_Close));
  QApplication::processEvents();
  EXPECT_EQ(Setting("CompanyName"), "山田商事");
  const auto width = [&](const char* key) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    int32_t value = 0;
    other.EstFileReadLong(m_db, "Address", key, -1, &value);
    return value;
  };
  EXPECT_EQ(width("bWidth1"), 120);
  EXPECT_EQ(width("bWidth6"), 95);
  EXPECT_EQ(width("pWidth1"), 90);

  // A kept company without members any more gives way to the default one.
  m_obj.EstFileWriteStr(m_db, "Address", "CompanyName", Sj("消えた会社"));
  m_obj.EstFileWriteStr(m_db, "Address", "CompanyYomi", Sj("きえたかいしゃ"));
  CAddressListView* again = OpenList();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(Run(again, AddrListCmd_CompanyList));
  again->FinishReading();
  EXPECT_EQ(again->CompanyEdit()->text(), QStringLiteral("山田商事"));
  EXPECT_EQ(Names(again), (std::vector<std::string>{"阿部"}));
}

TEST_F(AddressListWindow, AnotherCompanyChosenInTheDialogIsListed) {
  Put({{"阿部", "あべ", "山田商事", "やまだしょうじ"},
       {"伊藤", "いとう", "青木工業", "あおきこうぎょう"},
       {"上田", "うえだ", "青木工業", "あおきこうぎょう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  // The company choice belongs to the company list.
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(AddrListCmd_SelectCompany));
  ASSERT_TRUE(Run(v, AddrListCmd_CompanyList));
  v->FinishReading();
  ASSERT_EQ(v->CompanyEdit()->text(), QStringLiteral("山田商事"));
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<CCompanySelectDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Row あ lists 青木工業 first.
    dialog->List()->SetCurPos(0, 1);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  });
  QTest::mouseClick(v->SelectCompanyButton(), Qt::LeftButton);
  v->FinishReading();
  EXPECT_EQ(v->CompanyEdit()->text(), QStringLiteral("青木工業"));
  EXPECT_EQ(Names(v), (std::vector<std::string>{"伊藤", "上田"}));
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
}

TEST_F(AddressListWindow, SearchAndTheDialogsShownElsewhereGoThroughTheHost) {
  Put({{"阿部", "あべ"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Run(v, AddrListCmd_Search));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Search);
  EXPECT_EQ(m_log.props[HostProp_SearchKinds], 8);
  // The category editor: asked of the other address windows first, then
  // shown here; a cancel changes nothing.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  ASSERT_TRUE(Run(v, AddrListCmd_EditCategories));
  EXPECT_NE(std::find(m_log.methods.begin(), m_log.methods.end(), HostMethod_ActivateSubDialog), m_log.methods.end());
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Names(v), std::vector<std::string>{"阿部"});
}

TEST_F(AddressListWindow, ImportAndExportOpenTheWizardsInsideTheModalBracket) {
  Put({{"阿部", "あべ"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  const auto wizardTitleOf = [&](UINT command) {
    QString title;
    QTimer::singleShot(0, [&title] {
      if (auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget())) {
        title = wizard->windowTitle();
        wizard->reject();
      }
    });
    Run(v, command);
    return title;
  };
  const QString exportTitle = QString::fromUtf8("Korvastel ｴｸｽﾎﾟｰﾄ");
  EXPECT_TRUE(wizardTitleOf(AddrListCmd_ExportAll).startsWith(exportTitle));
  Select(v, {0});
  EXPECT_TRUE(wizardTitleOf(AddrListCmd_ExportSelection).startsWith(exportTitle));
  EXPECT_TRUE(wizardTitleOf(AddrListCmd_Import).startsWith(QString::fromUtf8("Korvastel ｲﾝﾎﾟｰﾄ")));
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1, 0, 1, 0, 1}));
  EXPECT_TRUE(m_boxes.empty());
}

// Two address kinds share one layout, yet a plain CSV file holds one record
// kind: the plain entry of the list's records is offered, and choosing it
// (次へ or a double click) gives the box and stays on the page; no file is
// written.
TEST_F(AddressListWindow, AddressesOfTwoKindsAreNotExportedAsPlainCsv) {
  korvtest::CHomeScope home;
  Put({{"阿部", "あべ"}});
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_ADDRESS, 1,
                                  [](CULDAObj& o, int) {
                                    return o.SetTipFlag(TIPFLAG_ADDRESS + 1) && o.SetName(Sj("伊藤")) &&
                                           o.SetNameYomi(Sj("いとう"));
                                  }),
            KIT_OK);
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(Names(v), (std::vector<std::string>{"阿部", "伊藤"}));
  const QString entry = QStringLiteral("ｱﾄﾞﾚｽ帳(ﾘｽﾄ)選択ﾃﾞｰﾀを CSV 形式に変換");
  const QString target = QString::fromStdString(korvtest::CHomeScope::Documents()) + QStringLiteral("/二種.csv");
  for (const bool doubleClick : {false, true}) {
    SCOPED_TRACE(doubleClick ? "double click" : "next");
    m_boxes.clear();
    ASSERT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(Qt::CTRL | Qt::Key_A)));
    wizardsteps::CWalk walk;
    int page = -1;
    korvtest::WhenModalShown<QWizard>([&](QWizard* wizard) {
      if (doubleClick) {
        wizardsteps::ChooseEntry(wizard, entry, true);
        page = wizard->currentId();
      } else {
        walk = wizardsteps::WalkThrough(wizard, entry, target);
        page = walk.stayed ? wizard->startId() : -1;
      }
      if (wizard->isVisible())
        addresstest::ClickOn(wizard->button(walk.finished ? QWizard::FinishButton : QWizard::CancelButton));
    });
    ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), AddrListCmd_ExportSelection));
    EXPECT_EQ(page, 0);  // the way page
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"選択されたﾃﾞｰﾀの中に属性が異なるﾃﾞｰﾀが含まれています。\n"
                                                 "CSV 形式のﾃｷｽﾄﾃﾞｰﾀに変換することはできません。"}));
    EXPECT_FALSE(std::filesystem::exists(target.toStdString()));
  }
}

// The commands over a whole selection of many cards run behind the wait
// box, which answers from the first card on and all along (the copies were
// a commit a card with the wait cursor alone, the marks and the board a
// write a card, the send's read of every card under secret mode 1 none
// better). 中止 leaves the cards as they were and sends nothing; left
// alone, each command lands whole.
TEST_F(AddressListWindow, CommandsOverAWholeSelectionRunBehindTheWaitBox) {
  constexpr int kMany = 20000;
  korvfill::CAddressFields card;
  // In the row the list opens on (あ).
  card.name = Sj(u8"阿部");
  card.reading = Sj(u8"あべ");
  ASSERT_EQ(korvfill::FillAddresses(m_obj, m_db, kMany, korvfill::Same(card)), KIT_OK);
  m_log.secretModes[m_db] = 1;
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  m_answer = korvtest::NoManyWindows;
  std::vector<korvtest::CSelectionCommand> rows = korvtest::MarksBoardAndCopy(
      {v->List(), AddrListCmd_CheckOn, AddrListCmd_CheckOff, AddrListCmd_Board, AddrListCmd_Duplicate,
       m_db, FUKURO_ADDRESS, kMany, [&] { return Folder(FUKURO_ADDRESS).size(); },
       [&] { return BoardLinks(); }, &m_boxes, "758"});
  rows.push_back(korvtest::SendAllRow(AddrListCmd_SendAll, &m_log, 2 * kMany));
  korvtest::RunOverWholeSelection(v->List(), rows, [&] { m_boxes.clear(); });
  m_answer = nullptr;
}

TEST_F(AddressListWindow, DuplicateDeleteAndTheCheckBoxWrite) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ", "", "", 0, 0, 1}, {"伊藤", "いとう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  Select(v, {0});
  ASSERT_TRUE(Run(v, AddrListCmd_Duplicate));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_AddressCard);
  ASSERT_EQ(m_log.opened[0].ids.size(), 1u);
  const int32_t copy = static_cast<int32_t>(m_log.opened[0].ids[0]);
  EXPECT_EQ(Read(copy).name, "阿部");
  EXPECT_EQ(Read(copy).check, 0);  // the copy's mark is cleared with it
  EXPECT_EQ(Folder(FUKURO_ADDRESS).size(), 3u);
  EXPECT_EQ(Names(v).size(), 3u);

  // The check box of 伊藤's row.
  int row = -1;
  for (int i = 0; i < v->List()->GetItemCount(); ++i)
    if (v->List()->GetTipID(i) == ids[1]) row = i;
  ASSERT_GE(row, 0);
  EXPECT_EQ(SendMessage(v, static_cast<UINT>(MsgId[41]), 1, row), 1);
  EXPECT_EQ(Read(ids[1]).check, 1);

  // Deleting 伊藤 after a Yes.
  Select(v, {row});
  ASSERT_TRUE(Run(v, AddrListCmd_DeleteSelection));
  EXPECT_EQ(m_boxes.back(), "803");
  EXPECT_FALSE(Read(ids[1]).found);
  EXPECT_EQ(Names(v).size(), 2u);
  // A No leaves everything.
  m_answer = [](const CBoxRequest&) { return IDNO; };
  Select(v, {0});
  ASSERT_TRUE(Run(v, AddrListCmd_DeleteSelection));
  EXPECT_EQ(Folder(FUKURO_ADDRESS).size(), 2u);
}

// A whole kana row selected with Ctrl+A, three cards taken out of the
// selection with Ctrl+click, Delete and はい in the real box: the row keeps
// the three, the company list its members that stayed, the other rows
// theirs, and the database holds exactly those cards. Every row left the
// pages at a bounded cost each (taken one by one, a row of a hundred
// thousand held the window for minutes).
TEST_F(AddressListWindow, ARowSelectedWithCtrlAGoesOnDeleteAndYesAndTheRestStays) {
  constexpr int kRow = 1500;
  std::vector<Person> people{{"青木", "あおき"}, {"秋山", "あきやま", "青山商事", "あおやましょうじ"}, {"浅田", "あさだ"}};
  for (int i = 0; i < kRow; ++i)
    people.push_back(i % 5 == 0 ? Person{"阿部", "あべ", "青山商事", "あおやましょうじ"} : Person{"阿部", "あべ"});
  people.push_back({"加藤", "かとう", "青山商事", "あおやましょうじ"});
  people.push_back({"木村", "きむら"});
  const std::vector<int32_t> ids = Put(people);
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  QPointer<QWidget> frame = FrameOf(v);
  // The company list seen first, so its page is in memory too.
  ASSERT_TRUE(addresstest::ClickOn(v->CompanyButton()));
  ASSERT_EQ(Names(v).size(), static_cast<size_t>(2 + kRow / 5));
  ASSERT_TRUE(addresstest::ClickOn(v->PersonalButton()));
  ASSERT_EQ(Names(v).size(), static_cast<size_t>(3 + kRow));

  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::CTRL | Qt::Key_A)));
  for (int row = 0; row < 3; ++row) ClickRow(v, row, Qt::ControlModifier);
  ASSERT_EQ(v->List()->GetSelectedRows().size(), static_cast<size_t>(kRow));
  const AddressListPage& kana = v->ListData().Page(0);
  const AddressListPage& company = v->ListData().Page(kCompanyPage);
  const int64_t stepsBefore = kana.steps + company.steps;

  const BoxAnswerer answerer = SetBoxAnswerer(nullptr);
  QString asked;
  korvtest::WhenModal<QMessageBox>([&asked](QMessageBox* box) {
    asked = box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text().startsWith(QStringLiteral("はい"))) {
        addresstest::ClickOn(b);
        return;
      }
    ADD_FAILURE() << "no はい in the box";
  });
  ASSERT_TRUE(userway::PressKeys(frame, QKeySequence(Qt::Key_Delete)));
  SetBoxAnswerer(answerer);
  const int64_t steps = kana.steps + company.steps - stepsBefore;

  EXPECT_FALSE(asked.isEmpty());
  EXPECT_EQ(Names(v), (std::vector<std::string>{"青木", "秋山", "浅田"}));
  EXPECT_TRUE(v->List()->GetSelectedRows().empty());
  std::vector<uint32_t> stored = Folder(FUKURO_ADDRESS);
  std::sort(stored.begin(), stored.end());
  const std::vector<uint32_t> kept{static_cast<uint32_t>(ids[0]), static_cast<uint32_t>(ids[1]),
                                   static_cast<uint32_t>(ids[2]), static_cast<uint32_t>(ids[3 + kRow]),
                                   static_cast<uint32_t>(ids[4 + kRow])};
  EXPECT_EQ(stored, kept);
  // Each row of both pages looked at once and moved at most once.
  EXPECT_LE(steps, 2 * (3 + kRow + 2 + kRow / 5));

  ASSERT_TRUE(addresstest::ClickOn(v->CompanyButton()));
  EXPECT_EQ(Names(v), (std::vector<std::string>{"秋山", "加藤"}));
  ASSERT_TRUE(addresstest::ClickOn(v->PersonalButton()));
  ASSERT_TRUE(addresstest::ClickOn(v->Tab(1)));
  EXPECT_EQ(Names(v), (std::vector<std::string>{"加藤", "木村"}));
}

// Cards deleted elsewhere, as many as a notice names one by one: they
// leave the row shown and the company page read before, the rest stay in
// their order, and each page is gone through once, not once per card.
TEST_F(AddressListWindow, CardsDeletedElsewhereLeaveTheRowAndTheCompanyInOnePass) {
  constexpr int kRow = 2000;
  std::vector<Person> people;
  for (int i = 0; i < kRow; ++i)
    people.push_back(i % 5 == 0 ? Person{"阿部", "あべ", "青山商事", "あおやましょうじ"} : Person{"阿部", "あべ"});
  const std::vector<int32_t> ids = Put(people);
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(addresstest::ClickOn(v->CompanyButton()));
  ASSERT_EQ(Names(v).size(), static_cast<size_t>(kRow / 5));
  ASSERT_TRUE(addresstest::ClickOn(v->PersonalButton()));
  ASSERT_EQ(Names(v).size(), static_cast<size_t>(kRow));
  const auto shown = [v] {
    std::vector<int32_t> rows;
    for (int i = 0; i < v->List()->GetItemCount(); ++i) rows.push_back(v->List()->GetTipID(i));
    return rows;
  };
  // Every tenth card, a company member each: 200, fewer than a notice names
  // one by one before it speaks of the folder as a whole.
  CSelectTips gone;
  std::vector<int32_t> keptRow, keptCompany;
  for (const int32_t id : shown()) {
    const int i = static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    if (i % 10 == 0) {
      gone.Add(static_cast<uint32_t>(id));
      continue;
    }
    keptRow.push_back(id);
    if (i % 5 == 0) keptCompany.push_back(id);
  }
  const AddressListPage& kana = v->ListData().Page(0);
  const AddressListPage& company = v->ListData().Page(kCompanyPage);
  const int64_t stepsBefore = kana.steps + company.steps;
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ADDRESS, gone), KIT_OK);
    ASSERT_EQ(other.BeginAdviseData(), KIT_OK);
  }
  ASSERT_TRUE(WaitFor([&] { return v->List()->GetItemCount() == kRow - kRow / 10; }, 5000))
      << v->List()->GetItemCount();
  EXPECT_EQ(shown(), keptRow);
  EXPECT_EQ(kana.count, kRow - kRow / 10);
  EXPECT_EQ(Folder(FUKURO_ADDRESS).size(), static_cast<size_t>(kRow - kRow / 10));
  EXPECT_LE(kana.steps + company.steps - stepsBefore, 2 * (kRow + kRow / 5));

  ASSERT_TRUE(addresstest::ClickOn(v->CompanyButton()));
  v->FinishReading();
  EXPECT_EQ(shown(), keptCompany);
}

TEST_F(AddressListWindow, TheSelectionGoesOnTheInformationBoard) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}, {"伊藤", "いとう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  CSelectTips none;
  v->List()->SetSelectItems(&none);
  EXPECT_FALSE(FrameOf(v)->IsCommandEnabled(AddrListCmd_BoardButton));
  v->List()->AllSelectItem();
  EXPECT_TRUE(FrameOf(v)->IsCommandEnabled(AddrListCmd_BoardButton));
  ASSERT_TRUE(Run(v, AddrListCmd_BoardButton));
  const std::vector<uint32_t> boards = Folder(FUKURO_BOARD);
  ASSERT_EQ(boards.size(), 1u);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_BOARD, static_cast<int32_t>(boards[0])), KIT_OK);
  CSelectTips links;
  other.GetLinkData(links);
  std::vector<uint32_t> pinned(links.begin(), links.end());
  std::sort(pinned.begin(), pinned.end());
  std::vector<uint32_t> want{static_cast<uint32_t>(ids[0]), static_cast<uint32_t>(ids[1])};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(pinned, want);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AddressListWindow, DeleteAllUnderSecretModeOneKeepsTheHiddenRecord) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}, {"伊藤", "いとう", "", "", 0, 1}});
  m_log.secretModes[m_db] = 1;
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"阿部"}));
  ASSERT_TRUE(Run(v, AddrListCmd_DeleteAll));
  EXPECT_EQ(m_boxes.back(), "885");
  EXPECT_FALSE(Read(ids[0]).found);
  EXPECT_TRUE(Read(ids[1]).found);
  EXPECT_TRUE(Names(v).empty());
}

TEST_F(AddressListWindow, ACheckSetAndAChangeElsewhereReachTheList) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}, {"伊藤", "いとう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  // Another window renames 伊藤 and adds 上田.
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, ids[1]), KIT_OK);
    other.SetName(Sj("伊東"));  // the name is stored with its reading
    other.SetNameYomi(Sj("いとう"));
    int32_t id = ids[1];
    ASSERT_EQ(other.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
    other.SetTipID(0);
    other.SetTipFlag(TIPFLAG_ADDRESS);
    other.SetName(Sj("上田"));
    other.SetNameYomi(Sj("うえだ"));
    int32_t added = 0;
    ASSERT_EQ(other.PutTip(m_db, FUKURO_ADDRESS, &added), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
    other.BeginAdviseData();
  }
  EXPECT_EQ(Read(ids[1]).name, "伊東");
  EXPECT_EQ(Folder(FUKURO_ADDRESSBOOK).size(), 3u);
  ASSERT_TRUE(WaitFor([&] { return Names(v) == std::vector<std::string>{"阿部", "伊東", "上田"}; }, 5000))
      << ::testing::PrintToString(Names(v));
}

// Another program renames a card of the row shown, and the notice is handled with each of its statements failing
// in turn: the row shows the three cards, the renamed one as renamed, or the list says so (785); 更新 then shows
// them. (A changed card that could not be read was taken for one that belongs on another page: it left the row
// without a word.)
TEST_F(AddressListWindow, AChangedCardThatCannotBeReadIsNeverTakenForAnotherPage) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}, {"伊藤0", "いとう"}, {"上田", "うえだ"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(Names(v), (std::vector<std::string>{"阿部", "伊藤0", "上田"}));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  bool failedAny = false;
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 200) << "no end to the statements";
    const std::vector<std::string> whole{"阿部", "伊藤" + std::to_string(n), "上田"};
    {
      CFukuroScope lock(other, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
      ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, ids[1]), KIT_OK);
      other.SetName(Sj(whole[1].c_str()));
      other.SetNameYomi(Sj("いとう"));
      int32_t id = ids[1];
      ASSERT_EQ(other.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
      ASSERT_EQ(lock.Close(), KIT_OK);
    }
    other.BeginAdviseData();
    m_boxes.clear();
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    ASSERT_TRUE(korvtest::DrainPosted());
    const std::vector<std::string> shown = Names(v);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    failedAny = failedAny || ran >= n;
    for (const std::string& box : m_boxes) EXPECT_EQ(box, "785");
    if (shown != whole) EXPECT_FALSE(m_boxes.empty()) << ::testing::PrintToString(shown) << ": a part shown as whole";
    m_boxes.clear();
    ASSERT_TRUE(userway::PressKeys(FrameOf(v), QKeySequence(Qt::Key_F5)));
    EXPECT_EQ(Names(v), whole);
    EXPECT_TRUE(m_boxes.empty());
    if (ran < n || HasFailure()) break;
  }
  EXPECT_TRUE(failedAny);
}

TEST_F(AddressListWindow, ManyRecordsAddedElsewhereAtOnceAreAllListed) {
  Put({{"阿部", "あべ"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  {
    // More than the notices name one by one: they arrive as one for the folder.
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    for (int i = 0; i < 300; ++i) {
      other.SetTipID(0);
      other.SetTipFlag(TIPFLAG_ADDRESS);
      other.SetName("n" + std::to_string(i));
      other.SetNameYomi(Sj("いとう"));
      int32_t id = 0;
      ASSERT_EQ(other.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
    }
    ASSERT_EQ(lock.Close(), KIT_OK);
    other.BeginAdviseData();
  }
  ASSERT_TRUE(WaitFor([&] { return Names(v).size() == 301u; }, 5000)) << Names(v).size();
}

TEST_F(AddressListWindow, ACancelledDragLeavesNoFileAndATakenOneIsKept) {
  Put({{"阿部", "あべ"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  Select(v, {0});
  std::vector<std::string> files;
  uint32_t effect = DROPEFFECT_NONE;
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t) -> uint32_t {
    for (const auto& f : data->Files()) files.push_back(f);
    for (const auto& f : data->Files()) EXPECT_TRUE(std::filesystem::exists(f));
    return effect;
  });
  EXPECT_EQ(SendMessage(v, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(v->List()), 0), 0);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(files[0]));
  files.clear();
  effect = DROPEFFECT_COPY;
  SendMessage(v, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(v->List()), 0);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(files[0]));
}

TEST_F(AddressListWindow, TheZipBatchStopsAtTheStopButton) {
  std::vector<Person> people;
  for (int i = 0; i < 40; ++i) people.push_back({"阿部", "あべ"});
  Put(people);
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  // Stops as soon as the progress box shows.
  QTimer stopper;
  stopper.setInterval(0);
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (auto* box = v->findChild<CZipBatchDialog*>()) QTest::mouseClick(box->StopButton(), Qt::LeftButton);
  });
  stopper.start();
  ASSERT_TRUE(Run(v, AddrListCmd_ZipBatch));
  stopper.stop();
  ASSERT_GE(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[0], "住所から郵便番号を一括変換します。\nよろしいですか？");
  // No record had an address: whether stopped or not, nothing was converted.
  const std::string& last = m_boxes.back();
  EXPECT_TRUE(last == "変換された件数は、0　件です。" ||
              last.find("郵便番号辞書ファイル") != std::string::npos)
      << last;
  EXPECT_TRUE(FrameOf(v)->isEnabled());
  EXPECT_EQ(*v->ZipBatchFlag(), 0);
}

TEST_F(AddressListWindow, TheZipBatchFillsUniqueCodesAndKeepsAnOfficesOwn) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}, {"伊藤", "いとう"}, {"上田", "うえだ"}});
  const auto edit = [&](int32_t id, const char* personal, const char* office, const char* officeZip) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    m_obj.SetPersonalAddress(Sj(personal));
    m_obj.SetOfficeAddress(Sj(office));
    m_obj.SetOfficeZip(officeZip);
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  };
  edit(ids[0], "東京都千代田区丸の内１－１", "大阪府大阪市北区梅田", "");
  edit(ids[1], "", "東京都港区芝公園", "105-8511");  // an office's own code
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(Run(v, AddrListCmd_ZipBatch));
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[1], "変換された件数は、2　件です。");
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::string zip;
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, ids[0]), KIT_OK);
  other.GetPersonalZip(zip);
  EXPECT_EQ(zip, "100-0005");
  other.GetOfficeZip(zip);
  EXPECT_EQ(zip, "530-0001");
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, ids[1]), KIT_OK);
  other.GetOfficeZip(zip);
  EXPECT_EQ(zip, "105-8511");
  EXPECT_TRUE(FrameOf(v)->isEnabled());
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1, 0, 1}));
}

TEST_F(AddressListWindow, AMissingDictionaryIsSaidAndNothingIsWritten) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}});
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, ids[0]), KIT_OK);
    m_obj.SetPersonalAddress(Sj("東京都千代田区丸の内"));
    int32_t same = ids[0];
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
  }
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  const QByteArray before = qgetenv("KORVASTEL_ZIPCODE_FILE");
  qputenv("KORVASTEL_ZIPCODE_FILE", QByteArray::fromStdString(korvtest::TestDir() + "/no such dictionary.kzd"));
  Run(v, AddrListCmd_ZipBatch);
  if (before.isEmpty())
    qunsetenv("KORVASTEL_ZIPCODE_FILE");
  else
    qputenv("KORVASTEL_ZIPCODE_FILE", before);
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_NE(m_boxes[1].find("郵便番号辞書ファイルが見つからないか"), std::string::npos) << m_boxes[1];
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, ids[0]), KIT_OK);
  std::string zip;
  other.GetPersonalZip(zip);
  EXPECT_EQ(zip, "");
}

TEST(ZipBatchDialog, StopKeepsTheBoxAndEndsTheRun) {
  int flag = 1;
  CZipBatchDialog box(&flag, nullptr);
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.Text()->text(), QStringLiteral("住所から郵便番号に一括変換中"));
  EXPECT_EQ(box.PumpMessages(), 1);
  QTest::mouseClick(box.StopButton(), Qt::LeftButton);
  QTest::mouseClick(box.StopButton(), Qt::LeftButton);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.Text()->text(), QStringLiteral("変換を中止します。お待ちください"));
  EXPECT_EQ(box.PumpMessages(), 0);
}

// The suite's close during the postal-code batch: the host asks every
// window to close, in its two steps. The batch stops at its next card as on
// 中止, the cards it wrote stay written (each whole, read from another
// connection), no count is said, and the list goes once the run has
// returned, not under it.
TEST_F(AddressListWindow, TheHostsCloseStopsTheZipBatchAsStopDoesAndClosesAfterIt) {
  constexpr int kCards = 600;
  std::vector<int32_t> ids;
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_ADDRESS, kCards,
                                  [](CULDAObj& o, int i) {
                                    return o.SetTipFlag(TIPFLAG_ADDRESS) && o.SetName(Sj("阿部") + std::to_string(i)) &&
                                           o.SetNameYomi(Sj("あべ")) &&
                                           o.SetPersonalAddress(Sj("東京都千代田区丸の内１－１")) &&
                                           o.SetOfficeAddress(Sj("大阪府大阪市北区梅田"));
                                  },
                                  &ids),
            KIT_OK);
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  QPointer<CCommandFrame> frame = FrameOf(v);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  const auto codes = [&](int32_t id) {
    std::string home = "<none>", office = "<none>";
    if (other.GetTip(m_db, FUKURO_ADDRESS, id) == KIT_OK) {
      other.GetPersonalZip(home);
      other.GetOfficeZip(office);
    }
    return std::pair{home, office};
  };
  const size_t boxes = m_boxes.size();
  int32_t mayClose = -1;
  bool waited = false;
  QString shown;
  // The batch lets events through before each card: a pass a card. The
  // close comes once the first card is seen written from outside.
  korvtest::CEachPass pass([&](int) {
    auto* box = frame ? frame->findChild<CZipBatchDialog*>() : nullptr;
    if (mayClose >= 0 || !box || codes(ids.front()).first != "100-0005") return;
    CHostEvent ask{HostEvent_QueryClose, {kQueryCloseAsk}, &mayClose};
    v->Ostra()->FireHostEvent(ask);
    v->Ostra()->FireHostEvent(CHostEvent{HostEvent_QueryClose, {kQueryCloseNow}});
    waited = frame && frame->isVisible() && m_log.closed == 0;
    shown = box->Text()->text();
  });
  QString why;
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, AddrListCmd_ZipBatch, &why)) << why.toStdString();
  ASSERT_TRUE(WaitFor([&] { return m_log.closed == 1; }));
  pass.Stop();

  EXPECT_EQ(mayClose, 1);
  EXPECT_TRUE(waited) << "the list went under its run";
  EXPECT_EQ(shown, QStringLiteral("変換を中止します。お待ちください"));
  int converted = 0, untouched = 0;
  for (const int32_t id : ids) {
    const auto [home, office] = codes(id);
    if (home == "100-0005" && office == "530-0001")
      ++converted;
    else if (home.empty() && office.empty())
      ++untouched;
  }
  EXPECT_GT(converted, 0);
  EXPECT_LT(converted, kCards) << "the batch ran to its end";
  EXPECT_EQ(converted + untouched, kCards) << "a card was half written";
  ASSERT_EQ(m_boxes.size(), boxes + 1);  // the question only: no count as the suite goes
  EXPECT_EQ(m_boxes.back(), "住所から郵便番号を一括変換します。\nよろしいですか？");
  EXPECT_TRUE(frame.isNull() || frame->isHidden());
}

// The user's answers in the print dialogs: a PDF file named by the test.
using printtest::CPdfChoice;

TEST_F(AddressListWindow, EveryPrintEndsInAPdf) {
  Put({{"阿部", "あべ", "山田商事", "やまだしょうじ"}, {"伊藤", "いとう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  v->List()->AllSelectItem();
  for (UINT id : {AddrListCmd_PrintDetail, AddrListCmd_PrintList, AddrListCmd_PrintCards, AddrListCmd_PrintScreen}) {
    SCOPED_TRACE(id);
    const std::string pdf = korvtest::TestDir() + "/address " + std::to_string(id) + ".pdf";
    CPdfChoice choice(pdf);
    ASSERT_TRUE(Run(v, id));
    EXPECT_TRUE(choice.warnings.empty());
    EXPECT_GE(printtest::PdfPages(QString::fromStdString(pdf)), 1);
  }
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AddressListWindow, TheRightClickMenuDeletesAndItsFileGoesWithTheModule) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}, {"伊藤", "いとう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  Select(v, {1});
  QStringList items;
  QTimer::singleShot(0, [&items] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      items << a->text();
      if (a->text() == QStringLiteral("削除\tDel")) menu->setActiveAction(a);
    }
    QTest::keyClick(menu, Qt::Key_Return);
    if (menu->isVisible()) menu->close();
  });
  QPoint at = v->List()->mapToGlobal(QPoint(5, 5));
  EXPECT_EQ(SendMessage(v, static_cast<UINT>(MsgId[47]), reinterpret_cast<WPARAM>(static_cast<QWidget*>(v->List())),
                        reinterpret_cast<LPARAM>(&at)),
            1);
  EXPECT_EQ(items.value(0), QStringLiteral("開く(&O)"));
  EXPECT_TRUE(items.contains(QStringLiteral("削除\tDel"))) << items.join('|').toStdString();
  EXPECT_EQ(m_boxes, (std::vector<std::string>{"803"}));
  EXPECT_FALSE(Read(ids[1]).found);
  EXPECT_TRUE(Read(ids[0]).found);
  // The menu's file is the module's until it unloads: the exit closes the
  // windows and then removes it.
  ASSERT_FALSE(AddressHandedOutFiles().Paths().empty());
  const std::string file = AddressHandedOutFiles().Paths().back();
  EXPECT_TRUE(std::filesystem::exists(file));
  QPointer<QWidget> frame = FrameOf(v);
  AddressApp().AddWindow(frame);
  AddressApp().ExitInstance();
  QApplication::processEvents();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(AddressHandedOutFiles().Paths().empty());
  EXPECT_TRUE(frame.isNull() || !frame->isVisible());
}

TEST_F(AddressListWindow, FacesAreDecodedWhenDrawnAndABadOneShowsTheDefault) {
  const std::vector<int32_t> ids = Put({{"阿部", "あべ"}, {"伊藤", "いとう"}, {"上田", "うえだ"}});
  QImage picture(160, 120, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "JPG"));
  const std::string garbage = "not a picture at all";
  const auto face = [&](int32_t id, const void* data, size_t size) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    ASSERT_TRUE(m_obj.SetPortrait(data, size));
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
  };
  face(ids[0], jpeg.constData(), static_cast<size_t>(jpeg.size()));
  face(ids[1], garbage.data(), garbage.size());
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->List()->Decodes(), 0);  // the fill decodes nothing
  ASSERT_TRUE(Run(v, AddrListCmd_ViewStyle));  // the icon view, 80 x 60
  FrameOf(v)->grab();
  EXPECT_EQ(v->List()->Decodes(), 2);  // the two pictures, the third row has none
  CThumbnailMaker::Settle();            // decoded off the window's thread
  FrameOf(v)->grab();
  EXPECT_EQ(v->List()->Decodes(), 2);  // kept
  auto* row = dynamic_cast<CAddressListRow*>(v->List()->GetData(1));
  ASSERT_NE(row, nullptr);
  const QPixmap bad = v->List()->FaceOf(row->m_face, QSize(80, 60));
  const QPixmap none = v->List()->FaceOf(nullptr, QSize(80, 60));
  EXPECT_FALSE(bad.isNull());
  EXPECT_EQ(bad.toImage(), none.toImage());  // the default face
  row = dynamic_cast<CAddressListRow*>(v->List()->GetData(0));
  ASSERT_NE(row, nullptr);
  const QImage good = v->List()->FaceOf(row->m_face, QSize(80, 60)).toImage();
  EXPECT_EQ(good.size(), QSize(80, 60));
  EXPECT_GT(qRed(good.pixel(40, 30)), 200);
  EXPECT_TRUE(m_boxes.empty());
}

// A row bigger than the list's first screen.
TEST_F(AddressListWindow, ABigRowShowsAtOnceAndDecodesNoFaceUntilDrawn) {
  std::vector<Person> people(1500, Person{"阿部", "あべ"});
  Put(people);
  CCommandFrame* frame = NewAddressListFrame();
  ASSERT_NE(frame, nullptr);
  m_frames.emplace_back(frame);
  CAddressListView* v = AddressListViewOf(frame);
  EXPECT_TRUE(v->List()->IsReading());
  EXPECT_GT(v->List()->GetItemCount(), 0);
  EXPECT_LT(v->List()->GetItemCount(), 1500);
  EXPECT_EQ(v->List()->Decodes(), 0);
  // A column chosen while the rows arrive: every row, read or to come, shows it.
  v->SetColumnField(7, Sj("(個)ＴＥＬ"));
  ASSERT_TRUE(WaitFor([&] { return !v->List()->IsReading(); }, 30000));
  EXPECT_EQ(v->List()->GetItemCount(), 1500);
  EXPECT_EQ(v->List()->GetData(0)->m_texts[7], v->List()->GetData(0)->m_texts[3]);
  EXPECT_EQ(v->List()->GetData(1499)->m_texts[7], v->List()->GetData(1499)->m_texts[3]);
  EXPECT_FALSE(v->List()->GetData(1499)->m_texts[7].empty());
  // Shown again, the row comes from memory: no statement reaches the database
  // for its rows.
  SendMessage(v, static_cast<UINT>(MsgId[17]), 1006, 0);
  v->FinishReading();
  SqlFaults::Clear();
  SendMessage(v, static_cast<UINT>(MsgId[17]), 1003, 0);
  v->FinishReading();
  EXPECT_EQ(v->List()->GetItemCount(), 1500);
  EXPECT_LT(SqlFaults::Statements(), 100);

  // One record changed elsewhere is read again alone, in place.
  const int32_t id = v->List()->GetTipID(700);
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    CFukuroScope lock(other, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_EQ(other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
    other.SetName(Sj("阿部二"));
    other.SetNameYomi(Sj("あべ"));
    int32_t same = id;
    ASSERT_EQ(other.PutTip(m_db, FUKURO_ADDRESS, &same), KIT_OK);
    ASSERT_EQ(lock.Close(), KIT_OK);
    other.BeginAdviseData();
  }
  SqlFaults::Clear();
  ASSERT_TRUE(WaitFor([&] { return Cp932ToUtf8(v->List()->GetData(700)->m_texts[2]) == "阿部二"; }, 5000));
  EXPECT_FALSE(v->List()->IsReading());
  EXPECT_LT(SqlFaults::Statements(), 100);
  EXPECT_EQ(v->List()->GetItemCount(), 1500);
}

TEST_F(AddressListWindow, AJumpWhileTheRowArrivesLandsWhenItsRecordComesIn) {
  std::vector<Person> people(1500, Person{"加藤", "かとう"});
  people.push_back({"健二", "けんじ"});
  Put(people);
  CCommandFrame* frame = NewAddressListFrame();
  ASSERT_NE(frame, nullptr);
  m_frames.emplace_back(frame);
  CAddressListView* v = AddressListViewOf(frame);
  // け of row か, from row あ: the row starts to come in, け is its last record.
  EXPECT_EQ(v->JumpToKana(40134), 1);
  EXPECT_EQ(v->CurrentRow(), 2);
  ASSERT_TRUE(v->List()->IsReading());
  EXPECT_LT(v->List()->GetItemCount(), 1501);
  ASSERT_TRUE(WaitFor([&] { return !v->List()->IsReading(); }, 30000));
  ASSERT_EQ(v->List()->GetItemCount(), 1501);
  EXPECT_EQ(v->List()->GetCurSel(), 1500);
  EXPECT_EQ(Cp932ToUtf8(v->List()->GetData(1500)->m_texts[2]), "健二");
}

// ---- through the user's hands: the pointer through the window system,
// commands from the menu bar.

using addresstest::ClickOn;

TEST_F(AddressListWindow, TheCompanyDialogShowsNamesAndPhonesAndOkTakesTheRowClicked) {
  Put({{"阿部", "あべ", "山田商事", "やまだしょうじ"},
       {"伊藤", "いとう", "青木工業", "あおきこうぎょう"},
       {"上田", "うえだ", "青木工業", "あおきこうぎょう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  CCommandFrame* frame = FrameOf(v);
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, AddrListCmd_CompanyList));
  v->FinishReading();
  ASSERT_EQ(v->CompanyEdit()->text(), QStringLiteral("山田商事"));
  QStringList headings;  // the columns a person sees, left to right
  QStringList names;     // the rows' names under "会社名"
  korvtest::WhenModalShown<CCompanySelectDialog>([&](CCompanySelectDialog* dialog) {
    auto* report = qobject_cast<QTableView*>(dialog->List()->GetView());
    if (!report) return;
    QAbstractItemModel* model = report->model();
    int name = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
      if (report->isColumnHidden(c) || report->columnWidth(c) < 20) continue;
      headings << model->headerData(c, Qt::Horizontal).toString();
      if (headings.back() == QStringLiteral("会社名")) name = c;
    }
    if (name < 0) return;
    for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, name).data().toString();
    // Row あ shows 青木工業: a click on its name, then OK.
    ClickOn(report->viewport(), report->visualRect(model->index(0, name)).center());
    ClickOn(dialog->OkButton());
    if (dialog->isVisible()) dialog->reject();
  });
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, AddrListCmd_SelectCompany));
  EXPECT_EQ(headings, (QStringList{QStringLiteral("会社名"), QStringLiteral("(会)ＴＥＬ１")}));
  EXPECT_EQ(names, QStringList{QStringLiteral("青木工業")});
  v->FinishReading();
  EXPECT_EQ(v->CompanyEdit()->text(), QStringLiteral("青木工業"));
  EXPECT_EQ(Names(v), (std::vector<std::string>{"伊藤", "上田"}));
}

TEST_F(AddressListWindow, UnderSecretModeAKanaJumpLandsOnAListedRecordAndItsMenuLeavesTheTabFree) {
  Put({{"加藤", "かとう"}, {"菊池", "きくち", "", "", 0, 1}, {"木村", "きむら"}, {"工藤", "くどう"}});
  m_log.secretModes[m_db] = 1;
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  CPIMTabButton* ka = v->Tab(1);
  ASSERT_TRUE(ClickOn(ka));
  v->FinishReading();
  ASSERT_EQ(Names(v), (std::vector<std::string>{"加藤", "木村", "工藤"}));
  bool tabFree = false;
  korvtest::WhenMenuShown([&](QMenu* menu) {
    tabFree = !menu->geometry().intersects(QRect(ka->mapToGlobal(QPoint(0, 0)), ka->size()));
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("き")) ClickOn(menu, menu->actionGeometry(a).center());
    if (menu->isVisible()) menu->close();
  });
  ASSERT_TRUE(ClickOn(ka, ka->rect().center(), Qt::RightButton));  // the row's kana menu
  EXPECT_TRUE(tabFree);
  ASSERT_GE(v->List()->GetCurSel(), 0);
  EXPECT_EQ(Cp932ToUtf8(v->List()->GetData(v->List()->GetCurSel())->m_texts[2]), "木村");
}

// A kana jump under a category filter looks in its own row only: with nothing of the category after く in
// row か, the jump from the row's menu goes to the top of the list at once, however many records of other
// categories the later rows hold (it walked them all, to come back with a record of row わ).
TEST_F(AddressListWindow, AKanaJumpUnderACategoryEndsAtItsRowsEnd) {
  ASSERT_NO_FATAL_FAILURE(NameTwoCategories(m_db));
  constexpr int kLater = 3000;
  std::vector<Person> people{{"加藤", "かとう", "", "", 7}, {"木村", "きむら", "", "", 3}};
  for (int i = 0; i < kLater; ++i) people.push_back({"佐藤", "さとう", "", "", 3});
  people.push_back({"和田", "わだ", "", "", 7});
  Put(people);
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  QComboBox* box = v->CategoryBox();
  ASSERT_TRUE(ClickOn(box));
  QAbstractItemView* choices = box->view();
  ASSERT_TRUE(choices->isVisible());
  ASSERT_EQ(choices->model()->index(2, 0).data().toString(), QStringLiteral("仕事"));
  ASSERT_TRUE(ClickOn(choices->viewport(), choices->visualRect(choices->model()->index(2, 0)).center()));
  ASSERT_EQ(v->CurrentCategory(), 7);
  CPIMTabButton* ka = v->Tab(1);
  ASSERT_TRUE(ClickOn(ka));
  ASSERT_EQ(Names(v), (std::vector<std::string>{"加藤"}));

  bool chosen = false;
  korvtest::WhenMenuShown([&](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("く")) chosen = ClickOn(menu, menu->actionGeometry(a).center());
    if (menu->isVisible()) menu->close();
  });
  const uint64_t before = CULDAEngine::MembersLooked();
  ASSERT_TRUE(ClickOn(ka, ka->rect().center(), Qt::RightButton));  // the row's kana menu
  const uint64_t looked = CULDAEngine::MembersLooked() - before;
  ASSERT_TRUE(chosen);
  EXPECT_LT(looked, static_cast<uint64_t>(kLater) / 10) << "the jump walked past its row";
  EXPECT_EQ(v->CurrentRow(), 2);
  EXPECT_EQ(v->List()->GetCurSel(), 0);
  EXPECT_EQ(Names(v), (std::vector<std::string>{"加藤"}));
}

// The Send To targets in a record's menu show the icons their entries
// name. An icon file is decoded through the door: one that declares a
// picture of 5000 x 5000 whose scans go through more blocks than the bound
// is not decoded at all (its target shows no icon), where an icon of an
// ordinary picture shows.
TEST_F(AddressListWindow, ASendToIconPastThePictureBoundIsNotDecoded) {
  Put({{"阿部", "あべ"}});
  const std::string folder = SendToFolder();
  std::filesystem::create_directories(folder);
  const auto write = [&](const std::string& name, const QByteArray& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary).write(bytes.constData(), bytes.size());
  };
  write("small.png", opelixtest::Encoded(opelixtest::Quarters(16, 16), "png"));
  write("huge.jpg", opelixtest::JpegDeclaring(5000, 5000, true, false, 6));
  for (const char* target : {"a", "b"}) {
    const std::string icon = folder + (target[0] == 'a' ? "/small.png" : "/huge.jpg");
    std::ofstream(folder + "/" + target + ".desktop")
        << "[Desktop Entry]\nType=Application\nName=" << target << "\nExec=true %f\nIcon=" << icon << "\n";
  }
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ClickRow(v, 0);
  std::map<QString, bool> shown;  // target: whether its icon shows
  korvtest::WhenMenuShown([&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (!a->menu()) continue;
      for (QAction* target : a->menu()->actions()) shown[target->text()] = !target->icon().isNull();
    }
    menu->close();
  });
  // Every JPEG decode leaves its count; none is left since.
  KeepLastJpegWork(CJpegWork{1, 1, 1, true});
  QAbstractItemView* view = v->List()->GetView();
  const int column = view->model()->columnCount() > 2 ? 2 : 0;
  ASSERT_TRUE(ClickOn(view->viewport(), view->visualRect(view->model()->index(0, column)).center(), Qt::RightButton));
  EXPECT_EQ(shown, (std::map<QString, bool>{{QStringLiteral("a"), true}, {QStringLiteral("b"), false}}));
  const CJpegWork work = LastJpegWork();
  EXPECT_EQ(work.done, 1u);  // refused before any decoder went through it
  EXPECT_EQ(work.budget, 1u);
}

// A send-to target's icon file of a few bytes that declares a bitmap of
// 2 x 1,000,000 pixels (within every bound of a picture) shows in the
// menu, held at the size the menu draws its icons, not at the file's.
TEST_F(AddressListWindow, ASendToIconIsHeldAtTheSizeTheMenuShowsIt) {
  Put({{"阿部", "あべ"}});
  const std::string folder = SendToFolder();
  std::filesystem::create_directories(folder);
  opelixtest::CBmpShape shape;
  shape.bits = 8;
  shape.compression = 1;
  shape.colours = {qRgb(255, 165, 0), qRgb(255, 165, 0)};
  QByteArray tall = opelixtest::BmpFile(2, 1, shape, [](int, int) { return 0u; });
  opelixtest::bmpdetail::Put(tall, 22, 1000000, 4);  // rows the runs leave out take the first colour
  std::ofstream(folder + "/tall.bmp", std::ios::binary).write(tall.constData(), tall.size());
  for (const char* target : {"a", "b", "c"})
    std::ofstream(folder + "/" + target + ".desktop") << "[Desktop Entry]\nType=Application\nName=" << target
                                                      << "\nExec=true %f\nIcon=" << folder << "/tall.bmp\n";
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ClickRow(v, 0);
  std::map<QString, QList<QSize>> held;  // target: the sizes its icon holds
  int side = 0;
  korvtest::WhenMenuShown([&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (!a->menu()) continue;
      side = a->menu()->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, a->menu());
      for (QAction* target : a->menu()->actions()) held[target->text()] = target->icon().availableSizes();
    }
    menu->close();
  });
  QAbstractItemView* view = v->List()->GetView();
  const int column = view->model()->columnCount() > 2 ? 2 : 0;
  ASSERT_TRUE(ClickOn(view->viewport(), view->visualRect(view->model()->index(0, column)).center(), Qt::RightButton));
  ASSERT_EQ(held.size(), 3u);
  ASSERT_GT(side, 0);
  for (const auto& [target, sizes] : held) {
    ASSERT_FALSE(sizes.isEmpty()) << target.toStdString() << " shows no icon";
    for (const QSize& size : sizes) {
      EXPECT_LE(size.width(), side) << target.toStdString();
      EXPECT_LE(size.height(), side) << target.toStdString();
    }
  }
}

// Twenty Send To targets, each naming its own icon file: half of them a
// run-length bitmap of a few bytes that would paint a picture's whole
// budget (past an icon's, shown without an icon), half an ordinary icon.
// The first right click decodes each file once, within an icon's budget;
// the second decodes nothing and shows the same menu; a file changed
// since is decoded again, alone.
TEST_F(AddressListWindow, ASecondRightClickDecodesNoSendToIconAgain) {
  Put({{"阿部", "あべ"}});
  const std::string folder = SendToFolder();
  std::filesystem::create_directories(folder);
  opelixtest::CBmpShape shape;
  shape.bits = 8;
  shape.compression = 1;
  shape.colours = {qRgb(255, 165, 0), qRgb(255, 165, 0)};
  QByteArray giant = opelixtest::BmpFile(2, 1, shape, [](int, int) { return 0u; });
  opelixtest::bmpdetail::Put(giant, 22, 33554431, 4);
  const QByteArray small = opelixtest::Encoded(opelixtest::Quarters(16, 16), "png");
  const auto write = [](const std::string& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.constData(), bytes.size());
  };
  for (int i = 0; i < 20; ++i) {
    const std::string name = "t" + std::to_string(100 + i);
    const std::string icon = folder + "/" + name + (i % 2 ? ".png" : ".bmp");
    write(icon, i % 2 ? small : giant);
    std::ofstream(folder + "/" + name + ".desktop")
        << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=true %f\nIcon=" << icon << "\n";
  }
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  ClickRow(v, 0);
  QAbstractItemView* view = v->List()->GetView();
  const int column = view->model()->columnCount() > 2 ? 2 : 0;
  const QPoint row = view->visualRect(view->model()->index(0, column)).center();
  // What each right click shows: target, whether its icon shows.
  const auto rightClick = [&] {
    std::map<QString, bool> shown;
    korvtest::WhenMenuShown([&](QMenu* menu) {
      for (QAction* a : menu->actions()) {
        if (!a->menu()) continue;
        for (QAction* target : a->menu()->actions()) shown[target->text()] = !target->icon().isNull();
      }
      menu->close();
    });
    EXPECT_TRUE(ClickOn(view->viewport(), row, Qt::RightButton));
    return shown;
  };
  const CPictureTally start = PictureTally();
  const std::map<QString, bool> first = rightClick();
  const CPictureTally once = PictureTally();
  ASSERT_EQ(first.size(), 20u);
  for (const auto& [target, withIcon] : first)
    EXPECT_EQ(withIcon, target.mid(1).toInt() % 2 == 1) << target.toStdString();
  EXPECT_EQ(once.decodes - start.decodes, 20u);
  EXPECT_LE(once.done - start.done, 20 * MostPictureWork(EPictureKind::Bmp, EPictureBound::Icon));

  EXPECT_EQ(rightClick(), first);
  const CPictureTally twice = PictureTally();
  EXPECT_EQ(twice.decodes - once.decodes, 0u) << "the second click decoded icons again";

  write(folder + "/t101.png", opelixtest::Encoded(opelixtest::Quarters(12, 12), "png"));
  EXPECT_EQ(rightClick(), first);
  EXPECT_EQ(PictureTally().decodes - twice.decodes, 1u);
}

TEST_F(AddressListWindow, TheCategoryBoxTheCompanyFieldAndTheListShowTheirBalloons) {
  Put({{"阿部", "あべ"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  auto* balloon = v->findChild<CPIMBalloon*>(QStringLiteral("balloon"));
  ASSERT_NE(balloon, nullptr);
  const auto restOn = [&](QWidget* control, const char* text) {
    ASSERT_TRUE(addresstest::RestOn(control, control->rect().center()));
    EXPECT_TRUE(WaitFor([&] { return balloon->isVisible() && balloon->text() == QString::fromUtf8(text); }))
        << text << " shows " << balloon->text().toStdString();
  };
  restOn(v->CategoryBox(), "カテゴリ選択");
  restOn(v->List()->GetView()->viewport(), "アドレスリスト");
  ASSERT_TRUE(userway::ChooseMenuCommand(FrameOf(v), AddrListCmd_CompanyList));  // where the company field is in use
  restOn(v->CompanyEdit(), "会社名表示");
}

TEST_F(AddressListWindow, TheWizardsStartOnTheAddressBookAndAnExportOfAllSaysSo) {
  korvtest::CHomeScope home;
  Put({{"阿部", "あべ"}, {"伊藤", "いとう"}});
  CAddressListView* v = OpenList();
  ASSERT_NE(v, nullptr);
  CCommandFrame* frame = FrameOf(v);

  QString importKind;
  korvtest::WhenModalShown<QWizard>([&](QWizard* wizard) {
    ClickOn(wizard->button(QWizard::NextButton));  // plain CSV, then the kind
    if (auto* kinds = wizard->currentPage()->findChild<QListWidget*>())
      if (kinds->currentItem()) importKind = kinds->currentItem()->text();
    ClickOn(wizard->button(QWizard::CancelButton));
  });
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, AddrListCmd_Import));
  EXPECT_EQ(importKind, QStringLiteral("アドレス帳"));

  const QString target = QString::fromStdString(korvtest::CHomeScope::Documents()) + QStringLiteral("/アドレス帳.csv");
  QString startName;
  bool allSaid = false;
  // The button that goes on: "次へ", or the same words on a page that commits.
  const auto forward = [](QWizard* wizard) {
    QAbstractButton* commit = wizard->button(QWizard::CommitButton);
    return commit->isVisible() ? commit : wizard->button(QWizard::NextButton);
  };
  korvtest::WhenModalShown<QWizard>([&](QWizard* wizard) {
    ClickOn(forward(wizard));  // the list's records, as preselected
    if (auto* name = wizard->currentPage()->findChild<QLineEdit*>()) startName = name->text();
    ClickOn(forward(wizard));
    for (QLabel* label : wizard->currentPage()->findChildren<QLabel*>())
      allSaid = allSaid || label->text() == QStringLiteral("全データ（2件）");
    ClickOn(forward(wizard));  // runs the export
    WaitFor([&] { return wizard->button(QWizard::FinishButton)->isVisible(); }, 10000);
    ClickOn(wizard->button(QWizard::FinishButton));
    if (wizard->isVisible()) wizard->reject();
  });
  ASSERT_TRUE(userway::ChooseMenuCommand(frame, AddrListCmd_ExportAll));
  EXPECT_EQ(startName, target);
  EXPECT_TRUE(allSaid);
  std::ifstream file(target.toStdString(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find(Sj("阿部")), std::string::npos);
  EXPECT_NE(bytes.find(Sj("伊藤")), std::string::npos);
}

}  // namespace
