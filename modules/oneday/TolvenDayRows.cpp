/*
 * Works out, from plain numbers and bytes, what the one-day rows show and where. ArrangeRows hands
 * entries to rows, and the text functions trim and cut memos to whole CP932 characters. For links,
 * IconSlots picks the icons, a shift function moves them clear of the text, and IconDraws and
 * SlotAt must both be given that same shift so that clicks meet what was painted. The last two
 * functions size and place an enlarged entry. Nothing is kept between calls.
 */
#include "TolvenDayRows.h"

#include "CodePage.h"
#include "PIMTime.h"
#include "PIMTimeFormat.h"

#include <algorithm>

namespace tolven {

namespace {

std::string_view Trimmed(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(kSpace);
  return s.substr(b, e - b + 1);
}

}  // namespace

CRowPlan ArrangeRows(int rows, int firstEntry, const std::vector<bool>& secret, int secretMode) {
  CRowPlan plan;
  const int entries = static_cast<int>(secret.size());
  rows = std::max(0, rows);
  // The scroll position is limited at both ends: with 10 entries and 4 rows it stops at 7, so the
  // rows show 7, 8, 9 and one empty row.
  int first = std::max(0, firstEntry);
  // One empty row stays below the last entry.
  if (entries - first + 1 < rows) first = std::max(0, entries - rows + 1);
  plan.firstEntry = first;
  plan.rowEntry.assign(static_cast<size_t>(rows), -1);
  int g = first;
  for (int r = 0; r < rows; ++r) {
    while (g < entries && secretMode == 1 && secret[static_cast<size_t>(g)]) ++g;
    // The rows left over keep the -1 they were filled with.
    if (g >= entries) break;
    plan.rowEntry[static_cast<size_t>(r)] = g++;
    plan.lastUsedRow = r;
  }
  plan.upEnabled = first != 0;
  // Scrolling down shows more only while the bottom row is taken.
  plan.downEnabled = rows > 0 && plan.lastUsedRow == rows - 1;
  return plan;
}

// With the first window on entry 5 and the list scrolled to 7, the result is 2: the window showing
// entry 7 moves to the front.
int RotationShift(int firstWindowIndex, int firstEntry) {
  return firstWindowIndex < 0 ? 0 : firstEntry - firstWindowIndex;
}

CEntryText EntryText(const std::string& memo) {
  std::string whole(Trimmed(memo));
  // The added break ends the last line too, so the find below always succeeds; an empty memo
  // therefore gives one empty line, not none.
  whole += "\n";
  CEntryText out;
  size_t pos = 0;
  while (pos < whole.size()) {
    size_t nl = whole.find('\n', pos);  // never a second byte of a CP932 character
    std::string_view line(whole.data() + pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (out.lineCount > 0) out.text += "\n";
    out.text += Cp932Cut(line, kLineBytes);
    ++out.lineCount;
    pos = nl + 1;
  }
  return out;
}

std::string EntryTimeText(const CPIMTime& start, int startMode, const CPIMTime& end, int endMode, int timeMode) {
  if (startMode != 2 && endMode != 2) return {};
  std::string text = PIMTimeFormat("%#PIMTIME", start, timeMode) + "-";
  if (endMode == 2) text += PIMTimeFormat("%#PIMTIME", end, timeMode);
  return text;
}

std::string PeriodRowText(const std::string& memo) {
  std::string_view t = Trimmed(memo);
  const size_t nl = t.find_first_of("\r\n");
  if (nl != std::string_view::npos) t = t.substr(0, nl);
  return Cp932Cut(t, kLineBytes);
}

std::string PeriodLineText(const std::string& rowText, bool pending) {
  if (!pending) return rowText;
  // The mark takes three of the 256 bytes, so a row text already at the limit must be cut again.
  return Cp932Cut("(P)" + rowText, kLineBytes);
}

COLORREF PeriodTextColor(uint16_t kind, COLORREF holidayColour) { return kind == 0x202 ? RGB(0, 0, 0) : holidayColour; }

std::vector<CLinkIcon> IconSlots(const std::vector<CLinkIcon>& kept) {
  std::vector<CLinkIcon> out;
  for (size_t i = 0; i < kept.size() && i < 3; ++i) out.push_back(kept[i]);
  if (kept.size() > 3) out.push_back(CLinkIcon{kMoreMarkKind, {}});
  return out;
}

int DailyIconShift(int n, int timeWidth, int left, int right) {
  if (n <= 0) return 0;
  int shift = 0;
  while (shift < 3 && timeWidth + left + 9 >= right + DailyIconLeft(n, shift)) ++shift;
  return shift;
}

CPeriodIconShift PeriodIconShift(int n, int w, int left, int right) {
  CPeriodIconShift out{0, right};
  if (n <= 0) return out;
  if (n == 1) {
    out.textRight = right - 17;
    return out;
  }
  int shift = 0;
  while (shift < std::min(n, 3) && w + 9 + left >= right + PeriodIconLeft(n, shift)) ++shift;
  // Two places at least stay in use: three icons move by one at most, two not at all.
  shift = std::min(shift, n - 2);
  out.shift = shift;
  if (shift > 0) out.textRight = right + PeriodIconLeft(n, shift);
  return out;
}

std::vector<CIconDraw> IconDraws(int n, int shift) {
  std::vector<CIconDraw> draws;
  for (int j = 0; j < n; ++j) {
    const int place = j + shift;
    // A shift costs slots at the end, and the mark stands for them: n = 4 with shift 1 draws slots
    // 0 and 1 at places 1 and 2, then the mark at place 3.
    if (j >= 3 || (shift > 0 && j >= n - shift - 1)) {
      draws.push_back({-1, place});
      break;
    }
    draws.push_back({j, place});
  }
  return draws;
}

int SlotAt(int n, int shift, int xFromRight, int y, bool daily) {
  if (y < 1 || y >= 17) return -1;
  for (int i = 0; i < n && i < kLinkSlots; ++i) {
    const int left = daily ? DailyIconLeft(n, i + shift) : PeriodIconLeft(n, i + shift);
    // Icons are 16 wide but 17 apart, so the pixel between two of them belongs to neither.
    if (xFromRight >= left && xFromRight < left + 16) return i;
  }
  return -1;
}

CSpan EnlargedSpan(int rowTop, int h, int clientTop, int clientBottom) {
  // Limiting the height first means that moving the entry up from the client bottom cannot push
  // its top above the client top.
  h = std::min(h, clientBottom - clientTop);
  int top = std::max(clientTop, rowTop - (h - kDailyRowHeight) / 2);
  if (top + h > clientBottom) top = clientBottom - h;
  return {top, h};
}

int DragHeight(int startHeight, int startY, int y, int fullHeight) {
  // From 33, a drag of 30 pixels down gives 43; one of 6 up gives 31, which snaps back to 33.
  const int h = startHeight + (y - startY) / 3;
  return h > 32 ? std::min(h, fullHeight) : kDailyRowHeight;
}

}  // namespace tolven
