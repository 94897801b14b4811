// The module's windows driven as a person would: the condition dialog, the
// notice of kinds without duplicates, the result dialogs and their deletes.
#include "AstrelView.h"
#include "BoxRequest.h"
#include "CloseDuringBox.h"
#include "CodePage.h"
#include "DupCheckDialog.h"
#include "DupCheckEngine.h"
#include "DupProgressDialog.h"
#include "DupResultDialog.h"
#include "DupTestDb.h"
#include "EachPass.h"
#include "HostIds.h"
#include "Ostra.h"
#include "RemovalGate.h"
#include "Sql.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WorkBoxStops.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using korvtest::WaitFor;

// Every card the same: a search run to its end lists them all. The search
// gives a turn every 256 cards, so a stop at its first turn comes with most
// of the book still to go.
constexpr int kSameCards = 256 * 8;

class AstrelWindow : public duptest::DupDb {
 protected:
  void TearDown() override {
    delete m_frame.data();
    DupDb::TearDown();
  }

  // Opens the module; conditions is applied to the condition dialog, which
  // is then confirmed (or cancelled when conditions answers false).
  void Open(std::function<bool(CDupCheckDialog&)> conditions) {
    auto answer = std::make_shared<std::function<void()>>();
    *answer = [this, conditions, answer] {
      auto* dialog = dynamic_cast<CDupCheckDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        QTimer::singleShot(10, *answer);
        return;
      }
      if (conditions(*dialog))
        QTest::mouseClick(dialog->RunButton(), Qt::LeftButton);
      else
        dialog->reject();
      if (dialog->isVisible()) dialog->reject();  // refused: the test looks at the box
    };
    QTimer::singleShot(0, *answer);
    m_frame = new CAstrelFrame;
    ASSERT_TRUE(m_frame->View()->Init());
    m_frame->show();
    EXPECT_FALSE(m_frame->isVisible());
    ASSERT_TRUE(WaitFor([this] { return !m_frame || m_frame->View()->RunsEnded() > 0; }));
    *answer = nullptr;  // the answer held itself to ask again; let it go
  }

  CAstrelView* View() { return m_frame ? m_frame->View() : nullptr; }

  // The module run over the addresses alone.
  void OpenOnAddresses() {
    Open([](CDupCheckDialog& d) {
      d.ScheduleBox()->setChecked(false);
      d.ActionBox()->setChecked(false);
      return true;
    });
  }

  // The check run on the addresses alone, stopped by stop at the first turn
  // its progress box shows. Whether the stop came, and the turns given with
  // the box still up after it: the search ends at its next ask, so at most
  // one, where a search run on gives a turn every 256 cards.
  void RunStopped(const std::function<void(CDupProgressDialog*)>& stop, bool* stopGiven, int* turnsAfterStop) {
    *stopGiven = false;
    *turnsAfterStop = 0;
    korvtest::CEachPass pass([&](int) {
      CDupProgressDialog* progress = ProgressShown();
      if (*stopGiven) {
        if (progress) ++*turnsAfterStop;
        return;
      }
      if (!progress || !View()) return;
      *stopGiven = true;
      stop(progress);
    });
    OpenOnAddresses();
    pass.Stop();
  }

  // The progress dialog while the search shows it.
  static CDupProgressDialog* ProgressShown() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<CDupProgressDialog*>(top); d && d->isVisible()) return d;
    return nullptr;
  }

  // kSameCards cards, all alike; their ids.
  std::vector<int32_t> PutSameCards() {
    korvfill::CAddressFields same;
    same.name = "Sato";
    same.reading = "sato";
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillAddresses(m_obj, m_db, kSameCards, korvfill::Same(same), &ids), KIT_OK);
    return ids;
  }

  // The module run over the action items only: their result dialog.
  CDupResultDialog* OpenActionDuplicates() {
    Open([](CDupCheckDialog& d) {
      d.ScheduleBox()->setChecked(false);
      d.AddressBox()->setChecked(false);
      return true;
    });
    return m_frame ? View()->Result(1) : nullptr;
  }

  // pairs identical pairs of cards (each pair its own name), then the check
  // on the addresses alone; its result list.
  CDupResultDialog* OpenPairs(int pairs) {
    EXPECT_EQ(korvfill::FillAddresses(m_obj, m_db, 2 * pairs,
                                      [](int i) {
                                        korvfill::CAddressFields f;
                                        f.name = "Name " + std::to_string(i / 2);
                                        f.reading = "reading " + std::to_string(i / 2);
                                        return f;
                                      }),
              KIT_OK);
    OpenOnAddresses();
    return View() ? View()->Result(2) : nullptr;
  }

  QPointer<CAstrelFrame> m_frame;
};

TEST_F(AstrelWindow, NoDuplicatesAnywhereSaysSoAndCloses) {
  PutAddress("Sato", "sato");
  Open([](CDupCheckDialog&) { return true; });
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "スケジュール、アクションリスト、アドレス帳で\n重複するデータは存在しません。");
  EXPECT_TRUE(WaitFor([this] { return m_frame.isNull(); }));
  EXPECT_EQ(m_log.closed, 1);
}

TEST_F(AstrelWindow, TheConditionDialogRefusesWhatCannotRun) {
  Open([](CDupCheckDialog& d) {
    d.ScheduleBox()->setChecked(false);
    d.ActionBox()->setChecked(false);
    d.AddressBox()->setChecked(false);
    return true;
  });
  ASSERT_GE(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "重複ﾁｪｯｸを行う対象ﾃﾞｰﾀを選択してください。");
  m_boxes.clear();
  CDupConditions c;
  c.startDay = CPIMTime(1998, 5, 10, 0, 0, 0);
  c.endDay = CPIMTime(1998, 5, 9, 0, 0, 0);
  EXPECT_EQ(Cp932ToUtf8(ValidateDupConditions(c)),
            "スケジュール重複チェック期間の終了日が開始日より過去にあります。\n終了日は開始日以降を指定してください。");
  c.schedule = false;
  EXPECT_TRUE(ValidateDupConditions(c).empty());
  EXPECT_EQ(Cp932ToUtf8(NoDuplicatesNotice(false, false, true)), "アドレス帳で\n重複するデータは存在しません。");
}

TEST_F(AstrelWindow, AddressDuplicatesAreListedBulkDeletedAndTheModuleClosesWithTheDialog) {
  const int32_t a = PutAddress("Sato", "sato");
  const int32_t b = PutAddress("Sato", "sato");
  const int32_t c = PutAddress("Sato", "sato");
  Open([](CDupCheckDialog& d) {
    d.ScheduleBox()->setChecked(false);
    d.ActionBox()->setChecked(false);
    return true;
  });
  EXPECT_TRUE(m_boxes.empty());
  ASSERT_TRUE(m_frame);
  CDupResultDialog* result = View()->Result(2);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->isVisible());
  EXPECT_EQ(result->List()->topLevelItemCount(), 3);
  EXPECT_FALSE(result->OpenButton()->isEnabled());
  result->List()->topLevelItem(1)->setSelected(true);
  EXPECT_TRUE(result->OpenButton()->isEnabled());
  QTest::mouseClick(result->OpenButton(), Qt::LeftButton);
  ASSERT_EQ(m_log.opened.size(), 1u);
  EXPECT_EQ(m_log.opened[0].db, m_db);
  EXPECT_EQ(m_log.opened[0].kind, 11);

  QTest::mouseClick(result->BulkButton(), Qt::LeftButton);
  EXPECT_TRUE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_FALSE(Exists(c));
  EXPECT_EQ(result->List()->topLevelItemCount(), 1);
  EXPECT_FALSE(result->BulkButton()->isEnabled());

  QTest::mouseClick(result->CloseButton(), Qt::LeftButton);
  EXPECT_TRUE(WaitFor([this] { return m_frame.isNull(); }));
  EXPECT_EQ(m_log.closed, 1);
}

// 一括削除 with one statement failing at each place in turn, from the answer
// to its question on: it deletes its cards and they leave the list, or it
// deletes none, says why, and the list stays whole. A card it could not
// read never leaves the list as if it were deleted.
TEST_F(AstrelWindow, ABulkDeleteThatFailsDeletesNothingSaysSoAndKeepsTheList) {
  const int32_t ids[4] = {PutAddress("Sato", "sato"), PutAddress("Sato", "sato"), PutAddress("Ito", "ito"),
                          PutAddress("Ito", "ito")};
  OpenOnAddresses();
  ASSERT_TRUE(m_frame);
  CDupResultDialog* result = View()->Result(2);
  ASSERT_NE(result, nullptr);
  int failures = 0;
  bool done = false;
  for (int64_t n = 1; n < 200 && !done; ++n) {
    SCOPED_TRACE(n);
    m_boxes.clear();
    m_answer = [n](const CBoxRequest& r) {
      // Armed once the question is answered.
      if (r.type & MB_YESNO) {
        SqlFaults::Clear();
        SqlFaults::FailStatement(n);
        return IDYES;
      }
      return r.defaultButton;
    };
    QString why;
    ASSERT_TRUE(userway::Click(result->BulkButton(), result->BulkButton()->rect().center(), Qt::LeftButton, {}, &why))
        << why.toStdString();
    SqlFaults::Clear();
    const int listed = result->List()->topLevelItemCount();
    if (!Exists(ids[1])) {
      // Done whole: both duplicates gone, the kept cards listed.
      EXPECT_TRUE(Exists(ids[0]) && Exists(ids[2]));
      EXPECT_FALSE(Exists(ids[3]));
      EXPECT_EQ(listed, 2);
      EXPECT_EQ(m_boxes.size(), 1u);  // the question alone
      done = true;
      break;
    }
    ++failures;
    for (int32_t id : ids) EXPECT_TRUE(Exists(id)) << "a part deleted";
    EXPECT_EQ(listed, 4) << "a card left the list that is still stored";
    ASSERT_EQ(m_boxes.size(), 2u) << "the failure was not said";
    EXPECT_TRUE(result->BulkButton()->isEnabled());
  }
  EXPECT_TRUE(done);
  EXPECT_GT(failures, 0);
}

TEST_F(AstrelWindow, ARecordDeletedElsewhereLeavesTheList) {
  PutAction("same", 2);
  const int32_t b = PutAction("same", 2);
  CDupResultDialog* result = OpenActionDuplicates();
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->List()->topLevelItemCount(), 2);
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ACTION, CSelectTips{static_cast<uint32_t>(b)}, true), KIT_OK);
  EXPECT_TRUE(WaitFor([&] { return result->List()->topLevelItemCount() == 1; }));
  EXPECT_EQ(result->Model().Members().GetSize(), 1);
}

TEST_F(AstrelWindow, ManyRecordsDeletedElsewhereLeaveTheList) {
  // More than a notice lists record by record: it names the folder as a whole.
  constexpr int kDeleted = 300;
  PutAction("kept", 2);
  PutAction("kept", 2);
  korvfill::CActionFields same;
  same.memo = "same";
  same.priority = 2;
  std::vector<int32_t> doomed;
  ASSERT_EQ(korvfill::FillActions(m_obj, m_db, kDeleted, korvfill::Same(same), &doomed), KIT_OK);
  CDupResultDialog* result = OpenActionDuplicates();
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->List()->topLevelItemCount(), kDeleted + 2);
  CSelectTips ids;
  for (int32_t id : doomed) ids.Add(static_cast<uint32_t>(id));
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ACTION, ids, true), KIT_OK);
  EXPECT_TRUE(WaitFor([&] { return result->List()->topLevelItemCount() == 2; }))
      << result->List()->topLevelItemCount() << " rows";
  EXPECT_EQ(result->Model().Members().GetSize(), 2);
}

TEST_F(AstrelWindow, DeleteAsksFirstAndRemovesTheSelection) {
  const int32_t a = PutAction("same", 2);
  const int32_t b = PutAction("same", 2);
  Open([](CDupCheckDialog& d) {
    d.ScheduleBox()->setChecked(false);
    d.AddressBox()->setChecked(false);
    return true;
  });
  ASSERT_TRUE(m_frame);
  CDupResultDialog* result = View()->Result(1);
  ASSERT_NE(result, nullptr);
  result->List()->topLevelItem(0)->setSelected(true);
  QTest::keyClick(result->List(), Qt::Key_Delete);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "821");
  EXPECT_FALSE(Exists(a));
  EXPECT_TRUE(Exists(b));
  EXPECT_EQ(result->List()->topLevelItemCount(), 1);
}

// A list emptied by its own 削除 (Ctrl+A, then the button) or by deletes
// made elsewhere leaves nothing to bulk delete: 一括削除 goes grey, and a
// press on it asks nothing.
TEST_F(AstrelWindow, AListEmptiedOfEveryMemberLeavesBulkDeleteDisabled) {
  for (const bool here : {true, false}) {
    SCOPED_TRACE(here ? "削除 in the list" : "deleted elsewhere");
    CDupResultDialog* result = OpenPairs(2);
    ASSERT_NE(result, nullptr);
    QTreeWidget* list = result->List();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    ASSERT_TRUE(result->BulkButton()->isEnabled());
    QString why;
    if (here) {
      ASSERT_TRUE(userway::Click(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center(),
                                 Qt::LeftButton, {}, &why))
          << why.toStdString();
      ASSERT_TRUE(userway::PressKeys(result, QKeySequence::SelectAll, &why)) << why.toStdString();
      ASSERT_TRUE(userway::Click(result->DeleteButton(), result->DeleteButton()->rect().center(), Qt::LeftButton, {},
                                 &why))
          << why.toStdString();
      EXPECT_EQ(m_boxes.back(), "821");
    } else {
      CSelectTips all;
      for (uint32_t id : Folder(FUKURO_ADDRESS)) all.Add(id);
      ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ADDRESS, all, true), KIT_OK);
      ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 0; }));
    }
    EXPECT_TRUE(Folder(FUKURO_ADDRESS).empty());
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_FALSE(result->BulkButton()->isEnabled());
    const size_t boxes = m_boxes.size();
    userway::Click(result->BulkButton(), result->BulkButton()->rect().center(), Qt::LeftButton, {}, &why);
    EXPECT_EQ(m_boxes.size(), boxes) << "the bulk delete asked over an empty list";
    QTest::mouseClick(result->CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([this] { return m_frame.isNull(); }));
  }
}

// The bulk delete's box while it shows.
QWidget* BulkBoxShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible())
      for (auto* label : top->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("一括削除中！")) return top;
  return nullptr;
}

// The result list's deletes take many records out of its change-notice
// registration at once: each id is looked up, and what is left goes to the
// engine once, where one by one each removal walked the list and handed all
// that was left over again (100,000 cards in pairs froze the window for
// half a minute). The records left are still followed afterwards.
TEST_F(AstrelWindow, ADeleteOfManyTakesThemOutOfTheNoticesInOnePass) {
  constexpr int kPairs = 100;
  CDupResultDialog* result = OpenPairs(kPairs);
  ASSERT_NE(result, nullptr);
  QTreeWidget* list = result->List();
  ASSERT_EQ(list->topLevelItemCount(), 2 * kPairs);
  const CAdviseRegistration& registration = result->Registration();
  ASSERT_EQ(registration.GetSize(), 2 * kPairs);

  // 一括削除, はい: one of each pair goes.
  size_t before = registration.Work();
  QString why;
  ASSERT_TRUE(userway::Click(result->BulkButton(), result->BulkButton()->rect().center(), Qt::LeftButton, {}, &why))
      << why.toStdString();
  EXPECT_EQ(Folder(FUKURO_ADDRESS).size(), static_cast<size_t>(kPairs));
  EXPECT_EQ(list->topLevelItemCount(), kPairs);
  EXPECT_EQ(registration.GetSize(), kPairs);
  EXPECT_LE(registration.Work() - before, static_cast<size_t>(4 * kPairs)) << "a walk of the list for each id";

  // A card left is still followed: removed elsewhere, it leaves the list.
  const uint32_t elsewhere = list->topLevelItem(0)->data(0, Qt::UserRole).toUInt();
  ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ADDRESS, CSelectTips{elsewhere}, true), KIT_OK);
  ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == kPairs - 1; }));

  // A click in the list, Ctrl+A, Delete, はい: every card left goes.
  before = registration.Work();
  ASSERT_TRUE(userway::Click(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center(), Qt::LeftButton,
                             {}, &why))
      << why.toStdString();
  ASSERT_TRUE(userway::PressKeys(result, QKeySequence::SelectAll, &why)) << why.toStdString();
  ASSERT_TRUE(userway::PressKeys(result, QKeySequence(Qt::Key_Delete), &why)) << why.toStdString();
  EXPECT_EQ(m_boxes.back(), "821");
  EXPECT_TRUE(Folder(FUKURO_ADDRESS).empty());
  EXPECT_EQ(list->topLevelItemCount(), 0);
  EXPECT_TRUE(registration.IsEmpty());
  EXPECT_FALSE(registration.IsRegistered());
  EXPECT_LE(registration.Work() - before, static_cast<size_t>(4 * kPairs)) << "a walk of the list for each id";
}

// 「一括削除中！」 shows, is painted, and the window's events go on while
// the bulk delete works: the removal is held half-way, and the event loop
// must still turn with the box up.
TEST_F(AstrelWindow, TheBulkDeletesBoxIsPaintedAndTheWindowAnswersWhileItWorks) {
  constexpr int kPairs = 300;
  CDupResultDialog* result = OpenPairs(kPairs);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->List()->topLevelItemCount(), 2 * kPairs);

  // Paint events reaching the box's text.
  struct CPaints : QObject {
    int count = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint)
        if (auto* label = qobject_cast<QLabel*>(o); label && label->text() == QStringLiteral("一括削除中！"))
          ++count;
      return false;
    }
  } paints;
  qApp->installEventFilter(&paints);
  CRemovalGate gate;
  int turnsWithTheBox = 0;
  bool answered = false;
  korvtest::CEachPass pass([&](int) {
    if (!BulkBoxShown() || answered) return;
    ++turnsWithTheBox;
    if (!gate.Held()) return;
    answered = true;
    gate.Release();
  });
  QString why;
  ASSERT_TRUE(userway::Click(result->BulkButton(), result->BulkButton()->rect().center(), Qt::LeftButton, {}, &why))
      << why.toStdString();
  pass.Stop();
  qApp->removeEventFilter(&paints);

  EXPECT_TRUE(answered) << "no turn of the event loop while the removal worked (" << turnsWithTheBox
                        << " turns with the box up)";
  EXPECT_GT(paints.count, 0) << "the box was never painted";
  EXPECT_EQ(Folder(FUKURO_ADDRESS).size(), static_cast<size_t>(kPairs));
  EXPECT_EQ(result->List()->topLevelItemCount(), kPairs);
  EXPECT_EQ(BulkBoxShown(), nullptr) << "the box stayed";
}

// The host asks the module to close while a result list's delete question
// is up: the question stays until answered, then the list and the module go,
// and nothing is deleted.
TEST_F(AstrelWindow, AQueryCloseDuringTheDeleteQuestionClosesAfterTheBox) {
  const int32_t ids[2] = {PutAction("same", 2), PutAction("same", 2)};
  // Only the actions are compared: their result list is the second.
  Open([](CDupCheckDialog& d) {
    for (QCheckBox* other : {d.ScheduleBox(), d.AddressBox()}) other->setChecked(false);
    return true;
  });
  CDupResultDialog* result = View() ? View()->Result(1) : nullptr;
  ASSERT_NE(result, nullptr);
  QTreeWidget* list = result->List();
  QString why;
  ASSERT_TRUE(userway::Click(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center(), Qt::LeftButton,
                             {}, &why))
      << why.toStdString();
  EXPECT_TRUE(userway::WaitedForTheBox(userway::CloseDuringBox(
      result, [result] { EXPECT_TRUE(userway::PressKeys(result, QKeySequence(Qt::Key_Delete))); },
      userway::HostQueryClose(View()->Ostra()), QStringLiteral("いいえ"))));
  EXPECT_TRUE(WaitFor([this] { return m_frame.isNull(); }));
  for (int32_t id : ids) EXPECT_TRUE(Exists(id)) << id;
}

// The settings 実行 wrote, every card still there: what a stop leaves.
void ExpectNothingDeleted(int32_t db, const std::vector<int32_t>& ids, const std::vector<uint32_t>& book) {
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::string fields;
  other.EstFileReadStr(db, kDupSection, "Address", "error", fields);
  EXPECT_EQ(fields, "NAME:OFCE:SCTN:PSTN:ZIP2:ADR2:CRMK:ZIPC:ADR1:BRTH:RMRK:MARK:SCRT");
  EXPECT_EQ(book.size(), static_cast<size_t>(kSameCards));
  for (const int32_t id : {ids.front(), ids.back()})
    EXPECT_NE(std::find(book.begin(), book.end(), static_cast<uint32_t>(id)), book.end()) << id;
}

// The search stopped while it runs by a person, with its box's 中止 pressed
// with the pointer, Esc in the box or the box's close: each way the search
// ends at its next turn, the box that follows says it was stopped and how
// many groups it found by then, and their result list opens on the cards
// read before the stop; nothing is deleted. A stopped check used to end
// without a word of what it had found.
TEST_F(AstrelWindow, AStopByTheButtonEscOrTheBoxsCloseSaysSoAndListsWhatWasFound) {
  const std::vector<int32_t> ids = PutSameCards();
  ASSERT_EQ(ids.size(), static_cast<size_t>(kSameCards));

  for (const userway::EBoxLeave way : userway::kBoxLeaves) {
    SCOPED_TRACE(userway::NameOf(way));
    m_boxes.clear();
    bool stopGiven = false;
    int turnsAfterStop = 0;
    RunStopped([way](CDupProgressDialog* progress) {
      userway::LeaveBox(way, progress, progress->findChild<QPushButton*>());
    }, &stopGiven, &turnsAfterStop);

    EXPECT_TRUE(stopGiven) << "the search gave no turn while its progress showed";
    EXPECT_LE(turnsAfterStop, 1) << "the search went on after the stop";
    EXPECT_EQ(ProgressShown(), nullptr);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"重複チェックを中止しました。\n"
                                                "中止するまでに見つかった重複データを表示します。\n"
                                                "アドレス帳：1組"});
    CDupResultDialog* result = View() ? View()->Result(2) : nullptr;
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVisible());
    const int listed = result->List()->topLevelItemCount();
    EXPECT_GT(listed, 1);
    EXPECT_LT(listed, kSameCards);
    ExpectNothingDeleted(m_db, ids, Folder(FUKURO_ADDRESSBOOK));
    delete m_frame.data();
  }
}

// The suite's close (the host's two steps) while the search runs stops it
// as 中止 does, but the suite is going: nothing is said, no result list
// opens, the module goes once the run has returned (not under it), and
// nothing is deleted.
TEST_F(AstrelWindow, TheSuitesCloseStopsTheSearchAndSaysNothing) {
  const std::vector<int32_t> ids = PutSameCards();
  ASSERT_EQ(ids.size(), static_cast<size_t>(kSameCards));
  int32_t mayClose = -1;
  bool stopGiven = false, waited = false;
  int turnsAfterStop = 0;
  RunStopped([&](CDupProgressDialog*) {
    CHostEvent ask{HostEvent_QueryClose, {kQueryCloseAsk}, &mayClose};
    View()->Ostra()->FireHostEvent(ask);
    View()->Ostra()->FireHostEvent(CHostEvent{HostEvent_QueryClose, {kQueryCloseNow}});
    EXPECT_EQ(mayClose, 1);
    waited = m_frame && m_log.closed == 0;
  }, &stopGiven, &turnsAfterStop);
  EXPECT_TRUE(WaitFor([this] { return m_frame.isNull(); }));

  EXPECT_TRUE(stopGiven) << "the search gave no turn while its progress showed";
  EXPECT_TRUE(waited) << "the module went under its run";
  EXPECT_LE(turnsAfterStop, 1) << "the search went on after the stop";
  EXPECT_EQ(ProgressShown(), nullptr);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->isVisible() && dynamic_cast<CDupResultDialog*>(top)) << "a result list opened";
  EXPECT_EQ(m_log.closed, 1);
  ExpectNothingDeleted(m_db, ids, Folder(FUKURO_ADDRESSBOOK));
}

}  // namespace
