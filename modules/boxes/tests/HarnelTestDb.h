#pragma once
// The file-box tests' database: records of every kind written as another
// program would write them (plans with their own folders and members,
// schedules, actions, addresses, memos, documents with their files), a file
// box referencing them, and reads from a second database object.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "WaitFor.h"

#include <filesystem>
#include <fstream>

namespace harneltest {

namespace fs = std::filesystem;
using korvtest::WaitFor;

class HarnelDb : public korvtest::ModuleTest {
 protected:
  HarnelDb() : ModuleTest("boxes") {}

  // A record of kind in folder with memo text (UTF-8); planFolder names
  // the plan folder of a plan or member, which then also references it.
  int32_t PutRecord(int32_t db, int32_t folder, uint16_t kind, const std::string& memo, int secret = 0,
                    int32_t planFolder = 0) {
    korvfill::CRecordFields f;
    f.kind = kind;
    f.text = Utf8ToCp932(memo);
    if (kind == TIPFLAG_PLAN || kind == TIPFLAG_DETAILPLAN || (kind & 0xF00) == 0x200) {
      f.start = CPIMTime(2024, 5, 1, 9, 0, 0);
      f.end = CPIMTime(2024, 5, 3, 9, 0, 0);
    }
    if (kind == TIPFLAG_MILESTONE) f.due = CPIMTime(2024, 5, 2, 0, 0, 0);
    if (secret) f.secret = secret;
    if (planFolder) f.planFolder = planFolder;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillNamed(m_obj, db, folder, 1, korvfill::Same(f), &ids), KIT_OK);
    const int32_t id = korvfill::Only(ids);
    if (planFolder) Refer(db, planFolder, {id});
    return id;
  }
  int32_t Put(int32_t folder, uint16_t kind, const std::string& memo, int secret = 0) {
    return PutRecord(m_db, folder, kind, memo, secret);
  }
  // A plan with its own folder; the folder into *folder.
  int32_t PutPlan(int32_t db, const std::string& memo, int secret, int32_t* folder) {
    EXPECT_EQ(m_obj.FukuroCreate(db, folder, "plan", 0), KIT_OK);
    return PutRecord(db, FUKURO_PLAN, TIPFLAG_PLAN, memo, secret, *folder);
  }
  int32_t PutMilestone(int32_t db, int32_t folder, const std::string& memo) {
    return PutRecord(db, FUKURO_MILESTONE, TIPFLAG_MILESTONE, memo, 0, folder);
  }
  // A document record with its file in the document folder (unless
  // withFile is false).
  int32_t PutDocument(const std::string& name, const std::string& bytes, bool withFile = true) {
    if (withFile) {
      std::ofstream out(Docs() + "/" + name, std::ios::binary);
      out << bytes;
    }
    return Put(FUKURO_DOCUMENT, TIPFLAG_DOCUMENT, name);
  }
  std::string Docs() {
    std::string folder;
    EXPECT_TRUE(m_obj.GetDBLocation(m_db, 2, folder));
    fs::create_directories(Cp932ToUtf8(folder));
    return Cp932ToUtf8(folder);
  }

  int32_t NewBox(int32_t db, const std::string& name) {
    int32_t box = 0;
    EXPECT_EQ(m_obj.FukuroCreate(db, &box, Utf8ToCp932(name), 0), KIT_OK);
    return box;
  }
  void Refer(int32_t db, int32_t box, const std::vector<int32_t>& ids) {
    CSelectTips tips;
    for (int32_t id : ids) tips.Add(static_cast<uint32_t>(id));
    CFukuroScope lock(m_obj, db, box, CFukuroScope::kLock);
    EXPECT_EQ(m_obj.PutTipToFukuro(db, box, tips), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
  }

  // Seen from another database object.
  int CheckOf(int32_t id, std::string* date = nullptr) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    int check = -1;
    if (other.GetTip(m_db, 0, id) != KIT_OK) return -1;
    other.GetCheck(&check);
    CPIMTime when;
    if (date) *date = other.GetCheckDate(when) ? when.Format("%Y%m%d%H%M%S") : std::string();
    return check;
  }
  std::vector<uint32_t> FolderIn(int32_t db, int32_t folder) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    other.GetTipList(db, folder, ids);
    return {ids.begin(), ids.end()};
  }
  uint16_t KindOf(int32_t db, int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    uint16_t kind = 0;
    if (other.GetTip(db, 0, id) == KIT_OK) other.GetTipFlag(&kind);
    return kind;
  }
  int32_t OtherDatabase(const std::string& name) {
    std::string n = name;
    int32_t db = 0;
    EXPECT_EQ(m_obj.Create(n, &db), KIT_OK);
    return db;
  }
};

}  // namespace harneltest
