/*
 * Lets a memo test store a record, change or remove it apart from any open window, and inspect the
 * result. Text is UTF-8 on the test's side and CP932 on the storage's, converted in both
 * directions here. Put fills through the fixture's m_obj, while each Read builds its own CULDAObj,
 * so values still held in m_obj cannot pass for stored ones.
 */
#pragma once
// The memo tests' database and host: the shared module test host with memo
// records written as another program would write them, and reads from a
// second database object.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "ULDAObj.h"

#include <string>
#include <vector>

namespace memotest {

struct StoredMemo {
  uint16_t kind = 0x501;
  std::string title;  // UTF-8
  std::string text;   // UTF-8
  std::vector<uint8_t> picture;
  int check = 0;
  CPIMTime checkDate;
  int secret = 0;
};

// What another database object reads back.
struct ReadBack {
  bool found = false;
  uint16_t kind = 0;
  std::string title, text;  // UTF-8
  std::vector<uint8_t> picture;
  int check = 0;
  std::string checkDate;  // "%Y%m%d"
  int secret = 0;
  bool hasEntryDate = false;
  std::vector<uint32_t> links;
};

class MemoDb : public korvtest::ModuleTest {
 protected:
  MemoDb() : ModuleTest("memo") {}

  int32_t Put(const StoredMemo& m) {
    korvfill::CMemoFields f;
    f.kind = m.kind;
    f.title = Utf8ToCp932(m.title);
    f.text = Utf8ToCp932(m.text);
    f.picture = m.picture;
    f.check = m.check;
    // The date counts only with a mark: PutText passes 2020-01-02 every time, but with check 0 it
    // stops here.
    if (m.check) f.checkDate = m.checkDate;
    f.secret = m.secret;
    std::vector<int32_t> ids;
    // EXPECT, since gtest's ASSERT macros need a void function; a failed fill is recorded and the
    // test runs on.
    EXPECT_EQ(korvfill::FillMemos(m_obj, m_db, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  int32_t PutText(const std::string& text, int check = 0, int secret = 0) {
    StoredMemo m;
    m.text = text;
    m.check = check;
    m.checkDate = CPIMTime(2020, 1, 2, 0, 0, 0);
    m.secret = secret;
    return Put(m);
  }

  ReadBack Read(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    ReadBack r;
    // An unreadable id is an answer, not a test failure: found stays false and the other fields
    // keep their defaults.
    if (other.GetTip(m_db, FUKURO_MEMO, id) != KIT_OK) return r;
    r.found = true;
    other.GetTipFlag(&r.kind);
    std::string s;
    if (other.GetFilename(s)) r.title = Cp932ToUtf8(s);
    s.clear();
    if (other.GetMemo(s)) r.text = Cp932ToUtf8(s);
    void* data = nullptr;
    uint16_t length = 0;
    bool got = false;
    // Each picture kind has its own getter; for other kinds, such as 0x501, none runs and picture
    // stays empty.
    if (r.kind == 0x502) got = other.GetBitmapData(&data, &length);
    if (r.kind == 0x503) got = other.GetImageData(&data, &length);
    if (r.kind == 0x504) got = other.GetInkData(&data, &length);
    if (got && data) r.picture.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + length);
    other.GetCheck(&r.check);
    CPIMTime t;
    // Formatted before GetEntryDay reuses t; without a check date the string stays empty.
    if (other.GetCheckDate(t)) r.checkDate = t.Format("%Y%m%d");
    other.GetSecret(&r.secret);
    r.hasEntryDate = other.GetEntryDay(t);
    CSelectTips links;
    if (other.GetLinkData(links))
      for (uint32_t l : links) r.links.push_back(l);
    return r;
  }

  // Changes a memo's text from another database object.
  void WriteElsewhere(int32_t id, const std::string& text) {
    const auto change = [&text](CULDAObj& o) { return o.SetMemo(Utf8ToCp932(text)); };
    ASSERT_EQ(korvfill::ChangeElsewhere(m_db, FUKURO_MEMO, id, change), KIT_OK);
  }
  void RemoveElsewhere(int32_t id) {
    // A failed ASSERT leaves only this helper; the calling test continues.
    ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_MEMO, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  }
};

}  // namespace memotest
