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
#include "LeftByAKilledSuite.h"
#include "MessageTable.h"
#include "QuenbyTestDb.h"
#include "ShellLinkBuilder.h"
#include "TempFiles.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WorkFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Every pair of a CP932 lead byte and a second byte: the name is one plain
// element exactly when the second byte completes the character.
TEST(DocFileNames, ALeadByteMakesANameSafeOnlyWithAByteOfTheTrailRange) {
  const auto isLead = [](int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
  const auto isTrail = [](int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); };
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    if (!isLead(lead)) continue;
    for (int second = 0; second <= 0xFF; ++second) {
      const std::string name = std::string("sub") + static_cast<char>(lead) + static_cast<char>(second) + "x.txt";
      EXPECT_EQ(DocFileName::IsSafeCp932BaseName(name), isTrail(second))
          << std::hex << "lead " << lead << " second " << second;
    }
    // A lead byte at the end has no second byte at all.
    EXPECT_FALSE(DocFileName::IsSafeCp932BaseName(std::string("sub") + static_cast<char>(lead))) << std::hex << lead;
  }
  // Single bytes: separators and control bytes only are unsafe.
  for (int b = 1; b <= 0xFF; ++b) {
    if (isLead(b)) continue;
    const bool bad = b < 0x20 || b == 0x7F || b == '/' || b == '\\';
    EXPECT_EQ(DocFileName::IsSafeCp932BaseName(std::string("a") + static_cast<char>(b) + "b"), !bad) << std::hex << b;
  }
}

TEST_F(DocTipTreat, ARecordNameHidingASlashBehindALeadByteOpensNothing) {
  const std::string docs = DocFolder(m_db);
  fs::create_directories(docs + "/sub\xEF\xBF\xBD");  // what the name would open, were it taken
  Write(docs + "/sub\xEF\xBF\xBD/x.txt", "inside a folder");
  const int32_t id = PutRawDoc(m_db, "\x73\x75\x62\x81\x2F\x78\x2E\x74\x78\x74");  // "sub", 81 2F, "x.txt"
  CDocTipTreat treat(&m_obj, m_db, nullptr);
  EXPECT_EQ(treat.DocTipOpen(id), "");
  std::vector<std::string> names;
  const std::string out = korvtest::TestDir() + "/out";
  fs::create_directories(out);
  EXPECT_EQ(treat.GetTipsFromCopyFile(CSelectTips{static_cast<uint32_t>(id)}, out, names), DOCERR_FILE);
  EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(DocTipTreat, ADropTakesEveryFileItCanAndSaysWhichItCouldNot) {
  const std::string drop = korvtest::TestDir() + "/drop";
  fs::create_directories(drop);
  const std::string first = drop + "/first.txt", bad = drop + "/line\nbreak.txt", third = drop + "/third.txt";
  for (const std::string& path : {first, bad, third}) Write(path, "bytes of " + path);
  const std::string fifo = drop + "/pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  CDocTipTreat treat(&m_obj, m_db, nullptr);
  CSelectTips created;
  std::vector<CDocDropRefusal> refused;
  EXPECT_EQ(treat.DropCreateTips({first, bad, third, fifo, drop /* a folder: left out */}, &created, 1, &refused),
            DOCERR_FILE);
  ASSERT_EQ(created.GetSize(), 2);
  EXPECT_EQ(StoredName(m_db, static_cast<int32_t>(created.GetAt(0))), "first.txt");
  EXPECT_EQ(StoredName(m_db, static_cast<int32_t>(created.GetAt(1))), "third.txt");
  EXPECT_EQ(Slurp(DocFolder(m_db) + "/third.txt"), "bytes of " + third);
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].path, bad);
  EXPECT_EQ(refused[0].reason, CDocDropRefusal::kBadName);
  EXPECT_EQ(refused[1].path, fifo);
  EXPECT_EQ(refused[1].reason, CDocDropRefusal::kNotAFile);
  // Said in words, a line a file, the line break of the name shown as "?".
  EXPECT_EQ(DocDropRefusalText(refused),
            "次のファイルは書類にできませんでした。\n"
            "「line?break.txt」: ファイル名に改行などの使えない文字が含まれているか、名前が長すぎます。\n"
            "「pipe.txt」: 通常のファイルではありません。");
  // A long list names the first twenty and counts the rest.
  const std::vector<CDocDropRefusal> many(23, CDocDropRefusal{fifo, CDocDropRefusal::kNotAFile, DOCERR_FILE});
  const std::string text = DocDropRefusalText(many);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
  EXPECT_NE(text.find("ほか 3 個のファイル"), std::string::npos);
}

// A copy killed half way leaves its partial file (and the record of it):
// it goes when the folder is next opened, however recent. A copy running
// now holds its partial file (as WorkFiles locks it), however long ago it
// last wrote: a copy that stalls on a slow source is not taken for a
// crash's remains by a suite started meanwhile. Files that only have the
// copy's name (the user's, or one that took a killed copy's name since)
// are nobody's remains either.
TEST_F(DocTipTreat, OpeningTheFolderRemovesOnlyStalePartialFilesOfTheCopy) {
  const std::string docs = DocFolder(m_db);
  const std::string pattern = docs + "/.korv-part-XXXXXX";
  const auto make = [&docs](const std::string& name) {
    const std::string path = docs + "/" + name;
    Write(path, "part");
    return path;
  };
  const std::string stale = korvtest::WorkFileLeftByAKilledSuite(pattern, 0, "part");
  const std::string replaced = korvtest::WorkFileLeftByAKilledSuite(pattern, 0, "part");
  ASSERT_FALSE(stale.empty() || replaced.empty());
  ASSERT_EQ(::unlink(replaced.c_str()), 0);
  Write(replaced, "the user's");
  std::string running = pattern;
  const int held = WorkFiles::Make(running, 0);
  ASSERT_GE(held, 0);
  const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::futimens(held, old), 0);
  const struct {
    std::string path;
    const char* why;
  } kept[] = {
      {running, "being written by a copy running now"},
      {replaced, "the user's file in place of a killed copy's"},
      {make(".korv-part-Ab3dE9"), "the user's own file of the copy's form"},
      {make(".korv-part-Ab3dE"), "five letters: not the copy's name"},
      {make(".korv-part-Ab3dE90"), "seven letters"},
      {make(".korv-part-Ab3d.9"), "not letters and digits"},
      {make("x.korv-part-Ab3dE9"), "not at the start"},
      {make(".korv-part-notes!"), "the user's own file"},
  };
  const std::string linked = docs + "/.korv-part-Lnk000";  // a link is not our file
  const std::string target = make("target.txt");
  ASSERT_EQ(::symlink(target.c_str(), linked.c_str()), 0);

  CDocTipTreat treat(&m_obj, m_db, nullptr);
  CSelectTips created;
  ASSERT_EQ(treat.InitalDocTips(&created, nullptr), KIT_OK);
  EXPECT_FALSE(fs::exists(stale));
  for (const auto& k : kept) EXPECT_TRUE(fs::exists(k.path)) << k.why;
  EXPECT_EQ(Slurp(replaced), "the user's");
  ::unlink(running.c_str());
  WorkFiles::Release(held);
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_EQ(Slurp(target), "part");
  // No partial file became a document.
  for (uint32_t id : created) EXPECT_EQ(StoredName(m_db, static_cast<int32_t>(id)).rfind(".korv-part-", 0), std::string::npos);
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
