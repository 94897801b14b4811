#pragma once
// The column-template file "Csvtmp.dat" in the suite's data folder: ready-made
// column maps for files written by other programs. The suite only reads it.
//
// Lines end in CR LF, bytes are CP932. Empty lines and lines starting with ";"
// are skipped. The first other line must be exactly
//     VELTO Korvastel CSV Template Ver2.0
// or the whole file is rejected. "TITLE=<title>" opens a template; a key line
// "<key>=v,v,..." (key one of O0_10 O1_10 O1_13 O2_10 O3_10 O4_10 O4_13, the
// separator any one character) appends a column list to the current template.
// Lists are found again by position only: 0 one-day schedules, 1/2 period
// schedules of variant 1/2, 3 memos, 4 actions, 5/6 addresses of variant 1/2.
// A value is a field number for that column (blanks around it, a sign),
// "*" (-1) leaves it unpaired; an empty value is 0. Anything else (a number
// that only begins one, "1 1", "0x10", a full-width digit, past 32 bits) is
// no value: the template holding it is refused when chosen, naming it,
// rather than leave that column silently unpaired. An empty list holds the
// one value 0; a trailing comma adds nothing. A last line without CR LF is not read. Other
// lines are ignored; a column list before the first TITLE has no template and
// is skipped.
#include <cstdint>
#include <string>
#include <vector>

struct SColumnTemplate {
  std::string title;  // CP932
  std::vector<std::vector<int32_t>> lists;
  // The first value that is no field number (CP932, as it stands) and the
  // key of its line; empty when every value reads.
  std::string refusedItem;
  std::string refusedKey;
};

struct SColumnTemplates {
  bool valid = false;      // the header was found
  bool malformed = false;  // the file is there but its header is not
  std::vector<SColumnTemplate> templates;
};

SColumnTemplates ParseTemplates(const std::string& bytes);
// The values of one list; *refused (when given and still empty) becomes the
// first value that is no field number, which stands in the list as -1.
std::vector<int32_t> ParseColumnList(const std::string& values, std::string* refused = nullptr);

// Reads "Csvtmp.dat" of dataFolder (a local path, as RootDirPath makes of
// the registry's ROOTDIR). An empty folder, a missing file: not valid; a
// file that cannot be read, is no regular file or is larger than any
// template file (1 MiB): not valid and malformed.
SColumnTemplates ReadTemplates(const std::string& dataFolder);

// Which list of a template serves an attribute and variant.
int GetTemplatePosition(int attribute, int variant);

// Variant 2 when the first record has exactly 10 fields for period schedules
// or 31 for addresses, else 1.
int GetTemplateVariant(int attribute, int firstRecordFields);
