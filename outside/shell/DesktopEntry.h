#pragma once
// Application entries (".desktop" files), read, and their command lines
// split into the argument list that starts them for one file. They stand in
// for the shortcuts of a Send To folder.
//
// Format (UTF-8 text, one item a line):
//   "# ..."            a comment; blank lines are ignored
//   "[Group]"          starts a group; only "[Desktop Entry]" is read
//   "Key=Value"        blanks around '=' are dropped; "Key[ja]=Value" is the
//                      value for a locale
// Values unescape "\s" (space), "\n", "\t", "\r" and "\\"; any other escape
// stays as written. Keys read: Type (must be "Application"), Name (the
// display name; Name[ja_JP] or Name[ja] win), Icon (a theme icon name or an
// absolute path), Exec (the command line), Hidden ("true": the entry is
// deleted and never offered), NoDisplay ("true": not shown in menus, yet
// usable) and MimeType (the file types the entry opens, as written).
//
// The command line (the Exec value after unescaping) is split into words at
// blanks outside double quotes. Inside double quotes a backslash takes the
// next character as it is when that is '"', '`', '$' or '\'. Words are only
// ever an argument list for a direct start: no shell sees them, so ';',
// '$( )', backticks, '|', '>' and the like are plain characters. Field codes
// outside quotes: "%f", "%F" (the file's path), "%u", "%U" (its file URL)
// give the file inside their word, and a word that is only such a code is
// exactly one argument; "%%" is '%'; the other codes of the format (%i %c %k
// and the old %d %D %n %N %v %m) are dropped, and a word that was only one
// of them goes with it; any other code, a lone '%' at the end or an open
// quote makes the line unusable, and so does a field code in the first
// word, which is the program: the file never chooses what runs. A line with no file code gets the path as
// its last argument, as a shortcut to a program gets the file dropped on it.
//
// Without a file (DesktopExecProgram) the line gives the program and its
// fixed arguments: every field code is dropped and nothing is appended.
// Plain command words (SplitCommandWords) follow the same quoting with no
// field codes at all: '%' is a character like any other.
#include <string>
#include <string_view>
#include <vector>

struct CDesktopEntry {
  std::string fileName;  // the entry file's name, as listed
  std::string name;      // display name
  std::string icon;      // theme icon name or absolute path; may be empty
  std::string exec;      // the command line, unescaped
  bool noDisplay = false;
  std::string mimeType{};  // "type/sub;type/sub;" as written; empty: opens no file type
};

// Reads an entry from its text; false (*error says why in words) when it is
// no usable application entry: no "[Desktop Entry]" group, a type other than
// "Application", hidden, no name, or a command line that cannot be split or
// names no program. *work, when given, counts the characters the reading
// stepped over (each a few times at most): how a test or the fuzzing
// oracle sees that no file makes the reading outgrow its size.
bool ParseDesktopEntry(std::string_view text, CDesktopEntry* out, std::string* error = nullptr,
                       size_t* work = nullptr);
bool ReadDesktopEntryFile(const std::string& path, CDesktopEntry* out, std::string* error = nullptr);

// The program and its arguments (program first) that start the command line
// exec for the file at filePath (a local, absolute path). False (*error says
// why) when the line cannot be split or names no program.
bool DesktopExecArguments(const std::string& exec, const std::string& filePath, std::vector<std::string>* argv,
                          std::string* error = nullptr);

// The program and its fixed arguments (program first) of the command line
// exec, with no file: field codes dropped, nothing appended. False (*error
// says why) when the line cannot be split or names no program.
bool DesktopExecProgram(const std::string& exec, std::vector<std::string>* words, std::string* error = nullptr);

// The words of a plain command text: blanks part words outside double
// quotes, the quoting and escapes of a command line apply, '%' is plain.
// False (*error says why) for an unclosed quote.
bool SplitCommandWords(std::string_view text, std::vector<std::string>* words, std::string* error = nullptr);

// A command text whose split (by SplitCommandWords, or as a command line by
// DesktopExecProgram) gives words back exactly: a word that is empty or
// holds a blank, a quote, a backslash, '`', '$' or '%' is written quoted.
std::string JoinCommandWords(const std::vector<std::string>& words);

// "file://" and the path with every byte outside letters, digits, "-._~/"
// percent-encoded.
std::string FileUrlOf(const std::string& path);

// The usable entries of the "*.desktop" files of folder (regular files,
// not those in subfolders), in the order of their file names. Entries that
// cannot be read or used are left out. An absent folder has none, and so
// has one that is not the user's own (OwnFiles.h CheckKeptFolder): its
// entries name the programs the suite runs as the user. An entry file that
// another account may write, or that is neither the user's nor the
// system's, is left out too.
std::vector<CDesktopEntry> ListDesktopEntries(const std::string& folder);
