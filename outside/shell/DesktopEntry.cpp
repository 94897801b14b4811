/*
 * Parses application entry files of the [Desktop Entry] form and turns their command lines into
 * argument lists. Listing a folder leads to reading each file, then parsing its text line by line,
 * then a trial expansion of its command, so an entry whose command cannot be split or names no
 * program is refused. Command lines pass through two stages: a splitter makes words of text and
 * field code pieces, and an expander puts in the file or drops the codes. Plain command text uses
 * the same splitter with field codes off, and has a joiner that undoes it. Failures return false
 * with a reason in the optional error string, and outputs are written only on success.
 */
#include "DesktopEntry.h"

#include "InputFile.h"
#include "OwnFiles.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

namespace {

constexpr size_t kMaxEntryBytes = 64 * 1024;  // an application entry is a few lines

void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

// The result points into the caller's text, so it lives no longer than that. A carriage return is
// cut only at the end, which lets files with CRLF line ends parse like the others.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Undoes the escapes of an entry's value, before any quoting in a command line is looked at. A
// backslash meant for the command is therefore escaped twice: four in the file become two here,
// and one after the splitter has read them inside quotes.
std::string UnescapeValue(std::string_view v, size_t* work) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    ++*work;
    // A backslash that ends the value has nothing to escape and stays as it is.
    if (v[i] != '\\' || i + 1 == v.size()) {
      out.push_back(v[i]);
      continue;
    }
    switch (v[i + 1]) {
      case 's': out.push_back(' '); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case '\\': out.push_back('\\'); break;
      // An unknown escape keeps its backslash, so \; stays two characters, and \" reaches the
      // splitter intact.
      default: out.append(v.substr(i, 2)); break;
    }
    ++i;
  }
  return out;
}

// One word of a command line: pieces of text and the field codes between them.
struct CExecWord {
  struct Piece {
    char code = 0;  // 0: text
    std::string text;
  };
  std::vector<Piece> pieces;
  void AddChar(char c) {
    // A field code closes the text before it: a%fb becomes the text a, the code f and the text b.
    if (pieces.empty() || pieces.back().code != 0) pieces.push_back({});
    pieces.back().text.push_back(c);
  }
};

bool IsFileCode(char c) { return c == 'f' || c == 'F' || c == 'u' || c == 'U'; }
bool IsDroppedCode(char c) { return std::string_view("ickdDnNvm").find(c) != std::string_view::npos; }

// fieldCodes false: '%' is a plain character. *work counts the characters
// stepped over.
std::optional<std::vector<CExecWord>> SplitExec(std::string_view line, bool fieldCodes, std::string* error,
                                                size_t* work) {
  std::vector<CExecWord> words;
  CExecWord word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    ++*work;
    const char c = line[i];
    if (quoted) {
      // Inside quotes a backslash escapes only the four characters listed; before others it is
      // plain text. A '%' is plain here too, so "%f" in quotes is no field code.
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < line.size() &&
                 std::string_view("\"`$\\").find(line[i + 1]) != std::string_view::npos) {
        word.AddChar(line[++i]);
      } else {
        word.AddChar(c);
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word = {};
      inWord = false;
      continue;
    }
    // Set before the character is looked at, so that "" counts as a word, though it has no pieces.
    inWord = true;
    if (c == '"') {
      quoted = true;
    } else if (c == '%' && fieldCodes) {
      if (i + 1 == line.size()) {
        SetError(error, "the command line ends in a lone '%'");
        return std::nullopt;
      }
      const char code = line[++i];
      if (code == '%') {
        word.AddChar('%');
      } else if (IsFileCode(code) || IsDroppedCode(code)) {
        word.pieces.push_back({code, {}});
      } else {
        SetError(error, "the command line holds an unknown field code");
        return std::nullopt;
      }
    } else {
      word.AddChar(c);
    }
  }
  if (quoted) {
    SetError(error, "the command line has an unclosed quote");
    return std::nullopt;
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace

std::string FileUrlOf(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Taken as unsigned, or bytes from 0x80 up could be negative and index outside kHex. A space
  // (0x20) becomes %20; '/' stays, keeping the path's parts.
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 15]);
    }
  }
  return url;
}

namespace {

// The argument list of a command line: filePath for the file codes, or
// (withFile false) every field code dropped and no file appended.
bool ExecWords(const std::string& exec, bool withFile, const std::string& filePath, std::vector<std::string>* argv,
               std::string* error, size_t* work) {
  const auto words = SplitExec(exec, true, error, work);
  if (!words) return false;
  std::vector<std::string> out;
  bool gaveFile = false;
  for (const CExecWord& word : *words) {
    *work += word.pieces.size();
    // A word that is one code alone can vanish whole. A code within a longer word only adds
    // nothing when it is dropped: --icon=%i leaves --icon=.
    const bool onlyCode = word.pieces.size() == 1 && word.pieces[0].code != 0;
    if (onlyCode && IsDroppedCode(word.pieces[0].code)) continue;
    // The program is the entry's own: never one that the file names.
    if (out.empty() && std::any_of(word.pieces.begin(), word.pieces.end(),
                                   [](const CExecWord::Piece& p) { return p.code != 0; })) {
      SetError(error, "the command line names no program");
      return false;
    }
    if (onlyCode && !withFile) continue;
    std::string arg;
    for (const CExecWord::Piece& piece : word.pieces) {
      if (piece.code == 0) {
        arg += piece.text;
      } else if (IsFileCode(piece.code) && withFile) {
        arg += piece.code == 'f' || piece.code == 'F' ? filePath : FileUrlOf(filePath);
        gaveFile = true;
      }
    }
    out.push_back(std::move(arg));
  }
  // Catches an empty command, one of dropped codes only, and one whose first word is "".
  if (out.empty() || out[0].empty()) {
    SetError(error, "the command line names no program");
    return false;
  }
  if (withFile && !gaveFile) out.push_back(filePath);
  if (argv) *argv = std::move(out);
  return true;
}

}  // namespace

bool DesktopExecArguments(const std::string& exec, const std::string& filePath, std::vector<std::string>* argv,
                          std::string* error) {
  size_t work = 0;
  return ExecWords(exec, true, filePath, argv, error, &work);
}

bool DesktopExecProgram(const std::string& exec, std::vector<std::string>* words, std::string* error) {
  size_t work = 0;
  return ExecWords(exec, false, {}, words, error, &work);
}

bool SplitCommandWords(std::string_view text, std::vector<std::string>* words, std::string* error) {
  size_t work = 0;
  const auto split = SplitExec(text, false, error, &work);
  if (!split) return false;
  std::vector<std::string> out;
  for (const CExecWord& word : *split) {
    std::string w;
    for (const CExecWord::Piece& piece : word.pieces) w += piece.text;
    out.push_back(std::move(w));
  }
  if (words) *words = std::move(out);
  return true;
}

// Writes words so that SplitCommandWords gives the same ones back: the characters escaped here are
// those the splitter unescapes inside quotes. The words a b and c$d become "a b" "c\$d".
std::string JoinCommandWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    // Even an empty first word has written its two quotes by now, so empty text means no word came
    // before.
    if (!text.empty()) text += ' ';
    // A '%' forces quotes as well, which keeps it plain text even where field codes are read.
    if (!word.empty() && word.find_first_of(" \t\n\"\\`$%") == std::string::npos) {
      text += word;
      continue;
    }
    text += '"';
    for (const char c : word) {
      if (c == '"' || c == '\\' || c == '`' || c == '$') text += '\\';
      text += c;
    }
    text += '"';
  }
  return text;
}

namespace {

bool ParseEntry(std::string_view text, CDesktopEntry* out, std::string* error, size_t* work) {
  bool inGroup = false, sawGroup = false;
  std::string type, name, nameJa, nameJaJp, icon, exec, hidden, noDisplay, mimeType;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // The line is stepped over to find its end, to trim it, to find its '='
    // and to trim its key and value.
    const std::string_view line = Trim(text.substr(0, end));
    const size_t spanned = end == std::string_view::npos ? text.size() : end + 1;
    *work += 4 * spanned;
    text.remove_prefix(spanned);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Another group's header ends this one, so a Name or Exec under it does not replace the
      // entry's own.
      inGroup = line == "[Desktop Entry]";
      sawGroup = sawGroup || inGroup;
      continue;
    }
    if (!inGroup) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string value = UnescapeValue(Trim(line.substr(eq + 1)), work);
    // A key given twice keeps its last value.
    if (key == "Type") type = value;
    else if (key == "Name") name = value;
    else if (key == "Name[ja]") nameJa = value;
    else if (key == "Name[ja_JP]") nameJaJp = value;
    else if (key == "Icon") icon = value;
    else if (key == "Exec") exec = value;
    else if (key == "Hidden") hidden = value;
    else if (key == "NoDisplay") noDisplay = value;
    else if (key == "MimeType") mimeType = value;
  }
  if (!sawGroup) {
    SetError(error, "no [Desktop Entry] group");
    return false;
  }
  if (type != "Application") {
    SetError(error, "not an application entry");
    return false;
  }
  if (hidden == "true") {
    SetError(error, "the entry is hidden");
    return false;
  }
  if (!nameJaJp.empty()) name = nameJaJp;
  else if (!nameJa.empty()) name = nameJa;
  if (name.empty()) {
    SetError(error, "the entry has no name");
    return false;
  }
  // A trial run with "/" as the file and no output: only whether the command expands matters, and
  // its steps count into work.
  if (!ExecWords(exec, true, "/", nullptr, error, work)) return false;
  if (out) {
    out->name = std::move(name);
    out->icon = std::move(icon);
    out->exec = std::move(exec);
    out->noDisplay = noDisplay == "true";
    out->mimeType = std::move(mimeType);
  }
  return true;
}

}  // namespace

bool ParseDesktopEntry(std::string_view text, CDesktopEntry* out, std::string* error, size_t* work) {
  size_t steps = 0;
  const bool taken = ParseEntry(text, out, error, &steps);
  // Set on failure too, and replaced, not added to.
  if (work) *work = steps;
  return taken;
}

bool ReadDesktopEntryFile(const std::string& path, CDesktopEntry* out, std::string* error) {
  // A regular file only, opened without waiting: an entry folder may hold a
  // FIFO by an entry's name.
  std::string text;
  switch (ReadInputFile(path, kMaxEntryBytes, &text)) {
    case InputFileStatus::Read: break;
    case InputFileStatus::TooLarge: SetError(error, "the entry file is too large"); return false;
    default: SetError(error, "the entry file cannot be read"); return false;
  }
  CDesktopEntry entry;
  if (!ParseDesktopEntry(text, &entry, error)) return false;
  entry.fileName = std::filesystem::path(path).filename().string();
  if (out) *out = std::move(entry);
  return true;
}

std::vector<CDesktopEntry> ListDesktopEntries(const std::string& folder) {
  namespace fs = std::filesystem;
  // Any other answer gives an empty list, the same as a folder without entries.
  if (CheckKeptFolder(folder) != EOwnCheck::kOwn) return {};
  std::vector<fs::path> files;
  std::error_code ec;
  // A failed file check also sets ec, but the increment that follows clears it when it succeeds,
  // so one odd file does not end the walk.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".desktop" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting by name makes the list repeatable.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  std::vector<CDesktopEntry> entries;
  for (const fs::path& file : files) {
    CDesktopEntry entry;
    // An entry that fails either step is left out without a report, and the rest are still listed.
    if (IsTrustedFile(file.string()) && ReadDesktopEntryFile(file.string(), &entry)) entries.push_back(std::move(entry));
  }
  return entries;
}
