// Drags inside the process: the target's answers reach the source, drop
// formats decide what a window takes, files offered as throw-away copies
// are believed only inside our private temporary folder, and a drag's
// temporary files are gone after a cancelled drag.
#include "DragTempFiles.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMDropTarget.h"
#include "PIMNotifyClass.h"
#include "TempFiles.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Carries a drag to one widget, as the platform would: enter, move, drop.
uint32_t DeliverTo(QWidget* target, QMimeData* data, uint32_t allowed, Qt::KeyboardModifiers mods = {}) {
  Qt::DropActions actions;
  if (allowed & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (allowed & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  if (allowed & DROPEFFECT_LINK) actions |= Qt::LinkAction;
  const QPointF at(5, 5);
  QDragEnterEvent enter(at.toPoint(), actions, data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return DROPEFFECT_NONE;
  QDragMoveEvent move(at.toPoint(), actions, data, Qt::LeftButton, mods);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return DROPEFFECT_NONE;
  QDropEvent drop(at, actions, data, Qt::LeftButton, mods);
  drop.setDropAction(move.dropAction());
  QApplication::sendEvent(target, &drop);
  if (!drop.isAccepted()) return DROPEFFECT_NONE;
  switch (drop.dropAction()) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

class CRecordingPane : public QWidget, public CPIMNotifyClass {
 public:
  int32_t OnDropOperation(CPIMDropData& data) override {
    ++m_drops;
    m_lastDb = data.m_lDBID;
    m_lastTips = data.Tips();
    data.m_lAccept = 1;
    data.m_lCopied = 1;
    if (m_reportMove) data.m_dwEffect = DROPEFFECT_MOVE;
    return 0;
  }
  int32_t OnDragOver(CPIMDropData* data, uint32_t, QPoint, uint32_t) override {
    return m_refuseRecords && (data->m_dwFlags & PIMDROP_TIPS) ? 0 : -1;
  }
  int m_drops = 0;
  int32_t m_lastDb = 0;
  CSelectTips m_lastTips;
  bool m_reportMove = false;
  bool m_refuseRecords = false;
};

class DragDrop : public ::testing::Test {
 protected:
  void TearDown() override { CPIMDropSource::SetDragRunner(nullptr); }
};

TEST_F(DragDrop, TheTargetsAnswersReachTheSource) {
  CRecordingPane pane;
  CPIMDropTarget target(&pane);
  target.SetDropFormat(PIMDROP_TIPS);
  ASSERT_TRUE(target.Register(&pane));
  CPIMDropSource::SetDragRunner([&](CPIMDataObject* data, uint32_t allowed) { return DeliverTo(&pane, data, allowed); });

  auto* object = new CPIMDataObject;
  CPIMDropData data;
  data.m_dwFlags = PIMDROP_TIPS;
  data.m_lDBID = 3;
  data.SetTips(CSelectTips{5u, 6u});
  object->SetData(data);
  const auto shared = object->Shared();
  CPIMDropSource source;
  source.SetLinkCursor();
  uint32_t effect = 99;
  EXPECT_EQ(DoDragDrop(object, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(pane.m_drops, 1);
  EXPECT_EQ(pane.m_lastDb, 3);
  EXPECT_EQ(pane.m_lastTips, (CSelectTips{5u, 6u}));
  EXPECT_EQ(shared->m_lAccept, 1);
  EXPECT_EQ(shared->m_lCopied, 1);

  // A target that reports a move is heard as a move.
  pane.m_reportMove = true;
  object = new CPIMDataObject;
  object->SetData(data);
  EXPECT_EQ(DoDragDrop(object, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  // A copy-only drag that the target moved (a cabinet shelf) ends as the
  // copy it was allowed to be; the move is in the shared record.
  object = new CPIMDataObject;
  object->SetData(data);
  const auto copyOnly = object->Shared();
  EXPECT_EQ(DoDragDrop(object, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(copyOnly->m_dwEffect, DROPEFFECT_MOVE);
}

TEST_F(DragDrop, FormatsAndDragOverAnswersDecideWhatIsTaken) {
  CRecordingPane pane;
  CPIMDropTarget target(&pane);
  ASSERT_TRUE(target.Register(&pane));
  CPIMDropData records;
  records.m_dwFlags = PIMDROP_TIPS;
  records.SetTips(CSelectTips{1u});
  const struct {
    uint32_t format;
    bool refuseRecords;
    uint32_t expected;
  } cases[] = {
      {PIMDROP_TIPS, false, DROPEFFECT_COPY},
      {PIMDROP_FILES, false, DROPEFFECT_NONE},                 // a file window takes no records
      {PIMDROP_FILES | PIMDROP_TIPS, true, DROPEFFECT_NONE},   // its drag-over answer refuses them
      {PIMDROP_SHELF | PIMDROP_BOX | PIMDROP_TIPS, false, DROPEFFECT_COPY},
  };
  for (const auto& c : cases) {
    target.SetDropFormat(c.format);
    pane.m_refuseRecords = c.refuseRecords;
    const int before = pane.m_drops;
    CPIMDataObject object;
    object.SetData(records);
    EXPECT_EQ(DeliverTo(&pane, &object, DROPEFFECT_COPY), c.expected) << c.format;
    EXPECT_EQ(pane.m_drops - before, c.expected == DROPEFFECT_NONE ? 0 : 1) << c.format;
  }
  // Revoked, the window takes nothing.
  target.SetDropFormat(PIMDROP_TIPS);
  target.Revoke();
  CPIMDataObject object;
  object.SetData(records);
  EXPECT_EQ(DeliverTo(&pane, &object, DROPEFFECT_COPY), DROPEFFECT_NONE);
}

// A drag comes into a window at its edge, rarely where it is meant to
// land. The window refuses it there and takes it further in: the later moves
// and the drop must still reach it (the window system gives them to the
// widget that accepted the drag's entry, and to no one when none did).
TEST_F(DragDrop, AWindowRefusingWhereTheDragEntersGetsTheDropWhereItTakesIt) {
  class CHalfPane : public CRecordingPane {
   public:
    int32_t OnDragOver(CPIMDropData* data, uint32_t, QPoint point, uint32_t) override {
      return (data->m_dwFlags & PIMDROP_TIPS) && point.x() >= 50 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
  };
  QWidget parent;
  parent.resize(200, 100);
  auto* pane = new CHalfPane;
  pane->setParent(&parent);
  pane->setGeometry(0, 0, 100, 50);
  CPIMDropTarget target(pane);
  target.SetDropFormat(PIMDROP_TIPS);
  ASSERT_TRUE(target.Register(pane));
  CPIMDropData records;
  records.m_dwFlags = PIMDROP_TIPS | PIMDROP_FILES;  // a suite record drag carries its file too
  records.SetTips(CSelectTips{7u});
  CPIMDataObject object;
  object.SetData(records);
  const Qt::DropActions copy = Qt::CopyAction;

  QDragEnterEvent enter(QPoint(2, 20), copy, &object, Qt::LeftButton, {});
  QApplication::sendEvent(pane, &enter);
  QDragMoveEvent edge(QPoint(2, 20), copy, &object, Qt::LeftButton, {});
  QApplication::sendEvent(pane, &edge);
  EXPECT_FALSE(edge.isAccepted());  // not here
  QDragMoveEvent inside(QPoint(80, 20), copy, &object, Qt::LeftButton, {});
  QApplication::sendEvent(pane, &inside);
  EXPECT_TRUE(inside.isAccepted());
  QDropEvent drop(QPointF(80, 20), copy, &object, Qt::LeftButton, {});
  drop.setDropAction(inside.dropAction());
  QApplication::sendEvent(pane, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(pane->m_drops, 1);
  EXPECT_EQ(pane->m_lastTips, CSelectTips{7u});

  // A kind the window does not take is not kept: it passes to the parent.
  CPIMDropData shelf;
  shelf.m_dwFlags = PIMDROP_SHELF;
  CPIMDataObject other;
  other.SetData(shelf);
  QDragEnterEvent refused(QPoint(80, 20), copy, &other, Qt::LeftButton, {});
  QApplication::sendEvent(pane, &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(DragDrop, AListViewTakesDropsOnItsViewport) {
  class CPaneList : public QListWidget, public CPIMNotifyClass {
   public:
    int32_t OnDropOperation(CPIMDropData& data) override {
      data.m_lAccept = 1;
      ++m_drops;
      return 0;
    }
    int m_drops = 0;
  } list;
  CPIMDropTarget target(&list);
  target.SetDropFormat(PIMDROP_TIPS);
  ASSERT_TRUE(target.Register(&list));
  CPIMDropData records;
  records.m_dwFlags = PIMDROP_TIPS;
  records.SetTips(CSelectTips{1u});
  CPIMDataObject object;
  object.SetData(records);
  EXPECT_EQ(DeliverTo(list.viewport(), &object, DROPEFFECT_COPY), DROPEFFECT_COPY);
  EXPECT_EQ(list.m_drops, 1);
}

TEST_F(DragDrop, OnlyOurTemporaryFilesCanBeMarkedThrowAway) {
  const auto temp = TempFiles::Create("kvp", "kcf");
  ASSERT_TRUE(temp.has_value());
  const std::string own = korvtest::TestDir() + "/letter.txt";
  std::ofstream(own) << "x";

  // From another process: the payload bytes beside a file list.
  const struct {
    std::string file;
    int32_t keep;
  } cases[] = {{*temp, 0}, {own, 1}};
  for (const auto& c : cases) {
    CPIMDropData d;
    d.m_dwFlags = PIMDROP_TIPS | PIMDROP_FILES;
    d.m_lKeepFiles = 0;
    d.m_aDropFiles = {c.file};
    QMimeData mime;
    mime.setData(kDropDataMimeType, d.ToMimeBytes());
    const auto read = CPIMDropTarget::ReadDrop(&mime);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_lKeepFiles, c.keep) << c.file;
  }
  // Files from the desktop: files to keep, never ours to delete.
  QMimeData shell;
  shell.setUrls({QUrl::fromLocalFile(QString::fromStdString(own))});
  const auto read = CPIMDropTarget::ReadDrop(&shell);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->m_dwFlags, PIMDROP_FILES);
  EXPECT_EQ(read->m_lKeepFiles, 1);
  EXPECT_EQ(read->m_aDropFiles, std::vector<std::string>{own});
  TempFiles::Remove(*temp);
}

TEST_F(DragDrop, ACancelledDragLeavesNoTemporaryFileAndATakenOneStaysWithItsKeeper) {
  const auto temp = TempFiles::Create("kvp", "kcf");
  ASSERT_TRUE(temp.has_value());
  const std::string folder = std::filesystem::path(*temp).parent_path().string();
  const std::string name = std::filesystem::path(*temp).filename().string();
  CPIMDropSource::SetDragRunner([](CPIMDataObject*, uint32_t) { return DROPEFFECT_NONE; });  // Escape
  {
    CDragTempFiles files;
    files.Add(*temp);
    auto* object = new CPIMDataObject;
    ASSERT_TRUE(object->FilesToIDataObject(nullptr, folder, {name, "../escape.txt"}));
    EXPECT_EQ(object->Files(), std::vector<std::string>{*temp});  // the unsafe name is not offered
    CPIMDropSource source;
    files.Finish(DoDragDrop(object, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE));
  }
  EXPECT_FALSE(std::filesystem::exists(*temp));

  // A drag a target took keeps its file for the target to read.
  const auto kept = TempFiles::Create("kvp", "kcf");
  ASSERT_TRUE(kept.has_value());
  CPIMDropSource::SetDragRunner([](CPIMDataObject*, uint32_t) { return DROPEFFECT_COPY; });
  {
    CDragTempFiles keeper;
    {
      CDragTempFiles files;
      files.Add(*kept);
      CPIMDropSource source;
      files.Finish(DoDragDrop(new CPIMDataObject, &source, DROPEFFECT_COPY), &keeper);
    }
    EXPECT_TRUE(std::filesystem::exists(*kept));
  }
  // ... until the keeper that took it over goes.
  EXPECT_FALSE(std::filesystem::exists(*kept));
}

// A target may move a file it was handed away (a file manager's move), and
// the name hold another's file by the time the keeper goes: that file
// stays, and so does one put in place of a document's copy; the files
// still as the drags made them go.
TEST_F(DragDrop, AKeeperRemovesOnlyTheFilesItsDragsMade) {
  const auto records = TempFiles::CreateHeld("kvp", "kcf", "records");
  const auto copy = TempFiles::Create("doc", "txt");
  const auto untouched = TempFiles::Create("doc", "txt");
  ASSERT_TRUE(records && copy && untouched);
  CDragTempFiles keeper;
  for (const std::string& path : {*records, *copy, *untouched}) keeper.Add(path);
  const std::string moved = korvtest::TestDir() + "/moved.kcf";
  ASSERT_EQ(::rename(records->c_str(), moved.c_str()), 0);
  ASSERT_EQ(::unlink(copy->c_str()), 0);
  for (const std::string& path : {*records, *copy}) std::ofstream(path) << "another's";
  EXPECT_TRUE(keeper.RemoveAll());
  for (const std::string& path : {*records, *copy}) {
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another's") << path;
  }
  EXPECT_FALSE(std::filesystem::exists(*untouched));
  EXPECT_TRUE(std::filesystem::exists(moved));
}

}  // namespace
