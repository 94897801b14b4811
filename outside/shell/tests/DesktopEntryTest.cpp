// Application entries: their command lines split into exactly the argument
// list that runs, whatever shell syntax they hold, and the entries that
// cannot be used refused.
#include "DesktopEntry.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Args = std::vector<std::string>;
// The blank in the folder's name shows that a path stays one argument, and that its URL form has
// %20.
const std::string kFile = "/tmp/k dir/kvp1.kcf";

// One field holds both the expected words and the verdict, which works because an accepted line
// has at least the program.
struct ExecCase {
  const char* exec;
  Args argv;  // empty: refused
};

TEST(DesktopEntry, CommandLinesSplitIntoTheArgumentsThatRun) {
  // The compiler unescapes these literals first: four backslashes before x reach the splitter as
  // two and come out as one.
  const ExecCase cases[] = {
      {"/bin/cp %f /out/x.kcf", {"/bin/cp", kFile, "/out/x.kcf"}},
      {"viewer %U", {"viewer", "file:///tmp/k%20dir/kvp1.kcf"}},
      {"viewer --in=%u", {"viewer", "--in=file:///tmp/k%20dir/kvp1.kcf"}},
      {"\"/opt/my tools/send\" %F", {"/opt/my tools/send", kFile}},
      // Escapes inside quotes, an empty argument, a literal percent.
      {"app \"a \\\"b\\\" \\$HOME \\\\x\" \"\" 100%%", {"app", "a \"b\" $HOME \\x", "", "100%", kFile}},
      // Other field codes go, with their word when it was only the code.
      {"app %i %c --k=%k %f", {"app", "--k=", kFile}},
      // No file code: the file is the last argument.
      {"  mailer   --attach  ", {"mailer", "--attach", kFile}},
      // Shell syntax is only characters: no shell ever reads these words.
      {"sh -c \"rm -rf ~\"", {"sh", "-c", "rm -rf ~", kFile}},
      {"echo a;rm $(id) `id` |x >y &", {"echo", "a;rm", "$(id)", "`id`", "|x", ">y", "&", kFile}},
      // Unusable lines.
      {"", {}},
      {"   ", {}},
      {"app \"open", {}},
      {"app %z", {}},
      {"app %", {}},
      {"%f --run", {}},
      {"\"\" %f", {}},
  };
  for (const ExecCase& c : cases) {
    Args argv;
    std::string error;
    const bool ok = DesktopExecArguments(c.exec, kFile, &argv, &error);
    // A mismatch here does not end the test, so the remaining lines are still tried.
    EXPECT_EQ(ok, !c.argv.empty()) << c.exec;
    if (ok) {
      EXPECT_EQ(argv, c.argv) << c.exec;
    } else {
      EXPECT_FALSE(error.empty()) << c.exec;
    }
  }
}

// The expected exec is the value after unescaping, still one unsplit line.
struct EntryCase {
  const char* text;
  const char* name;  // null: refused
  const char* exec;
};

TEST(DesktopEntry, EntriesAreReadFromTheirGroupAndUnusableOnesRefused) {
  // The first text also checks that Name[ja] wins over Name, that \s becomes a blank and that the
  // Exec of a later group does not replace the first. The second has CRLF line ends, and no
  // carriage return may stay in the values. The last four each differ from a usable entry in a
  // single point.
  const EntryCase cases[] = {
      {"# comment\n[Desktop Entry]\nType=Application\nName = Mail\nName[ja]=メール\nIcon=mail-send\n"
       "Exec=mailer\\s--attach %f\n[Desktop Action x]\nExec=other\n",
       "メール", "mailer --attach %f"},
      {"[Desktop Entry]\r\nType=Application\r\nName=Copy\r\nExec=/bin/cp %f /x\r\n", "Copy", "/bin/cp %f /x"},
      {"[Other]\nType=Application\nName=x\nExec=app\n", nullptr, nullptr},
      {"[Desktop Entry]\nType=Link\nName=x\nURL=http://example.org\n", nullptr, nullptr},
      {"[Desktop Entry]\nType=Application\nName=x\nExec=app\nHidden=true\n", nullptr, nullptr},
      {"[Desktop Entry]\nType=Application\nExec=app\n", nullptr, nullptr},
      {"[Desktop Entry]\nType=Application\nName=x\nExec=\n", nullptr, nullptr},
      {"[Desktop Entry]\nType=Application\nName=x\n", nullptr, nullptr},
  };
  for (const EntryCase& c : cases) {
    CDesktopEntry entry;
    std::string error;
    const bool ok = ParseDesktopEntry(c.text, &entry, &error);
    // Must stop the test on a mismatch: an entry accepted against expectation would go on to
    // compare its name with a null pointer.
    ASSERT_EQ(ok, c.name != nullptr) << c.text;
    if (!ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.exec, c.exec);
  }
}

TEST(DesktopEntry, WithoutAFileTheLineGivesTheProgramAndItsFixedArguments) {
  // A word that is only a code disappears, but "--in=%u" keeps its other characters and stays as
  // "--in=". The quoted "50%" is plain text, though a lone percent sign outside quotes is refused.
  // A leading %f is still refused, so "--run" does not move up to become the program.
  const ExecCase cases[] = {
      {"gedit %U", {"gedit"}},
      {"\"/opt/my tools/view\" --new %f %i", {"/opt/my tools/view", "--new"}},
      {"env LANG=C app --in=%u", {"env", "LANG=C", "app", "--in="}},
      {"app 100%% \"50%\"", {"app", "100%", "50%"}},
      {"%f --run", {}},
      {"app \"open", {}},
  };
  for (const ExecCase& c : cases) {
    Args words;
    // Called without an error text, which is optional.
    EXPECT_EQ(DesktopExecProgram(c.exec, &words), !c.argv.empty()) << c.exec;
    if (!c.argv.empty()) {
      EXPECT_EQ(words, c.argv) << c.exec;
    }
  }
}

TEST(DesktopEntry, JoinedWordsSplitBackToTheSameWords) {
  // The empty list must come back as no words, while an empty word must come back as one. The
  // third list mixes the characters that need quoting with single quotes, which have no special
  // meaning here.
  const Args lists[] = {
      {},
      {"a"},
      {"", "two words", "q\"uote", "back\\slash", "$HOME", "`id`", "50%", "%f", "tab\there", "'single'"},
  };
  for (const Args& words : lists) {
    const std::string text = JoinCommandWords(words);
    Args plain, asLine;
    ASSERT_TRUE(SplitCommandWords(text, &plain)) << text;
    EXPECT_EQ(plain, words) << text;
    // These lists name no program, so DesktopExecProgram would refuse them; the plain split above
    // has already checked them.
    if (words.empty() || words[0].empty()) continue;
    ASSERT_TRUE(DesktopExecProgram(text, &asLine)) << text;
    EXPECT_EQ(asLine, words) << text;
  }
  // Plain words know no field codes.
  Args words;
  ASSERT_TRUE(SplitCommandWords("-x %f \"a b\"", &words));
  EXPECT_EQ(words, (Args{"-x", "%f", "a b"}));
  EXPECT_FALSE(SplitCommandWords("\"open", &words));
}

TEST(DesktopEntry, NoDisplayAndTheFileTypesAreRead) {
  CDesktopEntry entry;
  ASSERT_TRUE(ParseDesktopEntry("[Desktop Entry]\nType=Application\nName=V\nExec=v %f\nNoDisplay=true\n"
                                "MimeType=image/png;image/jpeg;\n",
                                &entry));
  EXPECT_TRUE(entry.noDisplay);
  EXPECT_EQ(entry.mimeType, "image/png;image/jpeg;");
  // Reads into the same entry on purpose: the flag and the types of the first text must not
  // survive into the second.
  ASSERT_TRUE(ParseDesktopEntry("[Desktop Entry]\nType=Application\nName=V\nExec=v\n", &entry));
  EXPECT_FALSE(entry.noDisplay);
  EXPECT_TRUE(entry.mimeType.empty());
}

TEST(DesktopEntry, AFolderListsItsUsableEntriesByFileName) {
  namespace fs = std::filesystem;
  const std::string dir = korvtest::TestDir() + "/SendTo";
  // The folder's name matches "*.desktop", so it can be left out only for not being a regular
  // file. The call also creates SendTo itself.
  fs::create_directories(dir + "/sub.desktop");
  // The temporary stream closes at the end of the statement, so each file is complete before the
  // folder is listed.
  const auto write = [&dir](const char* name, const char* text) { std::ofstream(dir + "/" + name) << text; };
  // Written before a.desktop, so that the expected order does not simply follow the order of
  // creation.
  write("b.desktop", "[Desktop Entry]\nType=Application\nName=B\nIcon=/icons/b.png\nExec=b %f\n");
  write("a.desktop", "[Desktop Entry]\nType=Application\nName=A\nExec=a\n");
  write("broken.desktop", "[Desktop Entry]\nType=Application\nName=C\nExec=\"c\n");
  // A usable entry in all but its file name.
  write("notes.txt", "[Desktop Entry]\nType=Application\nName=D\nExec=d\n");
  const auto entries = ListDesktopEntries(dir);
  // Stops the test on a wrong count, since the lines below index both entries.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].fileName, "a.desktop");
  EXPECT_EQ(entries[1].name, "B");
  EXPECT_EQ(entries[1].icon, "/icons/b.png");
  EXPECT_TRUE(ListDesktopEntries(dir + "/none").empty());
}

// The entries name programs the suite runs as the user: a folder another
// account could fill, or an entry file another account may write, gives
// none. Another account's entries used to be listed and run.
TEST(DesktopEntry, AFolderOrAnEntryOthersMayWriteGivesNoEntry) {
  namespace fs = std::filesystem;
  // Both files get this same text, so a difference in the result comes from their permissions.
  const std::string entry = "[Desktop Entry]\nType=Application\nName=Mail\nExec=mail %f\n";
  const std::string dir = korvtest::TestDir() + "/SendTo";
  fs::create_directories(dir);
  std::ofstream(dir + "/mail.desktop") << entry;
  // The mode is set by a separate chmod because the umask can hold back write bits when a file is
  // created.
  std::ofstream(dir + "/open.desktop") << entry;
  ::chmod((dir + "/open.desktop").c_str(), 0666);
  // Reduces the entries to their file names, so one comparison checks which were listed, how many
  // and in what order.
  const auto names = [](const std::vector<CDesktopEntry>& entries) {
    std::vector<std::string> files;
    for (const CDesktopEntry& e : entries) files.push_back(e.fileName);
    return files;
  };
  EXPECT_EQ(names(ListDesktopEntries(dir)), std::vector<std::string>{"mail.desktop"});
  ::chmod(dir.c_str(), 0777);
  // mail.desktop was listed a moment ago and has not changed: the folder's mode alone now hides
  // it.
  EXPECT_TRUE(ListDesktopEntries(dir).empty());
  ::chmod(dir.c_str(), 0755);
  // Giving files to another account takes root, so other users skip this part. The folder's mode
  // is back at 0755 by now, which leaves ownership as the only reason for a refusal.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(ListDesktopEntries(dir).empty());
    // Given back to root so that the next check depends on the entry file's owner, not the
    // folder's.
    ASSERT_EQ(::chown(dir.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown((dir + "/mail.desktop").c_str(), 65534, 65534), 0);
    // mail.desktop now belongs to another account and open.desktop still has mode 0666, so neither
    // is left to list.
    EXPECT_TRUE(ListDesktopEntries(dir).empty());
  }
}

}  // namespace
