// Dragging entries out of the schedule list: the target gets the entries'
// ids and a suite CSV file holding them; a cancelled drag leaves no file.
#include "PIMDataObject.h"
#include "PIMDropSource.h"
#include "TamrelDragOut.h"
#include "TamrelTestHost.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tamreltest {
namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TamrelDragOut : public TamrelDb {
 protected:
  void TearDown() override {
    CPIMDropSource::SetDragRunner(nullptr);
    TamrelDb::TearDown();
  }
  // What the fake target saw.
  std::vector<uint32_t> m_ids;
  int32_t m_dropDb = 0;
  std::vector<std::string> m_files;
  std::string m_bytes;

  void RunDragAnswering(uint32_t effect) {
    CPIMDropSource::SetDragRunner([this, effect](CPIMDataObject* data, uint32_t allowed) -> uint32_t {
      EXPECT_EQ(allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
      const auto drop = data->Shared();
      EXPECT_TRUE(drop);
      if (!drop) return DROPEFFECT_NONE;
      m_dropDb = drop->m_lDBID;
      const CSelectTips tips = drop->Tips();
      for (int i = 0; i < tips.GetSize(); ++i) m_ids.push_back(tips.GetAt(i));
      m_files = data->Files();
      if (!m_files.empty()) m_bytes = ReadBytes(m_files[0]);
      return effect;
    });
  }
};

TEST_F(TamrelDragOut, ATakenDragHandsTheTargetTheIdsAndTheEntriesAsASuiteCsvFile) {
  const int32_t a = PutDay(CPIMTime(2030, 3, 4, 9, 0, 0), "会議室");
  const int32_t b = PutDay(CPIMTime(2030, 3, 5, 10, 0, 0), "歯医者");
  RunDragAnswering(DROPEFFECT_MOVE);
  const CSelectTips ids{uint32_t(a), uint32_t(b)};
  EXPECT_EQ(DragTamrelEntriesOut(nullptr, &m_obj, m_db, ids, 0), 0);

  EXPECT_EQ(m_dropDb, m_db);
  EXPECT_EQ(m_ids, (std::vector<uint32_t>{uint32_t(a), uint32_t(b)}));
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_EQ(std::filesystem::path(m_files[0]).extension(), ".kcf");
  // "会議室" and "歯医者" in Shift-JIS, as the lines carry the memos.
  EXPECT_NE(m_bytes.find("\x89\xef\x8b\x63\x8e\xba"), std::string::npos);
  EXPECT_NE(m_bytes.find("\x8e\x95\x88\xe3\x8e\xd2"), std::string::npos);
  // The file is the target's now, and a move leaves the entries stored.
  EXPECT_TRUE(std::filesystem::exists(m_files[0]));
  EXPECT_TRUE(Exists(a));
  EXPECT_TRUE(Exists(b));
  std::filesystem::remove(m_files[0]);
}

TEST_F(TamrelDragOut, ACancelledDragLeavesNoFileAndNoSelectionStartsNoDrag) {
  const int32_t a = PutDay(CPIMTime(2030, 3, 4, 9, 0, 0), "会議室");
  RunDragAnswering(DROPEFFECT_NONE);
  EXPECT_EQ(DragTamrelEntriesOut(nullptr, &m_obj, m_db, CSelectTips{uint32_t(a)}, 0), 0);
  ASSERT_EQ(m_files.size(), 1u);
  EXPECT_NE(m_bytes.find("\x89\xef\x8b\x63\x8e\xba"), std::string::npos);  // it existed during the drag
  EXPECT_FALSE(std::filesystem::exists(m_files[0]));

  m_files.clear();
  EXPECT_EQ(DragTamrelEntriesOut(nullptr, &m_obj, m_db, CSelectTips{}, 0), 0);
  EXPECT_TRUE(m_files.empty());
}

}  // namespace
}  // namespace tamreltest
