#pragma once
// APPDATA.DAT and DELDATA.DAT, as bytes.
//
// APPDATA.DAT (CP932 text), current form:
//   line 1      the header "VELTO Korvastel AppList Ver2.0"
//   each entry  six fields, each in double quotes, separated by commas:
//               name, program path, arguments, icon file, icon index
//               (decimal), state (decimal); a quote inside a field is
//               written twice
//   lines are separated by CR LF; the last line has no line end; an empty
//   list is an empty file (no header).
// Reading takes lines of any length; a line loses a final LF, and a CR
// before it, only when they are there (files written on Windows end their
// lines with CR LF). A line of the current form is kept only when it is
// quoted fields as written (each quote inside doubled, a closing quote
// followed by the line's end or by a comma and the next opening quote),
// at least six of them, and its state is 0 to 3; fields between the
// fifth and the last are skipped; the two numbers are read as signed
// decimals up to the first other character (no digits: 0). An entry is
// kept only when the line it is written as (below) is one the reading
// takes, so that every list read can be saved and read back whole.
//
// Old form (no header line): each line is a program path followed by one
// flag character, "0" registered, anything else excluded; the name is the
// path's file name less its last four characters, and the path gets its
// short names expanded.
//
// DELDATA.DAT: one program file name per line, the line end dropped as
// above; empty lines name nothing.
//
// A line longer than kAppListLongestLine bytes is no line of either file
// (the lists were written with lines of under 260 bytes): it is passed over
// unread, as is an old-form line whose path holds a control character,
// which no path has. What was passed over is counted, so that the store
// can keep a file that held it before writing over it.
#include "AppEntry.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kAppListHeader = "VELTO Korvastel AppList Ver2.0";
inline constexpr size_t kAppListLongestLine = 32 * 1024;

// The file's bytes for list, in list order.
std::string EncodeAppList(const CAppList& list);

// The entries of a file's bytes, in file order. expandShortNames is applied
// to old-form paths; *oldForm tells which form was read, *unread how many
// lines that were not empty gave no entry. *work, when given, counts the
// bytes the reading stepped over (each byte a few times at most, however
// the lines fall): how a test or the fuzzing oracle sees that no file
// makes the reading outgrow its size.
CAppList DecodeAppList(std::string_view bytes, const std::function<std::string(const std::string&)>& expandShortNames,
                       bool* oldForm = nullptr, size_t* unread = nullptr, size_t* work = nullptr);

// The file names of DELDATA.DAT's bytes, in file order; *work as above.
std::vector<std::string> DecodeExclusions(std::string_view bytes, size_t* work = nullptr);
