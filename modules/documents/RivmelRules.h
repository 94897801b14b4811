#pragma once
// The document list's plain decisions, each a table a test walks through:
// the texts a document shows, which documents are pictures, the stored view
// settings, the column sort, the report's column widths, the point inside a
// dragged picture, the check of a new file name and the sending rule.
// Names are CP932 bytes, as records hold them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPIMTime;

// View modes of the list: icons of 32, 64 and 96 pixels, and the report.
inline constexpr int kDocModeIcon32 = 0;
inline constexpr int kDocModeIcon64 = 100;
inline constexpr int kDocModeIcon96 = 150;
inline constexpr int kDocModeReport = 1;

// True for a shortcut: a name ending in ".lnk", in any case.
bool DocIsShortcut(std::string_view name);
// The name a document is listed under: the file name, less ".lnk" for a
// shortcut.
std::string DocShownName(std::string_view fileName);
// "YYYY/MM/DD".
std::string DocDateText(const CPIMTime& when);

// What a record says about its document.
struct CDocRecordFacts {
  std::string fileName;       // the record's file name
  std::string typeName;       // the registered type name of its extension
  std::string targetName;     // for a shortcut: the file it points to (empty when unknown)
  bool hasUpdate = false;     // the record holds an update date
  std::string updateText;     // that date as DocDateText
  bool hasDisplay = false;    // the record holds a display date
  std::string displayText;    // that date as DocDateText
};
// The five texts of a document: shown name (twice), type name, update
// date, display date (for a picture only).
std::vector<std::string> DocTexts(const CDocRecordFacts& facts);
// A picture for the display date: by its own extension, or for a shortcut
// by its target's.
bool DocIsPictureDocument(std::string_view fileName, std::string_view targetName);

// The view state kept per database.
struct CDocViewSettings {
  int filter = 0;                   // 0 all documents, 1 pictures only
  int allMode = kDocModeReport;     // mode under filter 0
  int pictureMode = kDocModeIcon32; // mode under filter 1
  int CurrentMode() const { return filter == 1 ? pictureMode : allMode; }
};
// The settings from what is stored ("has" false for an absent key). A
// stored value that is no filter or no mode counts as absent.
CDocViewSettings DocSettingsFromStored(bool hasState, int32_t state, bool hasAll, int32_t all, bool hasPicture,
                                       int32_t picture);
bool DocIsViewMode(int32_t mode);

// The sort state: the column last sorted and its direction (1 ascending).
struct CDocSortState {
  int column = 1;
  int direction = 0;
};
// The state after a click on column.
CDocSortState DocSortClick(const CDocSortState& state, int column);
// a before b for the direction: texts compared as unsigned bytes.
bool DocSortBefore(const std::string& a, const std::string& b, int direction);

// Column widths of the report: F the fixed columns (icon, update date,
// display date), N and T the preferred name and type widths, w1 and w2 the
// widths now; the new name and type widths for the report's width W.
struct CDocColumnWidths {
  int name = 0;
  int type = 0;
};
CDocColumnWidths DocFitColumns(int W, int F, int N, int T, int w1, int w2);

// The point inside a picture of width x height pixels where a drag of its
// S-pixel thumbnail started at (dx, dy) inside the icon; false outside it.
bool DocPicturePoint(int dx, int dy, int S, int width, int height, int* x, int* y);

// The check of a new file name: 0 accepted, 888 empty, 787 a forbidden
// character (\ / ; : * ? , < > " |, told by whole CP932 characters).
int DocNameCheck(std::string_view name);
// A name longer than 258 bytes cut so that folder + separator + name hold
// 254 bytes, at a whole character; the name as it is otherwise.
std::string DocCutName(std::string_view name, size_t folderBytes);

// The sending state of "send selected" (108) and "send all" (109).
struct CDocSendFacts {
  int target = 0;
  int lineType = 0;
  int lineMode1 = 0;
  int lineMode2 = 0;
  int sendMode = 0;
  bool selected = false;
  bool hasItems = false;
};
// *selected and *all hold the states before (kept for targets over 4).
void DocSendState(const CDocSendFacts& facts, bool* selected, bool* all);
