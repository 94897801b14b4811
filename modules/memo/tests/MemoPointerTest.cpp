// Memos leaving and entering their windows by a person's drag: the link
// list takes drops in every style and after links were removed, and what
// a memo drag hands out is one file of the records with what they link,
// whatever form the communication settings keep for sending.
#include "CodePage.h"
#include "CommandFrame.h"
#include "MemoCommands.h"
#include "MemoFrames.h"
#include "MemoListView.h"
#include "MemoTestDb.h"
#include "MemoView.h"
#include "ModuleWindows.h"
#include "PIMList.h"
#include "PIMListCtrl.h"
#include "TestDragWindows.h"
#include "UserWay.h"
#include "WaitFor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>

namespace memotest {
namespace {

using korvtest::WaitFor;

// Puts the module's windows over the memo test database, so helpers such as PutText and Read work
// beside open views. Input goes through userway as clicks, drags and menu choices, and its reason
// for a refusal becomes the failure message.
class MemoPointer : public korvtest::ModuleWindows<MemoDb> {
 protected:
  // The view is looked up only once the frame is exposed; null tells the caller that the window
  // never got there.
  template <class TView>
  TView* Show(CCommandFrame* frame, TView* (*viewOf)(CCommandFrame*)) {
    return KeepExposed(frame) ? viewOf(frame) : nullptr;
  }
  CMemoView* OpenMemo(int32_t id) {
    // NewMemoFrame takes no id. The record to open is passed through this host property, which
    // must be set before the frame is made.
    m_log.props[HostProp_RecordId] = id;
    return Show(NewMemoFrame(), &MemoViewOf);
  }
  // Sets the links of a stored memo without a window: the record is read, given its links and
  // written back. One lock spans the read and the write, so no other writer can come between them.
  void Link(int32_t id, const CSelectTips& links) {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), KIT_OK);
    m_obj.SetLinkData(links);
    // PutTip takes the id by pointer; passing the existing one writes the same record again
    // instead of adding another.
    int32_t same = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &same), KIT_OK);
  }
  static bool Choose(QWidget* v, UINT command) {
    QString why;
    const bool ok = userway::ChooseMenuCommand(FrameOf(v), command, &why);
    EXPECT_TRUE(ok) << why.toStdString();
    return ok;
  }
  // A click on the link list's row showing id.
  static bool ClickLink(CMemoView* v, int32_t id) {
    CPIMList* links = v->Links();
    for (int row = 0; row < links->count(); ++row) {
      if (links->item(row)->data(Qt::UserRole).toInt() != id) continue;
      // Scrolled into sight first, as a person does before clicking it.
      links->scrollToItem(links->item(row));
      // The row's rectangle is cut to the visible area, so the centre is a point that can be
      // clicked even when the row shows only in part.
      const QRect shown = links->visualItemRect(links->item(row)).intersected(links->viewport()->rect());
      QString why;
      const bool ok = userway::Click(links->viewport(), shown.center(), Qt::LeftButton, {}, &why);
      EXPECT_TRUE(ok) << why.toStdString();
      return ok;
    }
    // No failure is recorded when no row shows the id, so callers must check the answer.
    return false;
  }
  // Whether the bytes of the target's last file hold each text (in
  // Shift-JIS, as the file's lines carry them).
  static bool FileHolds(const korvtest::CTestDropTarget& target, std::initializer_list<const char*> texts) {
    // Anything but exactly one dropped file counts as not holding the texts.
    if (target.lastFileBytes.size() != 1) return false;
    const std::string& bytes = target.lastFileBytes[0];
    return std::all_of(texts.begin(), texts.end(),
                       [&](const char* t) { return bytes.find(Utf8ToCp932(t)) != std::string::npos; });
  }
};

TEST_F(MemoPointer, TheLinkListTakesADropInEveryStyleAndAfterARemoval) {
  const int32_t first = PutText("最初の関連");
  const int32_t id = PutText("本文");
  // Linked before the window opens, so the list starts with one row and each drop has to add to
  // it.
  Link(id, CSelectTips{static_cast<uint32_t>(first)});
  CMemoView* v = OpenMemo(id);
  ASSERT_NE(v, nullptr);
  korvtest::CTestDragSource source;
  ASSERT_TRUE(source.Open());
  std::vector<uint32_t> expected{static_cast<uint32_t>(first)};
  // Drops a fresh memo on the list and compares all links with the expected ones in order: a new
  // link goes last and the earlier ones stay. The source must be given its record before the drag
  // begins.
  auto dropNew = [&](const char* text) {
    const int32_t dropped = PutText(text);
    source.OfferRecords(m_db, {static_cast<uint32_t>(dropped)});
    QString why;
    ASSERT_TRUE(userway::Drag(&source, source.Middle(), v->Links()->viewport(), QPoint(6, 6), Qt::LeftButton, {},
                              &why))
        << why.toStdString();
    QApplication::processEvents();
    expected.push_back(static_cast<uint32_t>(dropped));
    const CSelectTips& links = v->Memo().links;
    EXPECT_EQ(std::vector<uint32_t>(links.begin(), links.end()), expected) << text;
  };
  const std::pair<UINT, const char*> styles[] = {
      {MemoCmd_LinksMedium, "中"}, {MemoCmd_LinksSmall, "小"}, {MemoCmd_LinksList, "一覧"}};
  for (const auto& [command, text] : styles) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Choose(v, command));
    dropNew(text);
  }
  // A link removed through the menu: the list still takes drops.
  ASSERT_TRUE(ClickLink(v, first));
  ASSERT_TRUE(Choose(v, MemoCmd_RemoveLinks));
  // The removed link stood first. What is left is the three dropped memos, and the next drop makes
  // four.
  expected.erase(expected.begin());
  dropNew("削除の後");
  ASSERT_TRUE(Choose(v, MemoCmd_Save));
  // Until the save the links were checked in the window's memo; this finds the same ones in the
  // stored record.
  EXPECT_EQ(Read(id).links, expected);
}

TEST_F(MemoPointer, AMemoDragHandsOutOneFileOfTheRecordsWithWhatTheyLink) {
  const int32_t grandchild = PutText("孫のメモ");
  const int32_t child = PutText("子のメモ");
  // Builds a chain in which the parent links the child and the child links the grandchild. Each
  // drag can so be checked for the dragged memo and for the one it links.
  Link(child, CSelectTips{static_cast<uint32_t>(grandchild)});
  const int32_t parent = PutText("親のメモ");
  Link(parent, CSelectTips{static_cast<uint32_t>(child)});
  korvtest::CTestDropTarget target;
  ASSERT_TRUE(target.Open());
  struct Case {
    const char* what;
    // Arranges the window and answers where the drag starts.
    std::function<QWidget*(QPoint*)> from;
    std::vector<const char*> holds;
  };
  const Case cases[] = {
      {"a link dragged out of the memo's link list",
       [&](QPoint* at) -> QWidget* {
         CMemoView* v = OpenMemo(parent);
         // The click selects the link before the drag. The parent has just one link, so row 0
         // below is the child.
         if (!v || !ClickLink(v, child)) return nullptr;
         CPIMList* links = v->Links();
         *at = links->visualItemRect(links->item(0)).center();
         return links->viewport();
       },
       {"子のメモ", "孫のメモ"}},
      {"the memo dragged by its icon",
       [&](QPoint* at) -> QWidget* {
         CMemoView* v = OpenMemo(parent);
         if (!v) return nullptr;
         *at = v->Icon()->rect().center();
         return v->Icon();
       },
       {"親のメモ", "子のメモ"}},
      {"a memo dragged out of the memo list",
       [&](QPoint* at) -> QWidget* {
         CMemoListView* list = Show(NewMemoListFrame(), &MemoListViewOf);
         if (!list) return nullptr;
         CPIMListCtrl* rows = list->List();
         // The list fills while events run. Looking for the parent's row before all three memos
         // are in could miss it.
         if (!WaitFor([&] { return !rows->IsReading() && rows->GetItemCount() == 3; })) return nullptr;
         int row = -1;
         for (int r = 0; r < rows->GetItemCount(); ++r)
           if (rows->GetTipID(r) == parent) row = r;
         if (row < 0) return nullptr;
         QAbstractItemView* view = rows->GetView();
         *at = view->visualRect(view->model()->index(row, 2)).center();
         QString why;
         // The row is selected first, at the very point where the drag will start.
         if (!userway::Click(view->viewport(), *at, Qt::LeftButton, {}, &why)) return nullptr;
         return view->viewport();
       },
       {"親のメモ", "子のメモ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPoint at;
    QWidget* from = c.from(&at);
    ASSERT_NE(from, nullptr);
    // The target is shared by all cases, so the count shows that this drag made a drop and that
    // the files are not left from the one before.
    const int before = target.drops;
    QString why;
    ASSERT_TRUE(userway::Drag(from, at, &target, target.Middle(), Qt::LeftButton, {}, &why)) << why.toStdString();
    ASSERT_EQ(target.drops, before + 1);
    ASSERT_EQ(target.lastFiles.size(), 1u);
    // Each text is looked for by itself, so a failure names the one that is missing.
    for (const char* text : c.holds) EXPECT_TRUE(FileHolds(target, {text})) << text;
  }
}

}  // namespace
}  // namespace memotest
