// Document records and their files, over a real database: dropped files are
// copied in under safe names (the user's file left alone), records that
// name anything but a plain base name are refused, copies across databases
// carry their file, and the folder and the records are reconciled.
#include "CodePage.h"
#include "DocFileName.h"
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MessageTable.h"
#include "QuenbyTestDb.h"
#include "ShellLinkBuilder.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class DocTipTreat : public quenbytest::SeededDb {
 protected:
  std::string DocFolder(int32_t db) {
    std::string folder;
    EXPECT_TRUE(m_obj.GetDBLocation(db, 2, folder));
    fs::create_directories(Cp932ToUtf8(folder));
    return Cp932ToUtf8(folder);
  }
  // A record as another program could have written it: any name at all.
  int32_t PutRawDoc(int32_t db, const std::string& name) {
    CFukuroScope scope(m_obj, db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(TIPFLAG_DOCUMENT));
    EXPECT_TRUE(m_obj.SetFilename(name));
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(db, FUKURO_DOCUMENT, &id), KIT_OK);
    EXPECT_EQ(scope.Close(), KIT_OK);
    return id;
  }
  // The file name of a record, read through a database object of its own.
  std::string StoredName(int32_t db, int32_t id) {
    CULDAObj reader;
    EXPECT_TRUE(reader.Init(nullptr));
    std::string name;
    uint16_t kind = 0;
    if (reader.GetTip(db, FUKURO_DOCUMENT, id) == KIT_OK && reader.GetTipFlag(&kind) && kind == TIPFLAG_DOCUMENT) {
      reader.GetFilename(name);
    }
    reader.End();
    return name;
  }
};

TEST_F(DocTipTreat, ADroppedFileIsCopiedInUnderItsBaseName) {
  const std::string drop = korvtest::TestDir() + "/outside";
  fs::create_directories(drop);
  const std::string src = drop + "/\xE8\xA6\x8B\xE7\xA9\x8D.txt";  // "見積.txt"
  Write(src, "estimate");
  const std::string docs = DocFolder(m_db);
  Write(docs + "/\xE8\xA6\x8B\xE7\xA9\x8D.txt", "older");  // the name is taken already

  CDocTipTreat treat(&m_obj, m_db, nullptr);
  CSelectTips created;
  ASSERT_EQ(treat.DropCreateTips({src, drop /* a folder: left out */}, &created, 1), KIT_OK);
  ASSERT_EQ(created.GetSize(), 1);
  const auto id = static_cast<int32_t>(created.GetAt(0));

  // The record names the copy, the copy holds the bytes, nothing was overwritten or moved.
  const std::string name = StoredName(m_db, id);
  EXPECT_EQ(name, Utf8ToCp932("\xE8\xA6\x8B\xE7\xA9\x8D (2).txt"));
  EXPECT_EQ(Slurp(docs + "/" + Cp932ToUtf8(name)), "estimate");
  EXPECT_EQ(Slurp(docs + "/\xE8\xA6\x8B\xE7\xA9\x8D.txt"), "older");
  EXPECT_EQ(Slurp(src), "estimate");
  EXPECT_EQ(treat.DocTipOpen(id), Utf8ToCp932(docs) + "/" + name);
  EXPECT_TRUE(treat.IsDocOnly(created));
  // No half-written file is left beside the copies.
  for (const auto& entry : fs::directory_iterator(docs)) EXPECT_NE(entry.path().filename().string()[0], '.');
}

TEST_F(DocTipTreat, RecordsNamingMoreThanABaseNameAreRefused) {
  const std::string docs = DocFolder(m_db);
  const std::string secretFile = korvtest::TestDir() + "/secret.txt";
  Write(secretFile, "keep out");
  CDocTipTreat treat(&m_obj, m_db, nullptr);
  const std::string bad[] = {"../secret.txt", "..", "a/b.txt", "..\\secret.txt", std::string("a\x01.txt"), ""};
  for (const std::string& name : bad) {
    const int32_t id = PutRawDoc(m_db, name);
    EXPECT_EQ(treat.DocTipOpen(id), "") << name;
    std::vector<std::string> names;
    const std::string out = korvtest::TestDir() + "/out";
    fs::create_directories(out);
    EXPECT_EQ(treat.GetTipsFromCopyFile(CSelectTips{static_cast<uint32_t>(id)}, out, names), DOCERR_FILE) << name;
    EXPECT_TRUE(names.empty());
    // Deleting such a record never reaches outside the document folder.
    EXPECT_EQ(treat.DeleteDocTips(CSelectTips{static_cast<uint32_t>(id)}), 1);
  }
  EXPECT_EQ(Slurp(secretFile), "keep out");
  // The refusal reaches the user in words of its own, not as the generic database error.
  EXPECT_NE(CMessageTable::StatusText(DOCERR_FILE), CMessageTable::StatusText(99999));
  // A CP932 name whose second byte is 0x5C is one character, not a separator.
  EXPECT_TRUE(DocFileName::IsSafeCp932BaseName("\x95\x5C.txt"));  // "表.txt"
  EXPECT_FALSE(DocFileName::IsSafeBaseName("a\\b"));
}

TEST_F(DocTipTreat, CopiesForADragAndAcrossDatabasesCarryTheFile) {
  std::string otherName = "second";
  int32_t other = 0;
  ASSERT_EQ(m_obj.Create(otherName, &other), KIT_OK);
  const std::string src = korvtest::TestDir() + "/plan.txt";
  Write(src, "plan text");
  CDocTipTreat there(&m_obj, other, nullptr);
  CSelectTips theirs;
  ASSERT_EQ(there.DropCreateTips({src}, &theirs, 1), KIT_OK);

  // Into the drag's temporary folder.
  const auto folder = TempFiles::Folder();
  ASSERT_TRUE(folder.has_value());
  std::vector<std::string> names;
  ASSERT_EQ(there.GetTipsFromCopyFile(theirs, *folder, names), KIT_OK);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(Slurp(*folder + "/" + names[0]), "plan text");
  fs::remove(*folder + "/" + names[0]);

  // Into this database, twice: the second copy gets a name of its own.
  CDocTipTreat here(&m_obj, m_db, nullptr);
  CSelectTips created;
  ASSERT_EQ(here.DropCopyTips(other, theirs, &created, 0), KIT_OK);
  ASSERT_EQ(here.DropCopyTips(other, theirs, &created, 0), KIT_OK);
  ASSERT_EQ(created.GetSize(), 2);
  const std::string docs = DocFolder(m_db);
  const std::string first = StoredName(m_db, static_cast<int32_t>(created.GetAt(0)));
  const std::string second = StoredName(m_db, static_cast<int32_t>(created.GetAt(1)));
  EXPECT_EQ(first, "plan.txt");
  EXPECT_EQ(second, "plan (2).txt");
  EXPECT_EQ(Slurp(docs + "/plan (2).txt"), "plan text");
  EXPECT_EQ(Slurp(DocFolder(other) + "/plan.txt"), "plan text");
}

TEST_F(DocTipTreat, TheFolderAndTheRecordsAreReconciled) {
  const std::string docs = DocFolder(m_db);
  CDocTipTreat treat(&m_obj, m_db, nullptr);
  Write(docs + "/kept.txt", "k");
  CSelectTips kept;
  ASSERT_EQ(treat.AddNewTips({"kept.txt"}, kept, 1, 0), KIT_OK);
  const int32_t gone = PutRawDoc(m_db, "vanished.txt");
  Write(docs + "/new.bmp", "BM");

  CSelectTips created;
  CSelectTips missing;
  ASSERT_EQ(treat.InitalDocTips(&created, &missing), KIT_OK);
  EXPECT_EQ(missing, (CSelectTips{static_cast<uint32_t>(gone)}));
  ASSERT_EQ(created.GetSize(), 1);
  EXPECT_EQ(StoredName(m_db, static_cast<int32_t>(created.GetAt(0))), "new.bmp");
  // A missing file is only reported: its record stays.
  EXPECT_EQ(StoredName(m_db, gone), "vanished.txt");
  EXPECT_EQ(StoredName(m_db, static_cast<int32_t>(kept.GetAt(0))), "kept.txt");
  // A second pass creates nothing more and still reports the missing file.
  CSelectTips again;
  CSelectTips stillMissing;
  ASSERT_EQ(treat.InitalDocTips(&again, &stillMissing), KIT_OK);
  EXPECT_TRUE(again.IsEmpty());
  EXPECT_EQ(stillMissing, missing);

  // Deleting takes the record and its file.
  EXPECT_EQ(treat.DeleteDocTips(kept), 1);
  EXPECT_FALSE(fs::exists(docs + "/kept.txt"));
  EXPECT_EQ(StoredName(m_db, static_cast<int32_t>(kept.GetAt(0))), "");
}

TEST_F(DocTipTreat, AShortcutRecordLeadsToItsTarget) {
  const std::string docs = DocFolder(m_db);
  const std::string target = korvtest::TestDir() + "/report.txt";
  Write(target, "r");
  Write(docs + "/report.lnk", shelltest::MakeLink(target, "", ""));
  Write(docs + "/broken.lnk", "not a shortcut");
  CDocTipTreat treat(&m_obj, m_db, nullptr);
  CSelectTips ids;
  ASSERT_EQ(treat.AddNewTips({"report.lnk", "broken.lnk"}, ids, 1, 0), KIT_OK);
  std::string found = "unchanged";
  ASSERT_EQ(treat.GetLinkFileAhead(treat.DocTipOpen(static_cast<int32_t>(ids.GetAt(0))), found), 1);
  EXPECT_EQ(found, Utf8ToCp932(target));
  found = "unchanged";
  EXPECT_EQ(treat.GetLinkFileAhead(treat.DocTipOpen(static_cast<int32_t>(ids.GetAt(1))), found), 0);
  EXPECT_EQ(found, "unchanged");
}

TEST_F(DocTipTreat, TypeNamesAndFileChecks) {
  CDocTipTreat treat(&m_obj, m_db, nullptr);
  EXPECT_FALSE(treat.GetRegName(".txt").empty());
  EXPECT_EQ(treat.GetRegName(".zzq9"), "ZZQ9 \x83\x74\x83\x40\x83\x43\x83\x8B");
  const std::string file = korvtest::TestDir() + "/ok.txt";
  Write(file, "x");
  EXPECT_NE(treat.FileInfoCheck(file), 0);
  EXPECT_EQ(treat.FileInfoCheck(korvtest::TestDir()), 0);
  EXPECT_EQ(treat.FileInfoCheck(korvtest::TestDir() + "/missing.txt"), 0);
}

}  // namespace
