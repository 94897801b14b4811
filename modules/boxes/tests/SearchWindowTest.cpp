// The search window driven as a person would, through the host double, with
// the results read from outside through a second database object.
#include "CommandFrame.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "ModuleWindows.h"
#include "PIMBalloon.h"
#include "PIMPopCal.h"
#include "PimEdit.h"
#include "SearchCommands.h"
#include "SearchFrames.h"
#include "SearchProgressDlg.h"
#include "FukuroHold.h"
#include "SearchRun.h"
#include "SearchTestDb.h"
#include "SearchView.h"
#include "SecondSuite.h"
#include "UserWay.h"
#include "MsgId.h"
#include "EachPass.h"
#include "HostIds.h"
#include "Ostra.h"
#include "WaitFor.h"
#include "WindowMessages.h"
#include "WorkBoxStops.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace searchtest {
namespace {

using korvtest::WaitFor;

// The view lets events through before every record when its interval is 0:
// each pass of the loop is then one record.
using korvtest::CEachPass;

class SearchWindow : public korvtest::ModuleWindows<SearchDb> {
 protected:
  CSearchView* Open() {
    m_frame = Keep(NewSearchFrame());
    return m_frame ? SearchViewOf(m_frame) : nullptr;
  }
  static QAbstractButton* Button(CSearchView* v, int id) { return qobject_cast<QAbstractButton*>(v->Control(id)); }
  static void Type(CPimEdit* edit, const QString& text) {
    QWidget* w = edit->GetEditor();
    w->setFocus();
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  static void Click(CSearchView* v, int id) { QTest::mouseClick(Button(v, id), Qt::LeftButton); }
  int Count(int32_t method) const { return Calls(method); }
  std::vector<korvtest::CHostWindowRequest> Lists() const {
    std::vector<korvtest::CHostWindowRequest> lists;
    for (const auto& r : m_log.opened) {
      if (r.method == HostMethod_OpenListWindow) lists.push_back(r);
    }
    return lists;
  }

  QPointer<CCommandFrame> m_frame;
};

TEST_F(SearchWindow, OpensWithEveryKindAndTheResultBoxOffered) {
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("検索 - search"));
  for (int id = SearchCtl_Plan; id <= SearchCtl_Document; ++id) {
    EXPECT_TRUE(Button(v, id)->isChecked()) << id;
    // Each kind button shows its kind's picture: something is drawn in it.
    const QImage picture = Button(v, id)->icon().pixmap(16, 16).toImage();
    bool drawn = false;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) drawn = drawn || qAlpha(picture.pixel(x, y)) != 0;
    EXPECT_TRUE(drawn) << id;
  }
  EXPECT_TRUE(Button(v, SearchCtl_All)->isChecked());
  EXPECT_TRUE(Button(v, SearchCtl_UseKeyword1)->isChecked());
  EXPECT_TRUE(v->KeywordEdit(1)->isEnabled());
  EXPECT_FALSE(v->KeywordEdit(2)->isEnabled());
  EXPECT_FALSE(v->Control(SearchCtl_Join)->isEnabled());
  EXPECT_FALSE(v->Control(SearchCtl_From)->isEnabled());
  EXPECT_FALSE(v->Control(SearchCtl_Cabinet)->isEnabled());
  auto* cabinets = qobject_cast<QComboBox*>(v->Control(SearchCtl_Cabinet));
  auto* boxes = qobject_cast<QComboBox*>(v->Control(SearchCtl_Box));
  EXPECT_EQ(cabinets->itemText(0), QStringLiteral("*検索結果"));
  EXPECT_EQ(boxes->itemText(0), QStringLiteral("検索結果"));
  // A fixed frame, no smaller than its minimum.
  EXPECT_EQ(m_frame->minimumSize(), m_frame->maximumSize());
  EXPECT_GE(m_frame->width(), 409);
  EXPECT_GE(m_frame->height(), 339);
  EXPECT_EQ(SearchFrameMinimum(96), QSize(409, 339));
  EXPECT_EQ(SearchFrameMinimum(144), QSize(470, 420));

  // Ticking the second keyword opens its edit and the join; the period its calendars.
  Click(v, SearchCtl_UseKeyword2);
  EXPECT_TRUE(v->KeywordEdit(2)->isEnabled());
  EXPECT_TRUE(v->Control(SearchCtl_Join)->isEnabled());
  Click(v, SearchCtl_UsePeriod);
  EXPECT_TRUE(v->Control(SearchCtl_To)->isEnabled());
  // The last kind stays selected.
  for (int id = SearchCtl_Plan; id <= SearchCtl_Document; ++id) Click(v, id);
  EXPECT_TRUE(Button(v, SearchCtl_Document)->isChecked());
}

TEST_F(SearchWindow, KeywordWithAQuoteFindsExactlyTheMatchingMemo) {
  const int32_t quoted = PutMemo("取引先は他\"社です");
  PutMemo("取引先は他社です");
  PutSchedule("他社と打合せ");
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  Type(v->KeywordEdit(1), QStringLiteral("他\"社"));
  Click(v, SearchCtl_Start);

  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({quoted}));
  const auto lists = Lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].kind, WindowKind_FileBoxList);
  EXPECT_EQ(lists[0].folder, FUKURO_SEARCHRESULT);
  EXPECT_EQ(Count(HostMethod_NotifyBox), 1);
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(m_frame->isEnabled());
  EXPECT_TRUE(v->Control(SearchCtl_Start)->isEnabled());
  EXPECT_EQ(v->Progress(), nullptr);
}

TEST_F(SearchWindow, RefusedSettingsSayWhyAndGiveTheFocusBack) {
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  QWidget* editor = v->KeywordEdit(1)->GetEditor();
  editor->setFocus();
  QApplication::setActiveWindow(m_frame);
  Click(v, SearchCtl_Start);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"742"});
  EXPECT_TRUE(Lists().empty());

  m_boxes.clear();
  Type(v->KeywordEdit(1), QStringLiteral("会議한"));
  Click(v, SearchCtl_Start);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"キーワードに検索できない文字が含まれています。"});

  m_boxes.clear();
  v->KeywordEdit(1)->SetWindowText(Utf8ToCp932("会議"));
  Click(v, SearchCtl_UsePeriod);
  v->Calendar(false)->SetDate(CPIMTime(2024, 2, 1, 0, 0, 0));
  v->Calendar(true)->SetDate(CPIMTime(2024, 1, 31, 0, 0, 0));
  editor->setFocus();
  Click(v, SearchCtl_Start);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"743"});
  EXPECT_TRUE(Lists().empty());
  EXPECT_TRUE(Folder(FUKURO_SEARCHRESULT).empty());
}

// 検索開始 while another suite's search fills the result box of the
// database (held here at the other suite's run, in a process of its own):
// the window says so at once, in words, shows no progress and touches
// nothing: the results shown stay, and the open result lists are told
// nothing. Once the other suite's run has ended, the search runs.
TEST_F(SearchWindow, AStartWhileAnotherSuiteSearchesIsRefusedInWordsAndTouchesNothing) {
  const int32_t earlier = PutMemo("前回の結果");
  const int32_t hit = PutMemo("一致");
  PutInto(FUKURO_SEARCHRESULT, {earlier});
  const int32_t db = m_db;
  korvtest::CSecondSuite other([db](CULDAObj& obj, korvtest::CChildProcess& self) {
    CFukuroHold running(obj, db, FUKURO_SEARCHRESULT);
    if (!running.IsHeld()) return false;
    self.Tell('s');
    self.AwaitGo();
    return true;
  });
  ASSERT_EQ(other.Start(), 's');
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  Type(v->KeywordEdit(1), QStringLiteral("一致"));
  bool progressShown = false;
  CEachPass watch([&](int) { progressShown = progressShown || v->Progress() != nullptr; });
  Click(v, SearchCtl_Start);
  watch.Stop();
  EXPECT_EQ(m_boxes, std::vector<std::string>{std::string(kSearchBusyText)});
  EXPECT_FALSE(progressShown) << "a refused search showed its progress";
  EXPECT_EQ(Count(HostMethod_NotifyBox), 0);
  EXPECT_TRUE(Lists().empty());
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({earlier}));
  EXPECT_TRUE(v->Control(SearchCtl_Start)->isEnabled());

  other.Go();
  ASSERT_TRUE(other.Done());
  m_boxes.clear();
  Click(v, SearchCtl_Start);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({hit}));
  EXPECT_EQ(Lists().size(), 1u);
}

TEST_F(SearchWindow, NothingFoundSays870AndClosesTheResultLists) {
  PutMemo("前回の結果");
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  Type(v->KeywordEdit(1), QStringLiteral("どこにもない"));
  QTest::keyClick(v->KeywordEdit(1)->GetEditor(), Qt::Key_Return);  // the default button
  EXPECT_EQ(m_boxes, std::vector<std::string>{"870"});
  EXPECT_EQ(Count(HostMethod_NotifyBox), 1);
  EXPECT_TRUE(Lists().empty());
}

TEST_F(SearchWindow, StopKeepsWhatWasFoundAndCloseWaitsForTheRun) {
  std::vector<int32_t> memos;
  for (int i = 0; i < 6; ++i) memos.push_back(PutMemo("一致"));
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  v->SetPumpInterval(0);
  Type(v->KeywordEdit(1), QStringLiteral("一致"));
  QString shown;
  bool stayed = true;
  CEachPass counter([&](int pass) {
    if (pass == 2) {
      // Closing while it runs does nothing.
      m_frame->close();
      Click(v, SearchCtl_CloseButton);
      stayed = m_frame->isVisible() && v->IsRunning() && !m_frame->isEnabled();
    }
    // One pass before each record: the five folders of plans, schedules and
    // action items (empty) take passes 2 to 6, the memos follow.
    if (pass == 10) {
      ASSERT_NE(v->Progress(), nullptr);
      QTest::mouseClick(v->Progress()->StopButton(), Qt::LeftButton);
      shown = v->Progress()->Text();
    }
  });
  Click(v, SearchCtl_Start);
  counter.Stop();

  EXPECT_TRUE(stayed);
  EXPECT_EQ(m_log.closed, 0);
  EXPECT_EQ(shown, QStringLiteral("検索を中止します。お待ちください"));
  const std::vector<uint32_t> found = Sorted(FUKURO_SEARCHRESULT);
  EXPECT_GT(found.size(), 0u);
  EXPECT_LT(found.size(), memos.size());
  EXPECT_EQ(Lists().size(), 1u);
  EXPECT_TRUE(m_frame->isVisible());
}

// A search stopped while it runs, by its box's 中止 pressed with the
// pointer, by Esc in the box and by the box's close: the box that follows
// says that it was stopped and how many records it found by then, which
// the result box holds and the list opens on. A stopped search used to
// open the list without a word, or say 「条件に合うデータは見つかりません
// でした。」 as though it had looked everywhere.
TEST_F(SearchWindow, AStopByTheButtonEscOrTheBoxsCloseSaysSoAndHowManyWereFound) {
  for (int i = 0; i < 6; ++i) PutMemo("一致");
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  v->SetPumpInterval(0);
  Type(v->KeywordEdit(1), QStringLiteral("一致"));
  for (const userway::EBoxLeave way : userway::kBoxLeaves) {
    SCOPED_TRACE(userway::NameOf(way));
    m_boxes.clear();
    const size_t listsBefore = Lists().size();
    std::string said;
    m_answer = [&said](const CBoxRequest& r) {
      said = Cp932ToUtf8(r.text);
      return r.defaultButton;
    };
    bool stopGiven = false;
    CEachPass counter([&](int pass) {
      // The memos' folder comes after the plans', the schedules' and the
      // action items': two memos have been read by the tenth pass.
      if (pass != 10 || !v->Progress()) return;
      stopGiven = true;
      userway::LeaveBox(way, v->Progress(), v->Progress()->StopButton());
    });
    Click(v, SearchCtl_Start);
    counter.Stop();
    m_answer = nullptr;

    ASSERT_TRUE(stopGiven);
    const size_t found = Folder(FUKURO_SEARCHRESULT).size();
    EXPECT_GT(found, 0u);
    EXPECT_LT(found, 6u);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"893"});
    EXPECT_EQ(said, "検索を中止しました。\n中止するまでに見つかったデータを表示します。\n見つかったデータ：" +
                        std::to_string(found) + "件");
    EXPECT_EQ(Lists().size(), listsBefore + 1);
  }
}

// The earlier search left many results; the next one is stopped at once.
// The run ends at the next turn of the loop after the click (not after the
// previous results have left a part at a time), and what it leaves is an
// empty result box, never a part of the old results.
TEST_F(SearchWindow, StopRightAfterTheStartIsAnsweredAtOnceWhateverTheEarlierResultHeld) {
  std::vector<int32_t> previous;
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_MEMO, 8 * kSearchStorePart,
                                  [](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo("old"); },
                                  &previous),
            KIT_OK);
  PutInto(FUKURO_SEARCHRESULT, previous);
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  v->SetPumpInterval(0);
  Type(v->KeywordEdit(1), QStringLiteral("一致"));
  bool stopped = false;
  int passesAfterStop = 0;
  QString why;
  CEachPass counter([&](int) {
    if (stopped) {
      if (v->IsRunning()) ++passesAfterStop;
    } else if (v->Progress() && v->Progress()->isVisible()) {
      QPushButton* stop = v->Progress()->StopButton();
      stopped = userway::Click(stop, stop->rect().center(), Qt::LeftButton, {}, &why);
    }
  });
  Click(v, SearchCtl_Start);
  counter.Stop();

  ASSERT_TRUE(stopped) << why.toStdString();
  EXPECT_LE(passesAfterStop, 2);
  // Stopped with nothing found: never the words of a search that looked
  // everywhere (870).
  EXPECT_EQ(m_boxes, std::vector<std::string>{"892"});
  EXPECT_TRUE(Folder(FUKURO_SEARCHRESULT).empty());
  EXPECT_TRUE(Lists().empty());
}

// The suite quits during a run: the host asks every window to close, in its
// two steps. The run stops at its next record as on 中止, what it found
// stays in the result box, no list opens, and the window goes once the run
// has returned (not under it).
TEST_F(SearchWindow, TheHostsCloseStopsTheRunKeepsItsHitsAndClosesAfterIt) {
  for (int i = 0; i < 6; ++i) PutMemo("一致");
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  v->SetPumpInterval(0);
  Type(v->KeywordEdit(1), QStringLiteral("一致"));
  int32_t mayClose = -1;
  bool waited = false;
  QString shown;
  CEachPass counter([&](int pass) {
    // The memos' folder comes after the plans', the schedules' and the
    // action items': two memos have been read by the tenth pass.
    if (pass != 10) return;
    CHostEvent ask{HostEvent_QueryClose, {kQueryCloseAsk}, &mayClose};
    v->Ostra()->FireHostEvent(ask);
    v->Ostra()->FireHostEvent(CHostEvent{HostEvent_QueryClose, {kQueryCloseNow}});
    waited = m_frame && m_frame->isVisible() && v->IsRunning() && m_log.closed == 0;
    if (v->Progress()) shown = v->Progress()->Text();
  });
  Click(v, SearchCtl_Start);
  counter.Stop();

  EXPECT_EQ(mayClose, 1);
  EXPECT_TRUE(waited) << "the window went under its run";
  EXPECT_EQ(shown, QStringLiteral("検索を中止します。お待ちください"));
  const size_t found = Folder(FUKURO_SEARCHRESULT).size();
  EXPECT_GT(found, 0u);
  EXPECT_LT(found, 6u);
  EXPECT_TRUE(Lists().empty());
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_TRUE(m_frame.isNull() || m_frame->isHidden());
}

TEST_F(SearchWindow, TheResultBoxChosenRefinesThePreviousResults) {
  const int32_t red = PutMemo("赤"), both = PutMemo("赤と青");
  PutMemo("青");
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  Type(v->KeywordEdit(1), QStringLiteral("赤"));
  Click(v, SearchCtl_Start);
  ASSERT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({red, both}));

  // The first cabinet entry and its one box stand for the results.
  Click(v, SearchCtl_UseBox);
  v->KeywordEdit(1)->SetWindowText(Utf8ToCp932("青"));
  Click(v, SearchCtl_Start);
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({both}));
  EXPECT_EQ(Sorted(FUKURO_SEARCHWORK), Ids({red, both}));
  EXPECT_EQ(Lists().size(), 2u);
}

TEST_F(SearchWindow, SearchInsideABoxOfACabinet) {
  const int32_t inBox = PutMemo("報告書"), outside = PutMemo("報告書");
  const int32_t schedule = PutSchedule("報告書");
  int32_t box = 0;
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
    const int cabinet = other.GetCabCount();
    int32_t id = 0;
    ASSERT_EQ(other.PutCab(m_db, Utf8ToCp932("書庫"), &id), KIT_OK);
    ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
    ASSERT_EQ(other.PutKFl(m_db, cabinet, Utf8ToCp932("月報"), &box), KIT_OK);
  }
  PutInto(box, {inBox, schedule});
  (void)outside;
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  auto* cabinets = qobject_cast<QComboBox*>(v->Control(SearchCtl_Cabinet));
  auto* boxes = qobject_cast<QComboBox*>(v->Control(SearchCtl_Box));
  Click(v, SearchCtl_UseBox);
  const int index = cabinets->findText(QStringLiteral("書庫"));
  ASSERT_GT(index, 0);
  cabinets->setCurrentIndex(index);
  Q_EMIT cabinets->activated(index);
  ASSERT_EQ(boxes->count(), 1);
  EXPECT_EQ(boxes->itemText(0), QStringLiteral("月報"));
  // Only memos: the schedule of the box is left out.
  for (int id = SearchCtl_Plan; id <= SearchCtl_Document; ++id) {
    if (id != SearchCtl_Plan + 2) Click(v, id);
  }
  Type(v->KeywordEdit(1), QStringLiteral("報告"));
  Click(v, SearchCtl_Start);
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({inBox}));

  // The box deleted elsewhere: the lists fall back to their first entries.
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
    ASSERT_EQ(other.DelKFl(m_db, index, 0), KIT_OK);
    other.BeginAdviseData();
  }
  EXPECT_TRUE(WaitFor([&] { return boxes->count() == 0 || boxes->itemText(0) != QStringLiteral("月報"); }));
}

// Another program puts a cabinet before the one chosen after this window
// listed them: the chosen cabinet's boxes are offered, not those of
// whatever stands at its old place.
TEST_F(SearchWindow, TheChosenCabinetsBoxesAreOfferedAfterAnotherProgramMovedTheCabinets) {
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  int32_t box = 0;
  for (const char* name : {"書庫", "倉庫"}) {
    ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
    const int cabinet = other.GetCabCount();
    ASSERT_EQ(other.PutCab(m_db, Utf8ToCp932(name), nullptr), KIT_OK);
    ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
    ASSERT_EQ(other.PutKFl(m_db, cabinet, Utf8ToCp932(std::string(name) + "の箱"), &box), KIT_OK);
  }
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  auto* cabinets = qobject_cast<QComboBox*>(v->Control(SearchCtl_Cabinet));
  auto* boxes = qobject_cast<QComboBox*>(v->Control(SearchCtl_Box));
  const int index = cabinets->findText(QStringLiteral("書庫"));
  ASSERT_GT(index, 0);
  // 倉庫 goes first, with no notice to this window.
  ASSERT_EQ(other.LoadCabCData(m_db), KIT_OK);
  ASSERT_EQ(other.MoveCab(m_db, other.GetCabCount() - 1, 1), KIT_OK);
  Click(v, SearchCtl_UseBox);
  cabinets->setCurrentIndex(index);
  Q_EMIT cabinets->activated(index);
  ASSERT_EQ(boxes->count(), 1);
  EXPECT_EQ(boxes->itemText(0), QStringLiteral("書庫の箱"));
}

TEST_F(SearchWindow, AnotherDatabaseOpensItsSearchWindow) {
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  ChooseInNextDatabaseChoice(second);
  EXPECT_TRUE(m_frame->RunCommand(SearchCmd_OtherDatabase));
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].method, HostMethod_OpenWindow);
  EXPECT_EQ(m_log.opened[0].db, second);
  EXPECT_EQ(m_log.opened[0].kind, WindowKind_Search);
}

TEST_F(SearchWindow, EditCommandsFollowTheKeywordFocusAndCloseWritesThePlace) {
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  QApplication::setActiveWindow(m_frame);
  v->KeywordEdit(1)->SetWindowText(Utf8ToCp932("議事録"));
  v->KeywordEdit(1)->GetEditor()->setFocus();
  v->KeywordEdit(1)->SetSel(0, -1);
  EXPECT_TRUE(m_frame->IsCommandEnabled(SearchCmd_Copy));
  EXPECT_TRUE(m_frame->IsCommandEnabled(SearchCmd_Cut));
  EXPECT_FALSE(m_frame->IsCommandEnabled(SearchCmd_Help));
  v->Control(SearchCtl_Start)->setFocus();
  EXPECT_FALSE(m_frame->IsCommandEnabled(SearchCmd_Copy));

  // A pointer resting on a kind button names it in the balloon.
  QTest::mouseMove(v->Control(SearchCtl_Plan + 2));
  EXPECT_TRUE(WaitFor([&] { return v->Balloon()->isVisible(); }, 2000));
  EXPECT_EQ(v->Balloon()->text(), QStringLiteral("メモ"));

  // A day the calendars cannot take is refused in words.
  CWinMessageEvent badDay(static_cast<UINT>(MsgId[26]), 0, 0);
  QCoreApplication::sendEvent(v->Control(SearchCtl_From)->parentWidget(), &badDay);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"847"});

  EXPECT_TRUE(m_frame->RunCommand(SearchCmd_Close));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_TRUE(m_frame->isHidden());
  EXPECT_EQ(m_log.props[HostProp_WindowLeft], m_frame->x());
}

// Every command of the menu, and every key of the window, once each as a
// person gives it: the edit commands act on the keyword being typed.
TEST_F(SearchWindow, EveryMenuCommandAndKeyWorks) {
  int32_t second = 0;
  std::string secondName = "second";
  ASSERT_EQ(m_obj.Create(secondName, &second), KIT_OK);
  CSearchView* v = Open();
  ASSERT_NE(v, nullptr);
  auto* edit = qobject_cast<QLineEdit*>(v->KeywordEdit(1)->GetEditor());
  ASSERT_NE(edit, nullptr);
  // The window has no tool-bar buttons, so no strip stands between the menu
  // and the form.
  EXPECT_EQ(v->mapTo(m_frame, QPoint(0, 0)).y(), m_frame->menuBar()->geometry().bottom() + 1);
  QClipboard* clipboard = QApplication::clipboard();
  auto typeAll = [&](const QString& text) {
    edit->setFocus();
    edit->selectAll();
    Type(v->KeywordEdit(1), text);
    edit->selectAll();
  };
  const DBSelectFunction old = SetDBSelectFunction([second](CDBSelectModel& model) {
    model.Load();
    for (size_t row = 0; row < model.Rows().size(); ++row)
      if (model.Rows()[row].id == uint32_t(second)) return model.Choose(static_cast<int>(row));
    return false;
  });
  const std::vector<userway::CCommandCase> menu = {
      {SearchCmd_OtherDatabase, "opens the search window of the database chosen", {},
       [&] {
         return !m_log.opened.empty() && m_log.opened.back().db == second &&
                m_log.opened.back().kind == WindowKind_Search;
       }},
      {SearchCmd_Cut, "cuts the keyword", [&] { typeAll(QStringLiteral("議事録")); },
       [&] { return edit->text().isEmpty() && clipboard->text() == QStringLiteral("議事録"); }},
      {SearchCmd_Paste, "pastes it back", {}, [&] { return edit->text() == QStringLiteral("議事録"); }},
      {SearchCmd_Copy, "copies the keyword",
       [&] {
         clipboard->clear();
         edit->selectAll();
       },
       [&] { return clipboard->text() == QStringLiteral("議事録") && edit->text() == QStringLiteral("議事録"); }},
      {SearchCmd_Undo, "undoes the last typing", [&] { typeAll(QStringLiteral("月報")); },
       [&] { return edit->text() != QStringLiteral("月報"); }},
  };
  bool enabled = true, checked = false;
  ASSERT_TRUE(userway::MenuItemState(m_frame, SearchCmd_Help, &enabled, &checked));
  EXPECT_FALSE(enabled);  // no help viewer here
  userway::ExpectCommandsWork(m_frame, menu);
  SetDBSelectFunction(old);

  const struct {
    const char* what;
    QKeySequence keys;
    std::function<void()> arrange;
    std::function<bool()> happened;
  } keys[] = {
      {"Shift+Del cuts", QKeySequence(Qt::SHIFT | Qt::Key_Delete), [&] { typeAll(QStringLiteral("週報")); },
       [&] { return edit->text().isEmpty() && clipboard->text() == QStringLiteral("週報"); }},
      {"Shift+Ins pastes", QKeySequence(Qt::SHIFT | Qt::Key_Insert), {},
       [&] { return edit->text() == QStringLiteral("週報"); }},
      {"Ctrl+Ins copies", QKeySequence(Qt::CTRL | Qt::Key_Insert),
       [&] {
         clipboard->clear();
         edit->selectAll();
       },
       [&] { return clipboard->text() == QStringLiteral("週報"); }},
      {"Alt+Backspace undoes", QKeySequence(Qt::ALT | Qt::Key_Backspace), [&] { typeAll(QStringLiteral("日報")); },
       [&] { return edit->text() != QStringLiteral("日報"); }},
      {"Ctrl+W closes", QKeySequence(Qt::CTRL | Qt::Key_W), {},
       [&] { return (m_frame.isNull() || m_frame->isHidden()) && m_log.closed == 1; }},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.what);
    if (k.arrange) k.arrange();
    QString why;
    EXPECT_TRUE(userway::PressKeys(m_frame, k.keys, &why)) << why.toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(k.happened());
  }
}

}  // namespace
}  // namespace searchtest
