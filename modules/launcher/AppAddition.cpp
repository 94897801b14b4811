/*
 * Decides what happens when a user adds a program to the application list by hand, and then
 * carries the decision out. ExamineAddition resolves the path, which may be a shortcut, a desktop
 * entry or a program, classifies the result against the three lists and returns a kind, an index
 * and a text without changing the lists itself. TakeAddedEntry uses that kind and index to build
 * the entry, removing it from the excluded or missing list where it came from there. Paths on disk
 * stay local, while names, texts and stored values are CP932.
 */
#include "AppAddition.h"

#include "AppDesktopScan.h"
#include "AppListStore.h"
#include "AppNames.h"
#include "CodePage.h"
#include "DesktopEntry.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;


// Sets only the text, so kind and found stay as CAppAddition starts them.
CAppAddition Refuse(std::string text) {
  CAppAddition a;
  a.text = std::move(text);
  return a;
}

// Only ASCII letters change, so bytes of other characters in a path pass through untouched.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

// What a by-hand path resolves to before it is classified.
struct CTarget {
  std::string program;    // local path
  std::string arguments;  // CP932
  std::string iconFile;   // CP932
  int iconIndex = 0;
  std::string name;       // CP932
  bool viaFile = false;   // a shortcut or an application entry named the program
};

}  // namespace

std::string AppBoxCaption() { return Sj("ｱﾌﾟﾘｹｰｼｮﾝ"); }

CAppAddition ExamineAddition(CAppListStore& store, const CAppLists& lists, const std::string& localPath) {
  std::string shown;  // the path as the texts begin with it
  const bool held = AppCp932Of(localPath, &shown);
  // The message still has to name the path, so it gets a plain conversion even though the path
  // cannot be stored.
  if (!held) shown = Utf8ToCp932(localPath);
  const std::string cannotHold = Sj(" は\n登録できない文字を含んでいます。");
  if (!held) return Refuse(shown + cannotHold);
  std::error_code ec;
  if (fs::is_directory(localPath, ec))
    return Refuse(shown + Sj(" は\nﾌｫﾙﾀﾞです。ｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"));

  const std::string accessFailed = Sj(" へのｱｸｾｽに失敗しました。\nｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。");
  const std::string extension = Lower(fs::path(localPath).extension().string());
  CTarget t;
  if (extension == ".lnk") {
    if (!store.ResolveShortcut(localPath, &t.program, &t.arguments, &t.iconFile, &t.iconIndex))
      return Refuse(shown + accessFailed);
    t.viaFile = true;
    t.name = ProgramNameOf(FileNameOf(shown));
    const bool isThere = fs::exists(t.program, ec);
    const bool isProgram = IsExecutableFile(t.program) || Lower(fs::path(t.program).extension().string()) == ".exe";
    // A target that is not there passes this test on purpose; the existence check further down
    // reports it as changed or deleted.
    if (isThere && !isProgram)
      return Refuse(shown + Sj(" は\nﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙのｼｮｰﾄｶｯﾄではありません。\nｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"));
  } else if (extension == ".desktop") {
    CDesktopEntry entry;
    std::vector<std::string> words;
    if (!ReadDesktopEntryFile(localPath, &entry) || !DesktopExecProgram(entry.exec, &words))
      return Refuse(shown + accessFailed);
    t.viaFile = true;
    t.program = FindProgram(words[0], AppScanPlacesFromEnvironment().path);
    if (t.program.empty()) t.program = words[0];  // reported below as not there
    // What remains after the program's own word is taken off becomes the arguments.
    words.erase(words.begin());
    if (!AppCp932Of(JoinCommandWords(words), &t.arguments) || !AppCp932Of(entry.name, &t.name))
      return Refuse(shown + cannotHold);
    // An icon file is only ever a path: a theme icon is found by the program.
    if (!entry.icon.empty() && entry.icon.front() == '/' && fs::is_regular_file(entry.icon, ec))
      AppCp932Of(entry.icon, &t.iconFile);
  } else {
    // Programs here carry no ".exe": a file is a program when it may run.
    if (!IsExecutableFile(localPath))
      return Refuse(shown + Sj(" は\nﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙではありません。ｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"));
    t.program = localPath;
    t.name = ProgramNameOf(FileNameOf(shown));
  }

  std::string program;
  if (!AppCp932Of(t.program, &program)) return Refuse(shown + cannotHold);
  // Later messages then name both the file that was picked and the program it calls.
  if (t.viaFile) shown += Sj(" から呼び出す ") + FileNameOf(program);
  if (!fs::exists(t.program, ec))
    return Refuse(shown + Sj(" は\n変更または削除されています。\nｱﾌﾟﾘｹｰｼｮﾝﾘｽﾄに追加できません。"));

  CAppAddition a;
  a.found = true;
  // The expanded path is both the one classified and the one stored in a new entry.
  program = store.ExpandShortNames(program);
  switch (store.Classify(lists.registered, lists.excluded, lists.missing, program, t.arguments, &a.index)) {
    case kAppClassRegistered:
      a.text = shown + Sj(" は\nすでに追加されています。");
      return a;
    case kAppClassExcluded:
      a.kind = CAppAddition::AskRegister;
      a.text = shown + Sj(" は\n除外ﾘｽﾄに設定されています。登録ﾘｽﾄに移動しますか？");
      return a;
    case kAppClassMissing:
      // Only the name is passed on; the rest of the entry comes from the missing list through the
      // index.
      a.kind = CAppAddition::TakeFromMissing;
      a.entry.name = t.name;
      return a;
    case kAppClassForbidden:
      a.text = shown + Sj(" を\n登録することはできません。");
      return a;
    default:
      a.kind = CAppAddition::AddNew;
      a.entry.name = t.name;
      a.entry.iconFile = t.iconFile;
      a.entry.iconIndex = t.iconIndex;
      a.entry.programPath = program;
      a.entry.arguments = t.arguments;
      return a;
  }
}

// The index is a position found by ExamineAddition, so the lists must not change between the two
// calls. The entry is returned, not put into the registered list; that is left to the caller.
CAppEntry TakeAddedEntry(CAppLists& lists, const CAppAddition& addition) {
  CAppEntry entry;
  const auto takeFrom = [&addition](CAppList& list) {
    // The entry is moved out before the erase, which would destroy it.
    CAppEntry e = std::move(list[static_cast<size_t>(addition.index)]);
    list.erase(list.begin() + addition.index);
    return e;
  };
  switch (addition.kind) {
    case CAppAddition::AskRegister:
      entry = takeFrom(lists.excluded);
      break;
    case CAppAddition::TakeFromMissing:
      entry = takeFrom(lists.missing);
      entry.name = addition.entry.name;
      break;
    case CAppAddition::AddNew:
      entry = addition.entry;
      break;
    case CAppAddition::Refused:
      // Returns a default entry and skips the registered state set below.
      return entry;
  }
  entry.state = kAppRegistered;
  return entry;
}
