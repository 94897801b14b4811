// The record list over a real database: what it shows in secret mode 1
// and what it hands back, the order of its items, drops taken within the
// caller's limit, and a drag from one list to another with the answer
// reaching the source.
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "PIMDataObject.h"
#include "PIMDropCopy.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMList.h"
#include "QuenbyTestDb.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QRawFont>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>

namespace {

using quenbytest::SeededDb;

int32_t PutAction(CULDAObj& obj, int32_t db, const std::string& memo, int secret) {
  return quenbytest::PutRecord(obj, db, FUKURO_ACTION, TIPFLAG_ACTION, memo, secret);
}

// A view that owns a list and answers its drop notice as the link lists do:
// DropDataCopy against its limit, the answer into the drop data, the paste
// posted to itself.
class CLinkView : public QWidget {
 public:
  CLinkView(CULDAObj& obj, int32_t db, int limit) : m_obj(obj), m_db(db), m_limit(limit) {
    m_list.Create(&obj, db, this, QRect(0, 0, 200, 200), 2009, 0x10000000, 0x1A18);
  }
  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    m_messages.push_back(static_cast<int>(m->message()));
    if (static_cast<int>(m->message()) == MsgId[46]) {
      auto* data = reinterpret_cast<CPIMDropData*>(m->lParam());
      const int r = m_list.DropDataCopy(m_links.GetSize(), m_limit, &m_copy, data);
      if (data->m_lDBID != m_db && data->m_lListOrigin == 1) data->m_lCopied = 1;
      data->m_lAccept = r;
      m_refused += r == 0 ? 1 : 0;
      PostMessage(this, static_cast<UINT>(MsgId[1]), 0, r);
    } else if (static_cast<int>(m->message()) == MsgId[1] && m->lParam() != 0) {
      m_pasteStatus = m_list.PasteBordCopyTips(&m_obj, m_db, &m_links, &m_copy, 1);
    }
    return true;
  }
  CULDAObj& m_obj;
  int32_t m_db;
  int m_limit;
  CPIMList m_list;
  CPIMDropCopy m_copy;
  CSelectTips m_links;
  std::vector<int> m_messages;
  int m_refused = 0;
  int32_t m_pasteStatus = -1;
};

// Drops reach a list through its viewport, as the platform delivers them.
// With shift held, as a user asks for a move.
uint32_t DropOn(CPIMList* list, QMimeData* data, uint32_t allowed, Qt::KeyboardModifiers mods = {}) {
  QWidget* target = list->viewport();
  Qt::DropActions actions = Qt::CopyAction;
  if (allowed & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  const QPoint at(10, 10);
  QDragEnterEvent enter(at, actions, data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return DROPEFFECT_NONE;
  QDragMoveEvent move(at, actions, data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return DROPEFFECT_NONE;
  QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted() ? (drop.dropAction() == Qt::MoveAction ? DROPEFFECT_MOVE : DROPEFFECT_COPY)
                           : DROPEFFECT_NONE;
}

class PIMList : public SeededDb {
 protected:
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    SeededDb::TearDown();
  }
};

TEST_F(PIMList, SecretModeHidesSecretRecordsButHandsTheirIdsBack) {
  const int32_t open = PutAction(m_obj, m_db, "open", 0);
  const int32_t secret = PutAction(m_obj, m_db, "secret", 1);
  const int32_t later = PutAction(m_obj, m_db, "later", 0);
  QWidget owner;
  CPIMList list;
  ASSERT_TRUE(list.Create(&m_obj, m_db, &owner, QRect(0, 0, 100, 100), 1065, 0, 0));
  list.SetSecretMode(1);
  const CSelectTips links{static_cast<uint32_t>(open), static_cast<uint32_t>(secret), static_cast<uint32_t>(later)};
  list.SetSelectTips(&links);

  // Newest first: the last id given is at the top; the secret one is not shown.
  EXPECT_EQ(list.ShownTips(), (std::vector<int32_t>{later, open}));
  ASSERT_EQ(list.count(), 2);
  EXPECT_TRUE(list.item(0)->text().contains(QStringLiteral("later")));

  // Deleting a shown link keeps the hidden one in what the caller rebuilds from.
  list.item(0)->setSelected(true);
  CSelectTips selected;
  list.GetSelectItems(&selected);
  EXPECT_EQ(selected, (CSelectTips{static_cast<uint32_t>(later)}));
  list.DeleteSelectItems();
  CSelectTips all;
  list.GetSelectTips(&all);
  EXPECT_EQ(all, (CSelectTips{static_cast<uint32_t>(open), static_cast<uint32_t>(secret)}));

  // Mode 0 shows it again; AddTipID puts a new link at the top, once.
  list.SetSecretMode(0);
  EXPECT_EQ(list.ShownTips(), (std::vector<int32_t>{secret, open}));
  list.AddTipID(later);
  list.AddTipID(later);
  EXPECT_EQ(list.ShownTips(), (std::vector<int32_t>{later, secret, open}));
  list.ChangeViewStyle(CPIMList::kStyleMedium);
  EXPECT_EQ(list.ShownTips(), (std::vector<int32_t>{later, secret, open}));
}

TEST_F(PIMList, TheOrderIsTheCallersChoiceInEveryStyle) {
  const int32_t a = PutAction(m_obj, m_db, "a", 0);
  const int32_t b = PutAction(m_obj, m_db, "b", 0);
  const int32_t c = PutAction(m_obj, m_db, "c", 0);
  struct Case {
    const char* what;
    DWORD flags;
    std::vector<int32_t> shown;
  };
  for (const Case& k : {Case{"newest first", 0, {a, c, b}}, Case{"as given", CPIMList::kFlagGivenOrder, {b, c, a}}}) {
    SCOPED_TRACE(k.what);
    QWidget owner;
    CPIMList list;
    ASSERT_TRUE(list.Create(&m_obj, m_db, &owner, QRect(0, 0, 100, 100), 118, 0, k.flags));
    const CSelectTips links{static_cast<uint32_t>(b), static_cast<uint32_t>(c)};
    list.SetSelectTips(&links);
    list.AddTipID(a);
    for (int style : {CPIMList::kStyleList, CPIMList::kStyleSmall, CPIMList::kStyleMedium}) {
      list.ChangeViewStyle(style);
      EXPECT_EQ(list.ShownTips(), k.shown) << style;
    }
  }
}

TEST_F(PIMList, EveryRowIsDrawnInOneFontHoldingLatinAndJapanese) {
  QWidget owner;
  CPIMList list;
  ASSERT_TRUE(list.Create(&m_obj, m_db, &owner, QRect(0, 0, 100, 100), 118, 0, 0));
  // A file name's Latin letters and a schedule's Japanese come from the
  // same font, not the Japanese from a fallback of another size.
  const QRawFont font = QRawFont::fromFont(list.font());
  ASSERT_TRUE(font.isValid());
  for (const QChar c : QStringLiteral("a2.予定会議ｶﾅ【】"))
    EXPECT_TRUE(font.supportsCharacter(c)) << QString(c).toStdString();
}

TEST_F(PIMList, KeysAndClicksReachTheOwner) {
  const int32_t id = PutAction(m_obj, m_db, "one", 0);
  CLinkView view(m_obj, m_db, 64);
  view.m_list.AddTipID(id);
  view.m_list.item(0)->setSelected(true);
  view.m_messages.clear();
  QTest::keyClick(&view.m_list, Qt::Key_Delete);
  QTest::keyClick(&view.m_list, Qt::Key_Return);
  EXPECT_EQ(view.m_messages, (std::vector<int>{MsgId[42], MsgId[45]}));
}

TEST_F(PIMList, ADropBeyondTheLimitIsRefused) {
  CLinkView view(m_obj, m_db, 2);
  std::vector<uint32_t> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(static_cast<uint32_t>(PutAction(m_obj, m_db, "r" + std::to_string(i), 0)));
  view.m_links = CSelectTips{ids[0]};
  view.m_list.SetSelectTips(&view.m_links);

  CPIMDropData two;
  two.m_dwFlags = PIMDROP_TIPS;
  two.m_lDBID = m_db;
  two.SetTips(CSelectTips{ids[1], ids[2]});
  CPIMDataObject object;
  object.SetData(two);
  EXPECT_EQ(DropOn(&view.m_list, &object, DROPEFFECT_COPY), DROPEFFECT_NONE);
  EXPECT_EQ(view.m_refused, 1);
  EXPECT_EQ(object.Shared()->m_lAccept, 0);

  // One more fits; a link the list holds already adds nothing.
  CPIMDropData one;
  one.m_dwFlags = PIMDROP_TIPS;
  one.m_lDBID = m_db;
  one.SetTips(CSelectTips{ids[0], ids[1]});
  CPIMDataObject second;
  second.SetData(one);
  EXPECT_EQ(DropOn(&view.m_list, &second, DROPEFFECT_COPY), DROPEFFECT_COPY);
  ASSERT_TRUE(quenbytest::WaitFor([&] { return view.m_pasteStatus != -1; }));
  EXPECT_EQ(view.m_pasteStatus, KIT_OK);
  EXPECT_EQ(view.m_links, (CSelectTips{ids[0], ids[1]}));
  // This list keeps the links' own order (its flags ask for it).
  EXPECT_EQ(view.m_list.ShownTips(), (std::vector<int32_t>{static_cast<int32_t>(ids[0]), static_cast<int32_t>(ids[1])}));

  // A negative count is refused outright.
  CPIMDropData bad;
  bad.m_dwFlags = PIMDROP_TIPS;
  bad.m_lCount = -1;
  CPIMDropCopy buffer;
  EXPECT_EQ(view.m_list.DropDataCopy(0, 64, &buffer, &bad), 0);
}

// A drop's ids are looked up once each, in sets: a drop over the limit is
// refused as soon as it passes it, and one of many repeated ids costs a
// look or two an id. 200,000 dropped ids were each compared with every id
// taken before them, and only then refused: the window stood still for
// minutes. The ids need not be stored: a drop is weighed before anything
// is read.
TEST_F(PIMList, ADropsIdsAreLookedUpOnceEachAndOneOverTheLimitStopsThere) {
  constexpr int kDropped = 200000;
  constexpr int kLimit = 90;
  constexpr uint32_t kFirst = 1000000;
  struct Case {
    const char* what;
    bool sameDb;
    int distinct;  // the dropped ids go round this many
    int held;      // of them, the first ones the list holds already
    int answer;
    uint64_t mostLooks;
  };
  const Case cases[] = {
      {"all new, far over the limit", false, kDropped, 0, CPIMList::kDropRefused, 2 * (kLimit + 1)},
      {"repeated, within the limit", true, 60, 30, CPIMList::kDropSameDB, 2 * kDropped},
      {"repeated, one past the limit", true, 61, 0, CPIMList::kDropRefused, 2 * 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLinkView view(m_obj, m_db, kLimit);
    CSelectTips held;
    for (int i = 0; i < c.held; ++i) held.Add(kFirst + static_cast<uint32_t>(i));
    // Links the list shows besides, so that the count is thirty either way.
    for (int i = c.held; i < 30; ++i) held.Add(2 * kFirst + static_cast<uint32_t>(i));
    view.m_list.SetSelectTips(&held);
    CPIMDropData drop;
    drop.m_dwFlags = PIMDROP_TIPS;
    drop.m_lDBID = c.sameDb ? m_db : m_db + 1;
    CSelectTips ids;
    for (int i = 0; i < kDropped; ++i) ids.Add(kFirst + static_cast<uint32_t>(i % c.distinct));
    drop.SetTips(ids);
    CPIMDropCopy buffer;
    const uint64_t before = CPIMList::DropLooks();
    EXPECT_EQ(view.m_list.DropDataCopy(held.GetSize(), kLimit, &buffer, &drop), c.answer);
    EXPECT_LE(CPIMList::DropLooks() - before, c.mostLooks);
    if (c.answer != CPIMList::kDropRefused) {
      EXPECT_EQ(buffer.m_Tips.GetSize(), c.distinct - c.held);
    }
  }
}

TEST_F(PIMList, ADragFromAnotherDatabaseCopiesTheRecordsAndTellsTheSource) {
  std::string name = "second";
  int32_t other = 0;
  ASSERT_EQ(m_obj.Create(name, &other), KIT_OK);
  const int32_t source = PutAction(m_obj, other, "from afar", 0);

  CLinkView from(m_obj, other, 64);
  from.m_links = CSelectTips{static_cast<uint32_t>(source)};
  from.m_list.SetSelectTips(&from.m_links);
  CLinkView to(m_obj, m_db, 64);
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t allowed) { return DropOn(&to.m_list, data, allowed); });

  // What a link list does on its drag notice.
  auto* object = new CPIMDataObject;
  CPIMDropData data;
  data.m_dwFlags = PIMDROP_TIPS;
  data.m_lDBID = other;
  data.SetTips(from.m_links);
  data.m_lListOrigin = 1;
  object->SetData(data);
  const auto shared = object->Shared();
  CPIMDropSource dropSource;
  uint32_t effect = 0;
  EXPECT_EQ(DoDragDrop(object, &dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(shared->m_lAccept, CPIMList::kDropOtherDB);
  EXPECT_EQ(shared->m_lCopied, 1);

  ASSERT_TRUE(quenbytest::WaitFor([&] { return to.m_pasteStatus != -1; }));
  EXPECT_EQ(to.m_pasteStatus, KIT_OK);
  ASSERT_EQ(to.m_links.GetSize(), 1);
  const auto copy = static_cast<int32_t>(to.m_links.GetAt(0));
  // Seen through another database object: the copy lives in this database.
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  ASSERT_EQ(reader.GetTip(m_db, 0, copy), KIT_OK);
  std::string memo;
  EXPECT_TRUE(reader.GetMemo(memo));
  EXPECT_EQ(memo, "from afar");
  reader.End();
  EXPECT_EQ(to.m_list.ShownTips(), std::vector<int32_t>{copy});
}

TEST_F(PIMList, DroppedFilesBecomeDocumentLinks) {
  const std::string file = korvtest::TestDir() + "/note.txt";
  std::ofstream(file) << "hello";
  CLinkView view(m_obj, m_db, 64);
  QMimeData shell;
  shell.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  // Asked for a move, the list still only copies: the file is read after the drag returns.
  EXPECT_EQ(DropOn(&view.m_list, &shell, DROPEFFECT_COPY | DROPEFFECT_MOVE, Qt::ShiftModifier), DROPEFFECT_COPY);
  ASSERT_TRUE(quenbytest::WaitFor([&] { return view.m_pasteStatus != -1; }));
  EXPECT_EQ(view.m_pasteStatus, KIT_OK);
  ASSERT_EQ(view.m_links.GetSize(), 1);
  CDocTipTreat docs(&m_obj, m_db, nullptr);
  EXPECT_TRUE(docs.IsDocOnly(view.m_links));
  EXPECT_TRUE(std::filesystem::exists(file));  // the user's file stays where it was
  ASSERT_EQ(view.m_list.count(), 1);
  EXPECT_EQ(view.m_list.item(0)->text(), QStringLiteral("note.txt"));
}

}  // namespace
