// The work of the suite CSV reader and writer counted on selections and
// texts of two sizes: each step grows with the text, never with its square.
#include <gtest/gtest.h>

#include "KcfFixtureDb.h"
#include "KcfReader.h"
#include "KcfWriter.h"
#include "PelmarConv.h"
#include "TruvelProp.h"

using namespace kcftest;

namespace {

struct Work {
  size_t textBytes = 0;
  uint64_t writerLinks = 0;   // links looked up while the writer collected them
  uint64_t readerWalk = 0;    // bytes walked, the text's end looked for included
  uint64_t readerLinks = 0;   // record numbers looked up while links were restored
  int stored = 0;
};

}  // namespace

class KcfWorkTest : public KcfDb {
 protected:
  // count memos, each linked to the next and the one before, written in form
  // 3 (links collected) and read line by line into a database of their own,
  // their links restored.
  // count memos, each linked to the next and the one before.
  CSelectTips LinkedMemos(int count) {
    std::vector<int32_t> ids;
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, FUKURO_MEMO), 0);
    for (int i = 0; i < count; ++i) {
      int32_t id = 0;
      EXPECT_TRUE(m_obj.SetTipID(0) && m_obj.SetTipFlag(TIPFLAG_MEMO) &&
                  m_obj.SetMemo(Sj("メモ ") + std::to_string(i) + std::string(40, 'x')));
      EXPECT_EQ(m_obj.PutTipNoEntryDay(m_db, FUKURO_MEMO, &id), 0);
      ids.push_back(id);
    }
    CSelectTips all;
    for (int i = 0; i < count; ++i) {
      CSelectTips links;
      if (i > 0) links.Add(uint32_t(ids[i - 1]));
      if (i + 1 < count) links.Add(uint32_t(ids[i + 1]));
      int32_t id = ids[i];
      EXPECT_EQ(m_obj.GetTip(m_db, FUKURO_MEMO, id), 0);
      EXPECT_TRUE(m_obj.SetLinkData(links));
      EXPECT_EQ(m_obj.PutTipNoEntryDay(m_db, FUKURO_MEMO, &id), 0);
      all.Add(uint32_t(ids[i]));
    }
    EXPECT_EQ(m_obj.FukuroClose(m_db, FUKURO_MEMO), 0);
    return all;
  }

  Work RoundTrip(int count) {
    const CSelectTips all = LinkedMemos(count);
    Work work;
    TRUVELPROP settings;
    settings.Target = 3;
    CPelmarConv conv;
    int lines = 0;
    EXPECT_EQ(conv.SetWriteCSVLineInfo(nullptr, &m_obj, &settings, m_db, all, &lines, 0, 1), 0);
    for (int i = 0; i < lines; ++i) EXPECT_EQ(conv.WriteCSVLineToBuffer(nullptr), 0);
    work.writerLinks = conv.GetLineWriter()->GetLinkSteps();
    work.textBytes = conv.GetTextBuffer()->GetTextLength();

    const int32_t other = MakeDatabase("read" + std::to_string(count));
    EXPECT_EQ(conv.SetReadCSVLineInfo(nullptr, &m_obj, &settings, other, 0), 0);
    int end = 0, links = 0;
    while (!end) {
      int32_t used = 0, id = 0;
      uint16_t type = 0;
      if (conv.ReadCSVLineFromBuffer(&end, &used, &links, nullptr, &id, &type) != 0) break;
      if (!end && id) ++work.stored;
    }
    EXPECT_EQ(links, 1);
    EXPECT_EQ(conv.SaveStickData(), 0);
    work.readerWalk = conv.GetLineReader()->GetBytesWalked();
    work.readerLinks = conv.GetLineReader()->GetLinkSteps();
    conv.EndReadCSVLineFromBuffer();
    return work;
  }
};

TEST_F(KcfWorkTest, WritingAndReadingLinkedMemosGrowsWithTheirNumber) {
  const Work small = RoundTrip(1000);
  const Work large = RoundTrip(2000);
  for (const Work* w : {&small, &large}) {
    const uint64_t n = uint64_t(w == &small ? 1000 : 2000);
    EXPECT_EQ(w->stored, int(n));
    EXPECT_LE(w->writerLinks, 4 * n);
    EXPECT_LE(w->readerLinks, 4 * n);
    EXPECT_LE(w->readerWalk, 3 * uint64_t(w->textBytes) + 64);
  }
  EXPECT_LE(large.writerLinks, small.writerLinks * 5 / 2);
  EXPECT_LE(large.readerLinks, small.readerLinks * 5 / 2);
  EXPECT_LE(large.readerWalk, small.readerWalk * 5 / 2 + 64);
}

// Placing a selection and collecting its links is one call that may take a
// while: the cancel check is asked as it goes, and a stop it asks for ends
// the preparation with nothing to write.
TEST_F(KcfWorkTest, ThePreparationAsksTheCancelCheckAndStopsWhenItSaysSo) {
  const CSelectTips all = LinkedMemos(1000);
  TRUVELPROP settings;
  settings.Target = 3;
  int asked = 0;
  CPelmarConv conv;
  conv.SetWriteCancelCheck([&] { return ++asked == 20; });
  int lines = -1;
  EXPECT_EQ(conv.SetWriteCSVLineInfo(nullptr, &m_obj, &settings, m_db, all, &lines, 0, 1), PELMAR_ERR_CANCELLED);
  EXPECT_EQ(asked, 20);  // in the links' collection, past the 1,000 records placed
  EXPECT_EQ(lines, -1);
  EXPECT_EQ(conv.WriteCSVLineToBuffer(nullptr), PELMAR_ERR_MEMORY);  // nothing prepared to write

  // Never asked to stop, it is asked all the way and prepares every line.
  asked = 0;
  conv.SetWriteCancelCheck([&] { return ++asked < 0; });
  EXPECT_EQ(conv.SetWriteCSVLineInfo(nullptr, &m_obj, &settings, m_db, all, &lines, 0, 1), 0);
  EXPECT_EQ(lines, 1000);
  EXPECT_GE(asked, 2 * 1000 / 64);
}
