#pragma once
// The memo module's plain decisions: what each memo kind shows and writes
// back, when there is nothing to store, the check date, the list's filter
// texts and rows, the send and menu states, and the link word of the body.
// Texts are CP932.
#include "PIMTime.h"
#include "WinTypes.h"

#include <cstdint>
#include <string>

// Memo kinds (record flags of folder 0x300B).
enum MemoKind : uint16_t {
  kMemoText = 0x501,
  kMemoBitmap = 0x502,
  kMemoHandwritten = 0x503,
  kMemoInk = 0x504,
  kMemoText2 = 0x505,
  kMemoHidden = 0x506,
};

bool IsMemoKind(uint16_t kind);
bool IsTextMemoKind(uint16_t kind);

// What the window does with a stored kind.
struct CMemoKindRule {
  bool textMode = true;     // body edit (true) or picture pane
  bool writesText = false;  // MEMO written back
  bool writesBitmap = false;  // WBMP written back (when the picture was shown)
  uint16_t storedAs = kMemoText;
};
CMemoKindRule MemoKindRule(uint16_t kind);

// What the window holds when it is asked to save.
struct CMemoContent {
  uint16_t kind = kMemoText;
  bool isNew = true;
  bool textEmpty = true;
  bool hasPicture = false;  // the pane holds a picture
  // A stored bitmap memo's picture was shown (and so is the window's to
  // write); false when it could not be shown and stays as stored.
  bool pictureShown = false;
};
// True when there is nothing to store (box 802): only content the window
// itself writes counts.
bool MemoNothingToStore(const CMemoContent& content);
// Whether the save writes the pane's picture as WBMP.
bool MemoWritesBitmap(const CMemoContent& content);

// The body's length limit: the usual 16384 characters, or more when the
// stored text is longer, so that opening and saving never cut a text.
int MemoBodyLimit(int storedLength);
inline constexpr int kMemoBodyLimit = 16384;
inline constexpr int kMemoTitleLimit = 256;

// The check date to write: now when the mark went from off to on in the
// window, else the date the window holds (loaded, or brought by a notice).
CPIMTime MemoCheckDate(bool wasOn, bool isOn, const CPIMTime& held, const CPIMTime& now);

// The list's filters and their stored texts ("MemoList"/"DispStatus").
enum MemoListFilter { kMemoFilterChecked = 0, kMemoFilterUnchecked = 1, kMemoFilterAll = 2 };
std::string MemoFilterText(int filter);
// The filter a stored text names; -1 for any other text.
int MemoFilterFromText(const std::string& text);
// Whether a memo is listed.
bool MemoRowListed(int filter, int secretMode, uint16_t kind, int secret, int check);

// The summary column: the display string cut to its first 256 characters
// (a double-byte character counts as one and is never split).
std::string MemoSummary(const std::string& display);
// The date column: a blank and the entry date as "%PIMDATESHORT".
std::string MemoDateText(const CPIMTime& entry);

// The send settings as the UI library reports them.
struct CMemoSendLine {
  int lineInfo = 1;
  int target = 0;
  int lineType = 1;
  int sendMode = 0;
  int lineMode1 = 0;
  int lineMode2 = 0;
};
// The window's four send commands for a memo of kind; stored and unchanged
// come from the window.
bool MemoSendEnabled(UINT command, const CMemoSendLine& line, uint16_t kind, bool stored, bool unchanged);
// The list's five send commands.
bool MemoListSendEnabled(UINT command, const CMemoSendLine& line, bool hasRows, bool selected);

// The memo window's menu states.
enum class MemoFocus { kOther, kTitle, kBody, kPane };
struct CMemoMenuState {
  int editState = 1;  // 1 new, 2 stored, 3 changed
  uint16_t kind = kMemoText;
  bool isNew = true;
  MemoFocus focus = MemoFocus::kOther;
  bool canUndo = false, canCut = false, canCopy = false, canPaste = false;  // of the focused edit
  bool clipboardText = false, clipboardBitmap = false;
  bool bodyEmpty = true;
  bool hasPicture = false;
  bool linksSelected = false;
  bool linkRows = false;
  int linkStyle = 1;
  bool check = false;
  bool secret = false;
};
// False for a command the table does not know.
bool MemoCommandState(UINT id, const CMemoMenuState& s, bool* enabled, bool* checked);
// Whether a bitmap pasted now would be shown again after saving: a new
// memo with an empty body, or a focused pane of a new memo or of kind 0x502.
bool MemoTakesBitmap(const CMemoMenuState& s);

// The word of the body at the selection [start, end) (byte offsets): with
// no selection, the run around the caret between blanks, line ends and
// double-byte characters, "<...>" stripped and "mailto:" put before an
// address without a scheme; with a selection, the selected text when it
// holds no blank or line break. Empty when there is none.
std::string MemoLinkWord(const std::string& text, int start, int end);
