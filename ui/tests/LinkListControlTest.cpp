// The link list's controller in a small record window: what the list's
// keys, drops, drags and menu do to the window's links, what the window is
// asked (open, the delete question, the drag) and which boxes it shows.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "DropTake.h"
#include "LinkListControl.h"
#include "MsgId.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "QuenbyTestDb.h"
#include "Sql.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using quenbytest::PutRecord;
using quenbytest::SeededDb;

// A record window with a link list and a second list of its own, which
// hands every message to the controller first and records what the
// controller asked of it.
class CLinkWindow : public QWidget {
 public:
  CLinkWindow(CULDAObj& obj, int32_t db, const std::function<void(CLinkListOwner&)>& adjust = {}) {
    resize(300, 300);
    m_list = new CPIMList;
    m_list->Create(&obj, db, this, QRect(0, 0, 300, 140), 2009, 0x10000000, CPIMList::kFlagGivenOrder);
    m_other = new CPIMList;
    m_other->Create(&obj, db, this, QRect(0, 150, 300, 140), 2010, 0x10000000, 0);
    CLinkListOwner owner;
    owner.obj = &obj;
    owner.links = &links;
    owner.secretMode = [this] { return secretMode; };
    owner.readFailed = [this](int32_t status) { failures.push_back(status); };
    owner.beforeOpen = [this] { calls.push_back("before open"); };
    owner.openRecords = [this](const std::vector<uint16_t>& kinds, const CSelectTips& ids) {
      ++openings;
      for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] != 0) opened.emplace_back(static_cast<int32_t>(ids.GetAt(static_cast<int>(i))), kinds[i]);
    };
    owner.confirmDelete = [this] {
      calls.push_back("asked");
      return answer;
    };
    owner.linksChanging = [this] { calls.push_back("changing"); };
    owner.linksChanged = [this] { calls.push_back("changed"); };
    owner.dragOut = [this](const CSelectTips& ids) {
      dragged = ids;
      return CDropMove{moved, nullptr};
    };
    owner.showBox = [this](int number) { boxes.push_back(number); };
    owner.closed = [this] { return closed; };
    if (adjust) adjust(owner);
    m_control = new CLinkListControl(m_list, std::move(owner), this);
  }

  CPIMList* List() const { return m_list; }
  CPIMList* Other() const { return m_other; }
  CLinkListControl* Control() const { return m_control; }

  void SelectAll() {
    m_list->setFocus();
    m_list->selectAll();
  }

  CSelectTips links;
  int secretMode = 0;
  bool answer = true;
  bool moved = false;
  bool closed = false;
  int openings = 0;  // requests to open, each of a whole selection
  std::vector<std::pair<int32_t, uint16_t>> opened;
  std::vector<int32_t> failures;
  std::vector<std::string> calls;
  std::vector<int> boxes;
  CSelectTips dragged;
  std::vector<int> unhandled;  // MsgId indexes the controller left to the window

 protected:
  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    if (m_control->Dispatch(m)) return true;
    for (int i = 0; i < kMsgIdCount; ++i)
      if (static_cast<UINT>(MsgId[i]) == m->message()) unhandled.push_back(i);
    return true;
  }

 private:
  CPIMList* m_list;
  CPIMList* m_other;
  CLinkListControl* m_control;
};

// A drop reaches the list through its viewport, as the platform delivers it.
bool DropOn(CPIMList* list, const CPIMDropData& payload) {
  CPIMDataObject data;
  data.SetData(payload);
  QWidget* target = list->viewport();
  const QPoint at(10, 10);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

CPIMDropData Records(int32_t db, const CSelectTips& ids) {
  CPIMDropData data;
  data.m_dwFlags = PIMDROP_TIPS;
  data.m_lDBID = db;
  data.SetTips(ids);
  return data;
}

// Chooses the item text once the menu is up (in the submenu named, reached
// with the arrow key as a person does), and reads the texts the menu showed.
void ChooseInMenu(const QString& text, const QString& submenu, QStringList* seen) {
  QTimer::singleShot(0, [=] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      seen->push_back(a->text());
      if (a->menu())
        for (QAction* s : a->menu()->actions()) seen->push_back(a->text() + "/" + s->text());
    }
    for (QAction* a : menu->actions())
      if (a->text() == (submenu.isEmpty() ? text : submenu)) menu->setActiveAction(a);
    if (submenu.isEmpty()) {
      QTest::keyClick(menu, Qt::Key_Return);
      return;
    }
    QTest::keyClick(menu, Qt::Key_Right);
    QTimer::singleShot(0, [=] {
      auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!sub || sub == menu) {
        menu->close();
        return;
      }
      for (QAction* s : sub->actions())
        if (s->text() == text) sub->setActiveAction(s);
      QTest::keyClick(sub, Qt::Key_Return);
    });
  });
}

void RightClick(CPIMList* list) {
  const QPoint at(5, 5);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
  QApplication::sendEvent(list->viewport(), &click);
}

class LinkListControl : public SeededDb {
 protected:
  int32_t Memo(const std::string& text, int secret = 0) {
    return PutRecord(m_obj, m_db, FUKURO_MEMO, TIPFLAG_MEMO, text, secret);
  }
  int32_t Action(const std::string& text) { return PutRecord(m_obj, m_db, FUKURO_ACTION, TIPFLAG_ACTION, text); }
};

TEST_F(LinkListControl, TheListsKeysReachTheControllerOnlyFromItsOwnList) {
  const int32_t a = Memo("a");
  CLinkWindow w(m_obj, m_db);
  w.links = CSelectTips{static_cast<uint32_t>(a)};
  w.Control()->Rebuild();
  w.Other()->SetSelectTips(&w.links);
  w.show();
  // The other list's keys and drags are the window's own business.
  w.Other()->setFocus();
  w.Other()->selectAll();
  QTest::keyClick(w.Other(), Qt::Key_Return);
  QTest::keyClick(w.Other(), Qt::Key_Delete);
  EXPECT_EQ(w.unhandled, (std::vector<int>{45, 42}));
  EXPECT_TRUE(w.opened.empty());
  EXPECT_EQ(w.links.GetSize(), 1);

  w.SelectAll();
  QTest::keyClick(w.List(), Qt::Key_Return);
  EXPECT_EQ(w.opened, (std::vector<std::pair<int32_t, uint16_t>>{{a, TIPFLAG_MEMO}}));
  QTest::keyClick(w.List(), Qt::Key_Delete);
  EXPECT_TRUE(w.links.IsEmpty());
  EXPECT_EQ(w.List()->count(), 0);
}

TEST_F(LinkListControl, WhatAWindowDoesNotTakeIsLeftToIt) {
  const int32_t a = Memo("a");
  CLinkWindow w(m_obj, m_db, [](CLinkListOwner& o) {
    o.dragOut = nullptr;
    o.menu = false;
  });
  w.links = CSelectTips{static_cast<uint32_t>(a)};
  w.Control()->Rebuild();
  w.SelectAll();
  QApplication::processEvents();  // the selection's notice (44) arrives posted
  const auto list = reinterpret_cast<WPARAM>(static_cast<QObject*>(w.List()));
  QPoint at(5, 5);
  SendMessage(&w, static_cast<UINT>(MsgId[43]), list, 0);
  SendMessage(&w, static_cast<UINT>(MsgId[47]), list, reinterpret_cast<LPARAM>(&at));
  EXPECT_EQ(w.unhandled, (std::vector<int>{44, 43, 47}));
  EXPECT_EQ(w.links.GetSize(), 1);
}

TEST_F(LinkListControl, DeleteAsksWhenTheWindowAsksAndRemovesOnlyOnYes) {
  struct Case {
    const char* what;
    bool asks;
    bool answer;
    bool removed;
  } cases[] = {{"no question", false, false, true}, {"yes", true, true, true}, {"no", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t a = static_cast<uint32_t>(Memo("a")), b = static_cast<uint32_t>(Memo("b"));
    CLinkWindow w(m_obj, m_db, [&](CLinkListOwner& o) {
      if (!c.asks) o.confirmDelete = nullptr;
    });
    w.answer = c.answer;
    w.links = CSelectTips{a, b};
    w.Control()->Rebuild();
    w.List()->setFocus();
    for (int row = 0; row < w.List()->count(); ++row)
      w.List()->item(row)->setSelected(w.List()->item(row)->data(Qt::UserRole).toUInt() == a);
    QTest::keyClick(w.List(), Qt::Key_Delete);
    std::vector<std::string> expected;
    if (c.asks) expected.push_back("asked");
    if (c.removed) expected.insert(expected.end(), {"changing", "changed"});
    EXPECT_EQ(w.calls, expected);
    EXPECT_EQ(w.links, c.removed ? CSelectTips{b} : (CSelectTips{a, b}));
    EXPECT_EQ(w.List()->count(), c.removed ? 1 : 2);
  }
}

TEST_F(LinkListControl, AWindowThatStoresAtOnceIsHandedTheChange) {
  const uint32_t a = static_cast<uint32_t>(Memo("a"));
  std::vector<std::pair<bool, CSelectTips>> writes;
  CLinkWindow w(m_obj, m_db, [&](CLinkListOwner& o) {
    o.writeLinks = [&](bool attach, const CSelectTips& ids) {
      writes.emplace_back(attach, ids);
      return true;
    };
  });
  w.links = CSelectTips{a};
  w.Control()->Rebuild();
  w.SelectAll();
  QTest::keyClick(w.List(), Qt::Key_Delete);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_FALSE(writes[0].first);
  EXPECT_EQ(writes[0].second, CSelectTips{a});
  // The window changes its links and shows them when its store succeeded.
  EXPECT_EQ(w.links, CSelectTips{a});
  EXPECT_EQ(w.calls, std::vector<std::string>{"asked"});

  const uint32_t b = static_cast<uint32_t>(Memo("b"));
  ASSERT_TRUE(DropOn(w.List(), Records(m_db, CSelectTips{b})));
  QApplication::processEvents();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_TRUE(writes[1].first);
  EXPECT_EQ(writes[1].second, CSelectTips{b});
}

TEST_F(LinkListControl, ADropIsTakenWithinTheWindowsLimitAndRefusedPastIt) {
  struct Case {
    const char* what;
    int limit;
    int refusedBox;
    int present;  // links the record holds before the drop
    bool taken;
  } cases[] = {
      {"the 64th link", 64, 789, 63, true},
      {"a 65th link", 64, 789, 64, false},
      {"a window with a wider limit and its own box", 100, 720, 64, true},
      {"past the wider limit", 100, 720, 100, false},
  };
  CSelectTips stored;
  for (int i = 0; i < 100; ++i) stored.Add(static_cast<uint32_t>(Memo("m" + std::to_string(i))));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLinkWindow w(m_obj, m_db, [&](CLinkListOwner& o) {
      o.limit = c.limit;
      o.refusedBox = c.refusedBox;
    });
    for (int i = 0; i < c.present; ++i) w.links.Add(stored.GetAt(i));
    const uint32_t dropped = static_cast<uint32_t>(Memo("dropped"));
    EXPECT_EQ(DropOn(w.List(), Records(m_db, CSelectTips{dropped})), c.taken);
    QApplication::processEvents();
    EXPECT_EQ(w.links.GetSize(), c.present + (c.taken ? 1 : 0));
    EXPECT_EQ(w.boxes, c.taken ? std::vector<int>{} : std::vector<int>{c.refusedBox});
    EXPECT_EQ(w.calls, c.taken ? (std::vector<std::string>{"changing", "changed"}) : std::vector<std::string>{});
    if (c.taken) {
      EXPECT_EQ(w.links.GetAt(w.links.GetSize() - 1), dropped);
      EXPECT_EQ(w.List()->ShownTips().back(), static_cast<int32_t>(dropped));
    }
  }
}

// A record holding links to records deleted since it was written: shown,
// it lets them go from its links too, so that they leave room under the
// limit, and the record keeps the shorter list when it is next stored.
TEST_F(LinkListControl, LinksToDeletedRecordsLeaveTheLinksAndRoomForMore) {
  CSelectTips linked;
  for (int i = 0; i < 64; ++i) linked.Add(static_cast<uint32_t>(Memo("m" + std::to_string(i))));
  CSelectTips gone, left;
  for (int i = 0; i < linked.GetSize(); ++i) (i < 60 ? gone : left).Add(linked.GetAt(i));
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, gone), KIT_OK);
  }
  CLinkWindow w(m_obj, m_db);
  w.links = linked;
  w.Control()->Rebuild();
  EXPECT_EQ(w.List()->count(), left.GetSize());
  EXPECT_EQ(w.links, left);

  const uint32_t dropped = static_cast<uint32_t>(Memo("dropped"));
  EXPECT_TRUE(DropOn(w.List(), Records(m_db, CSelectTips{dropped})));
  QApplication::processEvents();
  EXPECT_EQ(w.boxes, std::vector<int>{});
  CSelectTips expected = left;
  expected.Add(dropped);
  EXPECT_EQ(w.links, expected);
}

TEST_F(LinkListControl, ARecordOfAnotherDatabaseIsCopiedInAndTheSourceKeepsItsLink) {
  std::string name = "second";
  int32_t other = 0;
  ASSERT_EQ(m_obj.Create(name, &other), KIT_OK);
  const int32_t far = PutRecord(m_obj, other, FUKURO_MEMO, TIPFLAG_MEMO, "from afar");
  const auto here = static_cast<uint32_t>(Memo("here"));
  CLinkWindow w(m_obj, m_db);
  w.links = CSelectTips{here};
  w.Control()->Rebuild();

  CPIMDropData data = Records(other, CSelectTips{static_cast<uint32_t>(far)});
  data.m_lListOrigin = 1;
  CPIMDataObject object;
  object.SetData(data);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &object, Qt::LeftButton, {});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &object, Qt::LeftButton, {});
  QApplication::sendEvent(w.List()->viewport(), &enter);
  QApplication::sendEvent(w.List()->viewport(), &drop);
  EXPECT_EQ(object.Shared()->m_lCopied, 1);
  QApplication::processEvents();
  ASSERT_EQ(w.links.GetSize(), 2);
  const auto copy = static_cast<int32_t>(w.links.GetAt(1));
  EXPECT_NE(copy, far);
  // Seen through another database object: the copy lives in this database.
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  ASSERT_EQ(reader.GetTip(m_db, 0, copy), KIT_OK);
  std::string memo;
  EXPECT_TRUE(reader.GetMemo(memo));
  EXPECT_EQ(memo, "from afar");
  reader.End();
}

TEST_F(LinkListControl, ALinkTheListDoesNotShowIsNotLinkedTwiceByADrop) {
  const uint32_t hidden = static_cast<uint32_t>(Memo("hidden"));
  // The window's own reading leaves it out of the list (as a secret one is).
  CLinkWindow w(m_obj, m_db, [](CLinkListOwner& o) { o.readLinks = [](int, std::vector<int32_t>&) {}; });
  w.links = CSelectTips{hidden};
  w.Control()->Rebuild();
  ASSERT_EQ(w.List()->count(), 0);
  ASSERT_TRUE(DropOn(w.List(), Records(m_db, CSelectTips{hidden})));
  QApplication::processEvents();
  EXPECT_EQ(w.links, CSelectTips{hidden});
}

TEST_F(LinkListControl, ADropFinishingAfterTheWindowClosedChangesNothing) {
  CLinkWindow w(m_obj, m_db);
  const uint32_t dropped = static_cast<uint32_t>(Memo("dropped"));
  ASSERT_TRUE(DropOn(w.List(), Records(m_db, CSelectTips{dropped})));
  w.closed = true;
  QApplication::processEvents();
  EXPECT_TRUE(w.links.IsEmpty());
  EXPECT_TRUE(w.calls.empty());

  // Nor after the window is gone.
  auto* gone = new CLinkWindow(m_obj, m_db);
  ASSERT_TRUE(DropOn(gone->List(), Records(m_db, CSelectTips{dropped})));
  delete gone;
  QApplication::processEvents();
}

TEST_F(LinkListControl, OpeningHandsTheWholeSelectionWithItsKindsAndTellsTheFirstUnreadableOnce) {
  const int32_t memo = Memo("m");
  const int32_t action = Action("a");
  const uint32_t gone[] = {999997, 999998, 999999};
  CLinkWindow w(m_obj, m_db);
  w.Control()->Open(CSelectTips{static_cast<uint32_t>(memo), gone[0], gone[1], static_cast<uint32_t>(action), gone[2]});
  EXPECT_EQ(w.calls, std::vector<std::string>{"before open"});
  // One request for the whole selection, so that the window can ask before
  // it opens many (a request a record would open them unasked).
  EXPECT_EQ(w.openings, 1);
  EXPECT_EQ(w.opened, (std::vector<std::pair<int32_t, uint16_t>>{{memo, TIPFLAG_MEMO}, {action, TIPFLAG_ACTION}}));
  // Records that cannot be read are told once, never opened with another's kind.
  ASSERT_EQ(w.failures.size(), 1u);
  EXPECT_NE(w.failures[0], KIT_OK);
}

TEST_F(LinkListControl, RebuildingShowsTheLinksAsANoticeLeftThemInTheSecretModeOfNow) {
  const uint32_t open = static_cast<uint32_t>(Memo("open"));
  const uint32_t secret = static_cast<uint32_t>(Memo("secret", 1));
  CLinkWindow w(m_obj, m_db);
  w.links = CSelectTips{open, secret};
  w.Control()->Rebuild();
  EXPECT_EQ(w.List()->ShownTips(), (std::vector<int32_t>{static_cast<int32_t>(open), static_cast<int32_t>(secret)}));
  // A notice took one link away and the host's secret mode is now 1.
  const uint32_t later = static_cast<uint32_t>(Memo("later"));
  w.links = CSelectTips{secret, later};
  w.secretMode = 1;
  w.Control()->Rebuild();
  EXPECT_EQ(w.List()->ShownTips(), std::vector<int32_t>{static_cast<int32_t>(later)});

  // A window that reads its links its own way shows what it read.
  CLinkWindow own(m_obj, m_db, [&](CLinkListOwner& o) {
    o.readLinks = [&](int mode, std::vector<int32_t>& shown) {
      EXPECT_EQ(mode, 0);
      shown = {static_cast<int32_t>(open)};
    };
  });
  own.links = CSelectTips{open, later};
  own.Control()->Rebuild();
  EXPECT_EQ(own.List()->ShownTips(), std::vector<int32_t>{static_cast<int32_t>(open)});
}

// A rebuild of five links, each of its statements failing in turn, in both secret modes: the list shows the
// five, or the window is told once and the ids stay the window's; either way the next rebuild shows the five.
// (A link that could not be read was hidden as if it were secret or gone, with no word.)
TEST_F(LinkListControl, ALinkThatCannotBeReadIsToldAndReadAgainNeverHidden) {
  CSelectTips links;
  std::vector<int32_t> all;
  for (const char* text : {"a", "b", "c", "d", "e"}) {
    const int32_t id = Memo(text);
    links.Add(static_cast<uint32_t>(id));
    all.push_back(id);
  }
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    bool told = false;
    for (int64_t n = 1;; ++n) {
      SCOPED_TRACE(n);
      ASSERT_LT(n, 200) << "no end to the statements";
      CLinkWindow w(m_obj, m_db);
      w.links = links;
      w.secretMode = mode;
      SqlFaults::Clear();
      SqlFaults::FailStatement(n);
      w.Control()->Rebuild();
      const int64_t ran = SqlFaults::Statements();
      SqlFaults::Clear();
      CSelectTips kept;
      w.List()->GetSelectTips(&kept);
      EXPECT_EQ(kept.GetSize(), 5) << "the window's ids";
      if (w.failures.empty()) {
        EXPECT_EQ(w.List()->ShownTips(), all);
      } else {
        EXPECT_EQ(w.failures.size(), 1u);
        EXPECT_NE(w.failures[0], KIT_OK);
        told = true;
      }
      w.failures.clear();
      w.Control()->Rebuild();
      EXPECT_EQ(w.List()->ShownTips(), all);
      EXPECT_TRUE(w.failures.empty());
      if (ran < n) break;
    }
    EXPECT_TRUE(told);
  }
}

// The links a notice naming a folder as a whole may have taken: those no
// longer stored, in any folder, found without replacing the record the
// window has read to edit.
TEST_F(LinkListControl, TheLinksGoneAreFoundWithoutTouchingTheRecordBeingEdited) {
  const uint32_t kept = static_cast<uint32_t>(Memo("kept"));
  const uint32_t goneMemo = static_cast<uint32_t>(Memo("gone"));
  const uint32_t goneAction = static_cast<uint32_t>(Action("gone too"));
  const int32_t edited = Memo("edited");
  CLinkWindow w(m_obj, m_db);
  w.links = CSelectTips{goneMemo, kept, goneAction};
  EXPECT_TRUE(w.Control()->GoneLinks().IsEmpty());
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_MEMO, CSelectTips{goneMemo}), KIT_OK);
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ACTION, CSelectTips{goneAction}), KIT_OK);
  }
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, edited), KIT_OK);
  EXPECT_EQ(w.Control()->GoneLinks(), (CSelectTips{goneMemo, goneAction}));
  int32_t id = 0;
  m_obj.GetTipID(&id);
  EXPECT_EQ(id, edited);
}

TEST_F(LinkListControl, AMoveByDragTakesTheLinksOutAndACopyLeavesThem) {
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "move" : "copy");
    const uint32_t a = static_cast<uint32_t>(Memo("a")), b = static_cast<uint32_t>(Memo("b"));
    CLinkWindow w(m_obj, m_db);
    w.moved = moved;
    w.links = CSelectTips{a, b};
    w.Control()->Rebuild();
    for (int row = 0; row < w.List()->count(); ++row)
      w.List()->item(row)->setSelected(w.List()->item(row)->data(Qt::UserRole).toUInt() == b);
    SendMessage(&w, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(static_cast<QObject*>(w.List())), 0);
    EXPECT_EQ(w.dragged, CSelectTips{b});
    EXPECT_EQ(w.links, moved ? CSelectTips{a} : (CSelectTips{a, b}));
  }
}

// A move onto another record's link list waits for that list's take,
// which runs once the drag has returned: the links leave the source only
// once the target has stored them, and stay, said in box 894, when it
// could not store them. They used to leave as the drag returned.
TEST_F(LinkListControl, AMoveLetsTheLinksGoOnlyOnceTheTargetHasStoredThem) {
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "not stored");
    const uint32_t a = static_cast<uint32_t>(Memo("a")), b = static_cast<uint32_t>(Memo("b"));
    CLinkWindow target(m_obj, m_db, [&](CLinkListOwner& o) {
      o.writeLinks = [&](bool, const CSelectTips&) { return stored; };
    });
    CLinkWindow source(m_obj, m_db, [&](CLinkListOwner& o) {
      // The drag, as the platform carries it: the drop onto the target's
      // list, answered there, and a move.
      o.dragOut = [&](const CSelectTips& ids) {
        CPIMDropData data;
        data.m_dwFlags = PIMDROP_TIPS;
        data.m_lDBID = m_db;
        data.m_lListOrigin = 1;
        data.SetTips(ids);
        target.Control()->Drop(&data);
        return CDropMove{data.m_lAccept != 0, data.m_take};
      };
    });
    source.links = CSelectTips{a, b};
    source.Control()->Rebuild();
    for (int row = 0; row < source.List()->count(); ++row)
      source.List()->item(row)->setSelected(source.List()->item(row)->data(Qt::UserRole).toUInt() == b);
    SendMessage(&source, static_cast<UINT>(MsgId[43]), reinterpret_cast<WPARAM>(static_cast<QObject*>(source.List())),
                0);
    // The target has not taken them yet.
    EXPECT_EQ(source.links, (CSelectTips{a, b}));
    ASSERT_TRUE(quenbytest::WaitFor([&] { return source.links.GetSize() == 1 || !source.boxes.empty(); }));
    QApplication::processEvents();
    if (stored) {
      EXPECT_EQ(source.links, CSelectTips{a});
      EXPECT_TRUE(source.boxes.empty());
    } else {
      EXPECT_EQ(source.links, (CSelectTips{a, b}));
      EXPECT_EQ(source.boxes, std::vector<int>{kBoxMoveNotTaken});
    }
  }
}

TEST_F(LinkListControl, TheMenuOpensDeletesAndChangesTheStyle) {
  struct Case {
    const char* deleteText;
    const char* submenu;
    QStringList shown;
  } cases[] = {
      {"削除", nullptr,
       {QStringLiteral("開く"), QStringLiteral("削除"), QString(), QStringLiteral("サムネイル（中）"),
        QStringLiteral("サムネイル（小）"), QStringLiteral("一覧表示")}},
      {"削除\tDel", "表示ﾓｰﾄﾞ切り替え",
       {QStringLiteral("開く"), QStringLiteral("削除\tDel"), QStringLiteral("表示ﾓｰﾄﾞ切り替え"),
        QStringLiteral("表示ﾓｰﾄﾞ切り替え/一覧表示"), QStringLiteral("表示ﾓｰﾄﾞ切り替え/サムネイル（中）"),
        QStringLiteral("表示ﾓｰﾄﾞ切り替え/サムネイル（小）")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleteText);
    const uint32_t a = static_cast<uint32_t>(Memo("a"));
    CLinkWindow w(m_obj, m_db, [&](CLinkListOwner& o) {
      o.deleteText = c.deleteText;
      o.styleSubmenu = c.submenu;
      o.confirmDelete = nullptr;
    });
    w.links = CSelectTips{a};
    w.Control()->Rebuild();
    w.show();
    // No selection, no menu.
    RightClick(w.List());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    w.SelectAll();
    QStringList seen;
    ChooseInMenu(QStringLiteral("サムネイル（小）"), c.submenu ? QString::fromUtf8(c.submenu) : QString(), &seen);
    RightClick(w.List());
    EXPECT_EQ(seen, c.shown);
    EXPECT_EQ(w.List()->GetViewStyle(), CPIMList::kStyleSmall);
    EXPECT_TRUE(w.Control()->ShowsStyle(CPIMList::kStyleSmall));
    EXPECT_FALSE(w.Control()->ShowsStyle(CPIMList::kStyleList));

    // The new style refilled the list: the link is chosen again.
    w.SelectAll();
    seen.clear();
    ChooseInMenu(QStringLiteral("開く"), QString(), &seen);
    RightClick(w.List());
    EXPECT_EQ(w.opened.size(), 1u);

    w.SelectAll();
    ChooseInMenu(QString::fromUtf8(c.deleteText), QString(), &seen);
    RightClick(w.List());
    EXPECT_TRUE(w.links.IsEmpty());
  }
}

}  // namespace
