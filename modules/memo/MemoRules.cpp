/*
 * Answers, from plain values alone, how a memo is shown, listed, saved, sent and pasted; no state
 * is kept between calls. The callers fill CMemoContent, CMemoSendLine or CMemoMenuState and ask,
 * and the answers share the same kind tests, so a new kind has to fit IsMemoKind, IsTextMemoKind
 * and MemoKindRule together. The link word is cut from CP932 bytes, so pairs are looked for before
 * single characters.
 */
#include "MemoRules.h"

#include "CodePage.h"
#include "LinkedRecordOpen.h"
#include "MemoCommands.h"

#include <algorithm>

// Relies on the kinds being consecutive, 0x501 to 0x506; a kind added after kMemoHidden would not
// count until the upper end moves.
bool IsMemoKind(uint16_t kind) { return kind >= kMemoText && kind <= kMemoHidden; }
bool IsTextMemoKind(uint16_t kind) { return kind == kMemoText || kind == kMemoText2; }

CMemoKindRule MemoKindRule(uint16_t kind) {
  CMemoKindRule r;
  switch (kind) {
    case kMemoText:
    case kMemoText2: r = {true, true, false, kMemoText}; break;
    case kMemoBitmap: r = {false, false, true, kMemoBitmap}; break;
    case kMemoHandwritten: r = {false, false, false, kMemoHandwritten}; break;
    case kMemoInk: r = {false, false, false, kMemoInk}; break;
    // kMemoHidden and any unknown value land here: a picture pane from which neither text nor
    // bitmap is written.
    default: r = {false, false, false, kMemoHidden}; break;
  }
  return r;
}

bool MemoWritesBitmap(const CMemoContent& c) {
  // A new memo's picture is the window's own; a stored one is written only after it was shown, so
  // a picture that could not be decoded is not replaced by an empty pane.
  return c.kind == kMemoBitmap && (c.isNew || c.pictureShown);
}

bool MemoNothingToStore(const CMemoContent& c) {
  if (IsTextMemoKind(c.kind)) return c.textEmpty;
  if (MemoWritesBitmap(c)) return !c.hasPicture;
  // A stored picture the window never writes stays as it is.
  return c.isNew;
}

// A stored length of 20000 gives 20000, one of 500 gives 16384.
int MemoBodyLimit(int storedLength) { return std::max(kMemoBodyLimit, storedLength); }

CPIMTime MemoCheckDate(bool wasOn, bool isOn, const CPIMTime& held, const CPIMTime& now) {
  // Only the step from off to on takes the new date; switching off, or staying on, keeps the held
  // one.
  return !wasOn && isOn ? now : held;
}

std::string MemoFilterText(int filter) {
  switch (filter) {
    case kMemoFilterChecked: return Utf8ToCp932("チェック済み");
    case kMemoFilterUnchecked: return Utf8ToCp932("未チェック");
    default: return Utf8ToCp932("すべて");
  }
}

int MemoFilterFromText(const std::string& text) {
  // Compares with the texts MemoFilterText makes, so the two stay in step; the loop needs the
  // filter values to be consecutive.
  for (int f = kMemoFilterChecked; f <= kMemoFilterAll; ++f)
    if (text == MemoFilterText(f)) return f;
  return -1;
}

bool MemoRowListed(int filter, int secretMode, uint16_t kind, int secret, int check) {
  if (!IsMemoKind(kind)) return false;
  if (secretMode == 1 && secret == 1) return false;
  // A check value other than 0 and 1 passes both filters: 2 is neither 0 nor 1.
  if (filter == kMemoFilterChecked) return check != 0;
  if (filter == kMemoFilterUnchecked) return check != 1;
  return true;
}

std::string MemoSummary(const std::string& display) {
  size_t at = 0;
  for (int chars = 0; at < display.size() && chars < 256; ++chars) {
    // A lead byte at the very end has no partner and counts as one character, so at never passes
    // the end. With 300 double-byte characters the loop stops after 256 of them, at byte 512.
    const bool pair = IsDBCSLeadByte(static_cast<unsigned char>(display[at])) && at + 1 < display.size();
    at += pair ? 2 : 1;
  }
  return display.substr(0, at);
}

std::string MemoDateText(const CPIMTime& entry) { return " " + entry.Format("%PIMDATESHORT"); }

bool MemoSendEnabled(UINT command, const CMemoSendLine& line, uint16_t kind, bool stored, bool unchanged) {
  if (line.lineInfo != 1 || !stored || !unchanged) return false;
  const int s = line.sendMode, l = line.lineType, t = line.target;
  // Here a means send mode 1 on a line type other than 4, and s0 means send mode 0; the tables
  // below combine them per target. Text to target 1 with mode 0 and line type 1 stays disabled: a
  // is false and l != 1 fails.
  const bool a = s == 1 && l != 4;
  const bool s0 = s == 0;
  switch (command) {
    case MemoCmd_SendText:
      if (!IsTextMemoKind(kind)) return false;
      switch (t) {
        case 0: return a || (s0 && l == 1);
        case 1: return a || (s0 && l != 1);
        case 2: return s0 && l == 1;
        case 3: return a || s0;
        case 4: return a || (s0 && l != 1);
        default: return false;
      }
    case MemoCmd_SendHandwritten:
      if (kind != kMemoHandwritten) return false;
      switch (t) {
        case 0: return a || (s0 && l == 1);
        case 1: return a || s0;
        case 2: return s0 && l == 1;
        case 3: return a || s0;
        case 4: return a || (s0 && l != 1);
        default: return false;
      }
    case MemoCmd_SendInk:
      if (kind != kMemoInk) return false;
      switch (t) {
        case 0: return a || (s0 && l == 1);
        case 1:
        case 3: return a || s0;
        default: return false;
      }
    case MemoCmd_SendBitmap:
      return kind == kMemoBitmap && t == 3 && (a || s0);
    default: return false;
  }
}

bool MemoListSendEnabled(UINT command, const CMemoSendLine& line, bool hasRows, bool selected) {
  const int s = line.sendMode, l = line.lineType, t = line.target;
  if (!hasRows) return false;
  // One of two line states must hold before any command is looked at; the next line then rules out
  // target and line type pairs for all commands alike.
  if (!((line.lineMode1 == 1 && s == 0) || (line.lineMode2 == 1 && s == 1 && l == 3))) return false;
  if ((t == 0 && l == 2) || (t == 2 && l != 1) || (t == 4 && l == 1)) return false;
  switch (command) {
    case MemoListCmd_SendSelection: return selected;
    case MemoListCmd_SendAll: return t != 3;
    case MemoListCmd_SendText:
    case MemoListCmd_SendHandwritten: return true;
    case MemoListCmd_SendInk: return t != 2 && t != 4;
    default: return false;
  }
}

bool MemoTakesBitmap(const CMemoMenuState& s) {
  if (!s.clipboardBitmap) return false;
  // This paste turns a text memo into a bitmap memo, so the body must be new and empty: no typed
  // text gets lost.
  if (s.focus == MemoFocus::kBody) return IsTextMemoKind(s.kind) && s.isNew && s.bodyEmpty;
  if (s.focus == MemoFocus::kPane) return s.isNew || s.kind == kMemoBitmap;
  return false;
}

bool MemoCommandState(UINT id, const CMemoMenuState& s, bool* enabled, bool* checked) {
  *checked = false;
  const bool textBody = s.focus == MemoFocus::kBody && IsTextMemoKind(s.kind);
  // The title is an edit field whatever the kind, the body only for the text kinds; Undo and
  // Select All need one of them focused.
  const bool edit = s.focus == MemoFocus::kTitle || textBody;
  const bool pane = s.focus == MemoFocus::kPane;
  const bool paneWritable = s.kind == kMemoBitmap || s.kind == kMemoHidden;
  switch (id) {
    case MemoCmd_Duplicate:
    case MemoCmd_Delete: *enabled = s.editState == 2; return true;
    case MemoCmd_Board:
    case MemoCmd_BoardButton: *enabled = s.editState == 2 || s.editState == 3; return true;
    case MemoCmd_Save:
    case MemoCmd_SaveButton: *enabled = s.editState == 3; return true;
    case MemoCmd_PrintDetail: *enabled = s.editState == 2 && s.kind >= kMemoText && s.kind <= kMemoText2; return true;
    case MemoCmd_Undo: *enabled = edit && s.canUndo; return true;
    case MemoCmd_Cut:
      *enabled = edit ? s.canCut : pane && paneWritable && s.hasPicture;
      return true;
    case MemoCmd_Copy:
      *enabled = edit ? s.canCopy : pane && s.hasPicture;
      return true;
    case MemoCmd_Paste:
      if (s.focus == MemoFocus::kTitle)
        *enabled = s.canPaste;
      else if (textBody)
        *enabled = s.clipboardText ? s.canPaste : MemoTakesBitmap(s);
      else
        *enabled = MemoTakesBitmap(s);
      return true;
    case MemoCmd_SelectAll: *enabled = edit; return true;
    case MemoCmd_OpenLinks:
    case MemoCmd_OpenLinksButton:
    case MemoCmd_RemoveLinks:
    case MemoCmd_RemoveLinksButton: *enabled = s.linksSelected; return true;
    case MemoCmd_CheckOn: *enabled = !s.check; return true;
    case MemoCmd_CheckOff: *enabled = s.check; return true;
    case MemoCmd_SecretOn: *enabled = !s.secret; return true;
    case MemoCmd_SecretOff: *enabled = s.secret; return true;
    case MemoCmd_LinksMedium:
      *enabled = s.linkRows;
      *checked = s.linkStyle == 100;
      return true;
    case MemoCmd_LinksSmall:
      *enabled = s.linkRows;
      *checked = s.linkStyle == 0;
      return true;
    case MemoCmd_LinksList:
      *enabled = s.linkRows;
      *checked = s.linkStyle != 0 && s.linkStyle != 100;
      return true;
    case MemoCmd_Refresh:
    case MemoCmd_Export: *enabled = !s.isNew; return true;
    case MemoCmd_New:
    case MemoCmd_NewButton:
    case MemoCmd_Import:
    case MemoCmd_PrintScreen:
    case MemoCmd_Close:
    case MemoCmd_CloseButton:
    case MemoCmd_Search:
    case MemoCmd_ShowList:
    case MemoCmd_ShowListButton:
    case MemoCmd_SwitchDatabase:
    case MemoCmd_Help:
    case MemoCmd_HelpKey: *enabled = true; return true;
    default: return false;
  }
}

namespace {

bool IsTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
// Both ends are checked, so callers may pass an offset below zero or the last index and simply get
// false.
bool IsPair(const std::string& t, long at) {
  return at >= 0 && at + 1 < static_cast<long>(t.size()) && IsDBCSLeadByte(static_cast<unsigned char>(t[at])) &&
         IsTrail(static_cast<unsigned char>(t[at + 1]));
}

}  // namespace

std::string MemoLinkWord(const std::string& text, int start, int end) {
  const long n = static_cast<long>(text.size());
  if (start < 0 || start > n) return {};
  // An end outside the text is pulled in, and one before start becomes start, so a reversed
  // selection counts as a bare caret.
  end = std::clamp(end, start, static_cast<int>(n));
  std::string word;
  if (end > start) {
    word = text.substr(start, end - start);
    if (word.find_first_of(" \r\n") != std::string::npos) return {};
  } else {
    const long p = start;
    // A caret right before a double-byte character gives no word, even when letters stand on its
    // left.
    if (IsPair(text, p)) return {};
    // In "see <info> now" with the caret at 7, b walks back to the bracket at 4 and f runs past
    // the one at 9, giving "<info>"; the end of the function makes that "mailto:info".
    long b = p;
    while (b > 0) {
      const char c = text[b - 1];
      if (IsPair(text, b - 2)) break;
      if (c == '\n' && b >= 2 && text[b - 2] == '\r') break;
      if (c == ' ') break;
      --b;
      if (c == '<') break;
    }
    long f = p;
    while (f < n) {
      const char c = text[f];
      if (IsPair(text, f)) break;
      if (c == '\r' && f + 1 < n && text[f + 1] == '\n') break;
      if (c == ' ') break;
      ++f;
      if (c == '>') break;
    }
    word = text.substr(b, f - b);
  }
  if (word.size() >= 2 && word.front() == '<' && word.back() == '>') {
    word = word.substr(1, word.size() - 2);
    // Only a bracketed word gets the prefix, and a colon anywhere in it counts as a scheme already
    // present.
    if (word.find(':') == std::string::npos && !word.empty()) word = "mailto:" + word;
  }
  return word;
}

