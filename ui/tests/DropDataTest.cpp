// The drop record's bytes: what one process writes, another reads whole,
// and bytes that are not a whole record are refused.
#include "PIMDropData.h"

#include <gtest/gtest.h>

namespace {

// Sends a drop record through ToMimeBytes and FromMimeBytes and compares the fields, then checks
// that damaged bytes give no record at all. The sample includes values that are easily spoilt on
// the way: negative numbers, an id with its top bit set, a path with a space and text outside
// ASCII. Its intact bytes are also the base from which the refused cases are cut or altered.
CPIMDropData Sample() {
  CPIMDropData d;
  d.m_dwFlags = PIMDROP_TIPS | PIMDROP_FILES;
  d.m_strText = "\x83\x81\x83\x82";  // "メモ" in CP932
  d.m_lDBID = 7;
  d.SetTips(CSelectTips{11u, 0x80000001u, 13u});
  d.m_lListOrigin = 1;
  d.m_lCopied = -1;
  d.m_lKeepFiles = 0;
  d.m_lAccept = 1;
  d.m_aDropFiles = {"/tmp/a b.kcf", "/tmp/\xE6\x9B\xB8.txt"};
  d.m_strPicturePath = "/p/face.jpg";
  d.m_lPictureX = 31;
  d.m_lPictureY = -2;
  d.m_lFukuroID = 0x3100;
  return d;
}

TEST(DropData, BytesCarryEveryPayloadField) {
  const CPIMDropData d = Sample();
  const QByteArray bytes = d.ToMimeBytes();
  // The layout's fixed head, little-endian, as another process reads it.
  ASSERT_GE(bytes.size(), 56);
  EXPECT_EQ(bytes.left(4), QByteArray("KVDD"));
  // The explicit length keeps the zero bytes, where a plain literal would end at the first one.
  // The 6 is both sample flags together.
  EXPECT_EQ(QByteArray(bytes.constData() + 8, 4), QByteArray("\x06\0\0\0", 4));
  EXPECT_EQ(QByteArray(bytes.constData() + 12, 4), QByteArray("\x07\0\0\0", 4));
  EXPECT_EQ(QByteArray(bytes.constData() + 28, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));

  const auto back = CPIMDropData::FromMimeBytes(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->m_dwFlags, d.m_dwFlags);
  EXPECT_EQ(back->m_strText, d.m_strText);
  EXPECT_EQ(back->m_lDBID, 7);
  EXPECT_EQ(back->m_lCount, 3);
  EXPECT_EQ(back->m_aTipIDs, d.m_aTipIDs);
  EXPECT_EQ(back->m_lListOrigin, 1);
  EXPECT_EQ(back->m_lCopied, -1);
  EXPECT_EQ(back->m_lKeepFiles, 0);
  EXPECT_EQ(back->m_lAccept, 1);
  EXPECT_EQ(back->m_aDropFiles, d.m_aDropFiles);
  EXPECT_EQ(back->m_strPicturePath, d.m_strPicturePath);
  EXPECT_EQ(back->m_lPictureX, 31);
  EXPECT_EQ(back->m_lPictureY, -2);
  EXPECT_EQ(back->m_lFukuroID, 0x3100);
  EXPECT_EQ(back->Tips(), (CSelectTips{11u, 0x80000001u, 13u}));
}

// The count is set directly, without SetTips, so it disagrees with the empty id list. It must
// arrive as -4, yet Tips() must not take it for a size.
TEST(DropData, ANegativeCountTravelsAndNamesNoIds) {
  CPIMDropData d;
  d.m_dwFlags = PIMDROP_TIPS;
  d.m_lCount = -4;
  const auto back = CPIMDropData::FromMimeBytes(d.ToMimeBytes());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->m_lCount, -4);
  EXPECT_TRUE(back->Tips().IsEmpty());
}

TEST(DropData, BytesThatAreNotAWholeRecordAreRefused) {
  const QByteArray good = Sample().ToMimeBytes();
  QByteArray countTooBig = good;
  countTooBig[16] = 4;  // four ids named, three travel
  QByteArray hugeString = good;
  // The text's length follows the 56-byte head and three 4-byte ids, at offset 68. Changing its
  // highest byte turns 4 into 0x7F000004, still positive as a signed number but far past the end.
  const int textAt = 56 + 3 * 4;
  hugeString[textAt + 3] = '\x7F';
  QByteArray badVersion = good;
  badVersion[4] = 2;
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"wrong magic", QByteArray("KVDX") + good.mid(4)},
      {"other version", badVersion},
      {"cut in the ids", good.left(60)},
      {"cut at the end", good.left(good.size() - 1)},
      {"trailing byte", good + QByteArray(1, '\0')},
      {"count past the ids", countTooBig},
      {"text length past the end", hugeString},
  };
  for (const auto& c : cases) EXPECT_FALSE(CPIMDropData::FromMimeBytes(c.bytes).has_value()) << c.what;
}

}  // namespace
