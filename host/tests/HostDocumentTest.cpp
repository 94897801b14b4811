// A window asking for the document window with a document's path: the host
// hands a document to the desktop's program and refuses anything the
// desktop would run, saying why.
#include "BoxRequest.h"
#include "CodePage.h"
#include "DocumentOpener.h"
#include "HostFixture.h"
#include "SelectTips.h"
#include "TestEnv.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class CRecordingDocumentOpener : public IDocumentOpener {
 public:
  bool Open(const QUrl& url) override {
    opened.push_back(url);
    return answer;
  }
  std::vector<QUrl> opened;
  bool answer = true;
};

// The first 64 bytes of a 64-bit program.
std::string ElfHeader() {
  std::string bytes(64, '\0');
  const char magic[] = {'\x7f', 'E', 'L', 'F', 2, 1, 1};
  std::copy(std::begin(magic), std::end(magic), bytes.begin());
  return bytes;
}

class HostDocument : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    host->SetDocumentOpener(&opener);
    // Every box the user sees: a refusal is one box, the asking window's
    // "not opened" with the host's words under it.
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& box) {
      boxes.push_back(Cp932ToUtf8(box.text));
      return IDOK;
    });
  }
  void TearDown() override {
    SetBoxAnswerer(m_oldAnswerer);
    HostFixture::TearDown();
  }
  // A file in the test's folder with the given bytes and mode.
  static std::string MakeFile(const std::string& name, const std::string& bytes,
                              std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write) {
    const std::string path = korvtest::TestDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    std::filesystem::permissions(path, mode);
    return path;
  }
  // The schedule entry's way: the path, then the document window for the record.
  int32_t AskForDocument(QWidget* caller, const std::string& utf8Path) {
    COstra& ostra = *Ostra(caller);
    ostra.SetDocumentPath(Utf8ToCp932(utf8Path).c_str());
    const CSelectTips one{7};
    return ostra.AskOpenWindow(1, 21, reinterpret_cast<intptr_t>(&one));
  }

  CRecordingDocumentOpener opener;
  std::vector<std::string> boxes;

 private:
  BoxAnswerer m_oldAnswerer;
};

TEST_F(HostDocument, ADocumentOpensInTheDesktopsProgramAndNoWindowOpens) {
  QWidget* entry = Open(kTestDocKind);
  ASSERT_TRUE(entry);
  const std::string path = MakeFile("会議メモ.txt", "議題\n");
  const size_t windows = host->Windows().size();
  EXPECT_EQ(AskForDocument(entry, path), 1);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QString::fromStdString(path)));
  EXPECT_EQ(host->Windows().size(), windows);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(errors.empty());

  // The path went with that request: the next one asks for the list again
  // (whose module is missing in this table).
  const CSelectTips one{7};
  EXPECT_EQ(Ostra(entry)->AskOpenWindow(1, 21, reinterpret_cast<intptr_t>(&one)), 2);
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("ウィンドウを開けませんでした。\nモジュール korvmissing"), std::string::npos) << boxes[0];
}

TEST_F(HostDocument, ProgramsScriptsAndLaunchersAreRefusedInWords) {
  using std::filesystem::perms;
  const perms rw = perms::owner_read | perms::owner_write;
  struct Case {
    const char* name;
    std::string bytes;
    perms mode;
  };
  const Case cases[] = {
      {"start.desktop", "[Desktop Entry]\nType=Application\nExec=touch /tmp/x\n", rw},
      {"report.txt", "text with an execute bit\n", rw | perms::owner_exec},
      {"tool", ElfHeader(), rw},
      {"run.sh", "#!/bin/sh\necho hi\n", rw},
      {"notes.txt", "#!/bin/sh\necho hi\n", rw},  // a script by its first bytes
      {"calc.py", "print(1)\n", rw},
      // What a compatibility layer or an installer runs.
      {"Report.lnk", std::string("L\0\0\0\x01\x14\x02\0", 8), rw},
      {"setup.BAT", "@echo off\r\n", rw},
      {"run.cmd", "@echo off\r\n", rw},
      {"tool.ps1", "Write-Host hi\r\n", rw},
      {"hello.vbs", "MsgBox 1\r\n", rw},
      {"page.php", "<?php echo 1;\n", rw},
      {"wish.tcl", "puts hi\n", rw},
      {"site.url", "[InternetShortcut]\r\nURL=file:///bin/sh\r\n", rw},
      {"tool.deb", "!<arch>\ndebian-binary   ", rw},
      {"package.bin", "!<arch>\ndebian-binary   1342943816  0     0     100644  4         `\n2.0\n", rw},  // by type
  };
  QWidget* entry = Open(kTestDocKind);
  ASSERT_TRUE(entry);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    const std::string path = MakeFile(c.name, c.bytes, c.mode);
    EXPECT_EQ(AskForDocument(entry, path), 2);
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].find("ウィンドウを開けませんでした。\n"), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("プログラムまたはスクリプト"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(c.name), std::string::npos) << boxes[0];
  }
  // A link is judged by the file it points to.
  const std::string script = MakeFile("real.sh", "#!/bin/sh\n");
  const std::string link = korvtest::TestDir() + "/looks-like.txt";
  std::filesystem::create_symlink(script, link);
  EXPECT_EQ(CheckDocumentFile(QString::fromStdString(link)), DocumentCheck::Program);
  EXPECT_TRUE(errors.empty());
}

TEST_F(HostDocument, MissingFilesFoldersAndUnopenableTypesAreSaid) {
  QWidget* entry = Open(kTestDocKind);
  ASSERT_TRUE(entry);
  EXPECT_EQ(AskForDocument(entry, korvtest::TestDir() + "/gone.txt"), 2);
  EXPECT_EQ(AskForDocument(entry, korvtest::TestDir()), 2);
  EXPECT_EQ(AskForDocument(entry, "relative.txt"), 2);
  opener.answer = false;  // the desktop has no program for it
  EXPECT_EQ(AskForDocument(entry, MakeFile("plan.xyz", "data")), 2);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NE(boxes[0].find("見つかりません"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find("文書のファイルではない"), std::string::npos) << boxes[1];
  EXPECT_NE(boxes[2].find("見つかりません"), std::string::npos) << boxes[2];
  EXPECT_NE(boxes[3].find("開くプログラムが見つかりません"), std::string::npos) << boxes[3];
  EXPECT_EQ(opener.opened.size(), 1u);  // only the last was handed on
}

}  // namespace
