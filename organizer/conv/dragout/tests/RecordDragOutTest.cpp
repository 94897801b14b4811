// Dragging records out: the target gets their ids and either a suite CSV
// file of them or copies of their document files; a cancelled drag leaves
// no file, a taken one leaves its files with the caller's keeper.
#include "CodePage.h"
#include "DocTipTreat.h"
#include "DragTempFiles.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMDataObject.h"
#include "PIMDropSource.h"
#include "PIMListWaitBox.h"
#include "PIMTime.h"
#include "RecordDragOut.h"
#include "Registry.h"
#include "SelectionMenu.h"
#include "TempFiles.h"
#include "TipFlag.h"
#include "TruvelProp.h"
#include "UserWay.h"
#include "WorkSteps.h"
#include "ULDAObj.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "会議室" and "歯医者" in Shift-JIS, as the CSV lines carry the memos.
const std::string kMeeting = "\x89\xef\x8b\x63\x8e\xba";
const std::string kDentist = "\x8e\x95\x88\xe3\x8e\xd2";

class RecordDragOut : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "drag";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
  }
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    m_keeper.RemoveAll();
  }

  uint32_t PutDay(int day, const std::string& memoCp932) {
    CFukuroScope lock(m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    const CPIMTime start(2030, 3, day, 9, 0, 0);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(m_obj.SetStartTime(start, 2));
    EXPECT_TRUE(m_obj.SetEndTime(start + CPIMTimeSpan(0, 1, 0, 0), 2));
    EXPECT_TRUE(m_obj.SetMemo(memoCp932));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
    return static_cast<uint32_t>(id);
  }
  uint32_t PutDocument(const std::string& name, const std::string& content) {
    const std::string source = korvtest::TestDir() + "/" + name;
    std::ofstream(source, std::ios::binary) << content;
    CSelectTips created;
    EXPECT_EQ(CDocTipTreat(&m_obj, m_db, nullptr).DropCreateTips({source}, &created, 0), KIT_OK);
    fs::remove(source);
    return created.IsEmpty() ? 0 : created.GetAt(0);
  }
  bool Exists(uint32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    return other.GetTip(m_db, 0, static_cast<int32_t>(id)) == KIT_OK;
  }

  // The fake target notes what it was offered (the files' bytes read
  // during the drag) and answers effect.
  void RunDragAnswering(uint32_t effect) {
    CPIMDropSource::SetDragRunner([this, effect](CPIMDataObject* data, uint32_t allowed) -> uint32_t {
      m_dragged = true;
      EXPECT_EQ(allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
      const auto drop = data->Shared();
      EXPECT_TRUE(drop);
      if (!drop) return DROPEFFECT_NONE;
      m_flags = drop->m_dwFlags;
      m_dropDb = drop->m_lDBID;
      for (uint32_t id : drop->Tips()) m_ids.push_back(id);
      m_files = data->Files();
      EXPECT_EQ(drop->m_aDropFiles, m_files);
      for (const std::string& f : m_files) m_bytes.push_back(ReadBytes(f));
      return effect;
    });
  }
  int Drag(const CSelectTips& ids) { return DragRecordsOut(nullptr, &m_obj, m_db, ids, 0, m_keeper); }

  CULDAObj m_obj;
  int32_t m_db = 0;
  CDragTempFiles m_keeper;
  bool m_dragged = false;
  uint32_t m_flags = 0;
  int32_t m_dropDb = 0;
  std::vector<uint32_t> m_ids;
  std::vector<std::string> m_files;
  std::vector<std::string> m_bytes;
};

TEST_F(RecordDragOut, ATakenDragHandsTheTargetTheIdsAndTheRecordsAsASuiteCsvFileTheKeeperHolds) {
  const uint32_t a = PutDay(4, kMeeting);
  const uint32_t b = PutDay(5, kDentist);
  RunDragAnswering(DROPEFFECT_MOVE);
  EXPECT_EQ(Drag(CSelectTips{a, b}), 0);

  EXPECT_EQ(m_flags, PIMDROP_TIPS | PIMDROP_FILES);
  EXPECT_EQ(m_dropDb, m_db);
  EXPECT_EQ(m_ids, (std::vector<uint32_t>{a, b}));
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_EQ(fs::path(m_files[0]).extension(), ".kcf");
  EXPECT_NE(m_bytes[0].find(kMeeting), std::string::npos);
  EXPECT_NE(m_bytes[0].find(kDentist), std::string::npos);
  // The file is the target's now, and a move leaves the records stored.
  EXPECT_TRUE(fs::exists(m_files[0]));
  EXPECT_EQ(m_keeper.Paths(), m_files);
  EXPECT_TRUE(Exists(a));
  EXPECT_TRUE(Exists(b));
  // The module's end takes the file away.
  EXPECT_TRUE(m_keeper.RemoveAll());
  EXPECT_FALSE(fs::exists(m_files[0]));
}

TEST_F(RecordDragOut, ACancelledDragLeavesNoFileAndNoSelectionStartsNoDrag) {
  const uint32_t a = PutDay(4, kMeeting);
  RunDragAnswering(DROPEFFECT_NONE);
  EXPECT_EQ(Drag(CSelectTips{a}), 0);
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_NE(m_bytes[0].find(kMeeting), std::string::npos);  // it existed during the drag
  EXPECT_FALSE(fs::exists(m_files[0]));
  EXPECT_TRUE(m_keeper.Paths().empty());

  m_dragged = false;
  EXPECT_EQ(Drag(CSelectTips{}), 0);
  EXPECT_FALSE(m_dragged);
}

TEST_F(RecordDragOut, ARecordThatCannotBeWrittenStartsNoDragAndLeavesNoFile) {
  const uint32_t a = PutDay(4, kMeeting);
  const auto folder = TempFiles::Folder();
  ASSERT_TRUE(folder);
  const auto before = std::distance(fs::directory_iterator(*folder), fs::directory_iterator());
  RunDragAnswering(DROPEFFECT_COPY);
  // The second id was deleted by another window meanwhile.
  EXPECT_EQ(Drag(CSelectTips{a, a + 100}), -1);
  EXPECT_FALSE(m_dragged);
  EXPECT_EQ(std::distance(fs::directory_iterator(*folder), fs::directory_iterator()), before);
}

TEST_F(RecordDragOut, LinkedRecordsWhoseFileCannotBeWrittenStillGoAlone) {
  const uint32_t a = PutDay(4, kMeeting);
  RunDragAnswering(DROPEFFECT_MOVE);
  CRecordDragEnd end;
  EXPECT_EQ(DragLinkedRecordsOut(nullptr, &m_obj, m_db, CSelectTips{a, a + 100}, 0, m_keeper, &end), 0);
  EXPECT_TRUE(m_dragged);
  EXPECT_EQ(m_flags, PIMDROP_TIPS);
  EXPECT_EQ(m_ids, (std::vector<uint32_t>{a, a + 100}));
  EXPECT_TRUE(m_files.empty());
  EXPECT_EQ(end.effect, DROPEFFECT_MOVE);
  // With the file, the linked records go as every drag does.
  m_flags = 0;
  EXPECT_EQ(DragLinkedRecordsOut(nullptr, &m_obj, m_db, CSelectTips{a}, 0, m_keeper, &end), 0);
  EXPECT_EQ(m_flags, PIMDROP_TIPS | PIMDROP_FILES);
}

TEST_F(RecordDragOut, DocumentsTravelAsCopiesOfTheirFilesAndWithOtherRecordsAsCsv) {
  const uint32_t report = PutDocument("report.txt", "quarterly");
  const uint32_t photo = PutDocument("photo.png", "not really a picture");
  const uint32_t day = PutDay(4, kMeeting);
  const std::string docs = CDocTipTreat(&m_obj, m_db, nullptr).DocumentFolder();

  RunDragAnswering(DROPEFFECT_COPY);
  EXPECT_EQ(Drag(CSelectTips{report, photo}), 0);
  EXPECT_EQ(m_flags, PIMDROP_TIPS | PIMDROP_FILES);
  EXPECT_EQ(m_ids, (std::vector<uint32_t>{report, photo}));
  ASSERT_EQ(m_files.size(), 2u);
  EXPECT_EQ(fs::path(m_files[0]).filename(), "report.txt");
  EXPECT_EQ(fs::path(m_files[1]).filename(), "photo.png");
  EXPECT_EQ(m_bytes, (std::vector<std::string>{"quarterly", "not really a picture"}));
  // Copies, never the document folder's own files.
  for (const std::string& f : m_files) EXPECT_NE(fs::path(f).parent_path(), fs::path(docs));
  EXPECT_EQ(m_keeper.Paths(), m_files);
  const std::vector<std::string> taken = m_files;

  // Cancelled: the copies go at once, the documents stay.
  m_files.clear();
  m_bytes.clear();
  RunDragAnswering(DROPEFFECT_NONE);
  EXPECT_EQ(Drag(CSelectTips{report}), 0);
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_NE(m_files[0], taken[0]);  // the taken drag's copy keeps its name
  EXPECT_FALSE(fs::exists(m_files[0]));
  EXPECT_EQ(ReadBytes(docs + "/report.txt"), "quarterly");
  EXPECT_EQ(m_keeper.Paths(), taken);

  // A document among other records goes inside the one CSV file, in the
  // suite's own form (the organizer's form carries no documents).
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", korvtest::DataDir() + "/"));
  TRUVELPROP settings;
  GetCommProp(&settings);
  settings.Target = 3;
  ASSERT_EQ(SetCommProp(&settings), 1);
  m_files.clear();
  m_bytes.clear();
  RunDragAnswering(DROPEFFECT_COPY);
  EXPECT_EQ(Drag(CSelectTips{report, day}), 0);
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_EQ(fs::path(m_files[0]).extension(), ".kcf");
  EXPECT_NE(m_bytes[0].find(kMeeting), std::string::npos);
}

// The selection's context menu: its file is written and kept only for a menu
// that is shown; an empty or unwritable selection shows none and leaves none.
TEST_F(RecordDragOut, TheSelectionMenuKeepsItsFileOnlyForAMenuShown) {
  const uint32_t a = PutDay(4, kMeeting);
  const CRecordMenuCommands commands{57724, 57725, 32778};
  const auto show = [&](const CSelectTips& ids) {
    return ShowSelectionMenu(nullptr, &m_obj, m_db, ids, 0, m_keeper, QPoint(5, 5), commands);
  };
  EXPECT_FALSE(show(CSelectTips{}).shown);
  EXPECT_FALSE(show(CSelectTips{a, a + 100}).shown);  // the second one deleted meanwhile
  EXPECT_TRUE(m_keeper.Paths().empty());

  // The user closes the menu without a choice.
  QTimer::singleShot(0, [] {
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
  });
  const CRecordMenuChoice choice = show(CSelectTips{a});
  EXPECT_TRUE(choice.shown);
  EXPECT_EQ(choice.command, 0u);
  ASSERT_EQ(m_keeper.Paths().size(), 1u);
  EXPECT_NE(ReadBytes(m_keeper.Paths()[0]).find(kMeeting), std::string::npos);
}

// 中止 in the wait box while a drag's files or a menu's file are made
// (pressed through the window system, the box coming at once), half-way
// through the file's lines or the documents' copies: no drag, no menu,
// and no file of them left; linked records that would go alone without
// their file do not go either.
TEST_F(RecordDragOut, StopInTheBoxWhileTheFilesAreMadeStartsNothingAndLeavesNoFile) {
  CSelectTips days, documents;
  for (int i = 0; i < 300; ++i) days.Add(PutDay(1 + i % 28, kMeeting));
  for (int i = 0; i < 6; ++i) documents.Add(PutDocument("doc" + std::to_string(i) + ".txt", "text"));
  const auto folder = TempFiles::Folder();
  ASSERT_TRUE(folder);
  const auto filesThere = [&] { return std::distance(fs::directory_iterator(*folder), fs::directory_iterator()); };
  QWidget owner;
  owner.show();
  struct Case {
    const char* what;
    int stopAt;                 // the box's answer at which 中止 is pressed
    std::function<bool()> run;  // true when a drag or a menu came
  } cases[] = {
      {"the records' file", 150, [&] { return DragRecordsOut(&owner, &m_obj, m_db, days, 0, m_keeper), m_dragged; }},
      // Six looks at the records' kinds, then a copy an answer.
      {"the documents' copies", 9,
       [&] { return DragRecordsOut(&owner, &m_obj, m_db, documents, 0, m_keeper), m_dragged; }},
      {"linked records", 150, [&] {
         CRecordDragEnd end;
         return DragLinkedRecordsOut(&owner, &m_obj, m_db, days, 0, m_keeper, &end), m_dragged;
       }},
      {"the menu's file", 150, [&] {
         return ShowSelectionMenu(&owner, &m_obj, m_db, days, 0, m_keeper, QPoint(5, 5), {57724, 57725, 32778})
             .shown;
       }},
  };
  SetWorkBoxMoment(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = filesThere();
    int answers = 0;
    bool pressed = false;
    SetWorkStepHook([&](CPIMListWaitBox* box) {
      if (++answers != c.stopAt) return;
      QString why;
      pressed = userway::Click(box->StopButton(), box->StopButton()->rect().center(), Qt::LeftButton, {}, &why);
      EXPECT_TRUE(pressed) << why.toStdString();
    });
    m_dragged = false;
    RunDragAnswering(DROPEFFECT_COPY);
    EXPECT_FALSE(c.run());
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answers, c.stopAt);
    EXPECT_EQ(filesThere(), before);
    EXPECT_TRUE(m_keeper.Paths().empty());
  }
  SetWorkStepHook(nullptr);
  SetWorkBoxMoment(-1);
}

}  // namespace
