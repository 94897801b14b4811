/*
 * Decides, from plain values and with no state kept between calls, how documents are named, shown,
 * sorted and sent. CRivmelData fills CDocRecordFacts and gets the row's texts back; the view keeps
 * the sort state and the view settings and passes them in again. Names are walked as CP932 bytes,
 * where the second byte of a character can equal an ASCII sign, so DocNameCheck and DocCutName
 * step over lead and trail byte together.
 */
#include "RivmelRules.h"

#include "PIMTime.h"
#include "PictureName.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

bool EndsWithNoCase(std::string_view name, std::string_view tail) {
  if (name.size() < tail.size()) return false;
  const std::string_view end = name.substr(name.size() - tail.size());
  return std::equal(end.begin(), end.end(), tail.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

bool DocIsShortcut(std::string_view name) { return EndsWithNoCase(name, ".lnk"); }

std::string DocShownName(std::string_view fileName) {
  if (DocIsShortcut(fileName)) fileName.remove_suffix(4);
  return std::string(fileName);
}

std::string DocDateText(const CPIMTime& when) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", when.GetYear() % 10000, when.GetMonth() % 100,
                when.GetDay() % 100);
  return text;
}

bool DocIsPictureDocument(std::string_view fileName, std::string_view targetName) {
  return IsPictureName(DocIsShortcut(fileName) ? targetName : fileName);
}

std::vector<std::string> DocTexts(const CDocRecordFacts& facts) {
  const std::string shown = DocShownName(facts.fileName);
  const bool picture = DocIsPictureDocument(facts.fileName, facts.targetName);
  return {shown, shown, facts.typeName, facts.hasUpdate ? facts.updateText : std::string(),
          picture && facts.hasDisplay ? facts.displayText : std::string()};
}

bool DocIsViewMode(int32_t mode) {
  return mode == kDocModeIcon32 || mode == kDocModeIcon64 || mode == kDocModeIcon96 || mode == kDocModeReport;
}

CDocViewSettings DocSettingsFromStored(bool hasState, int32_t state, bool hasAll, int32_t all, bool hasPicture,
                                       int32_t picture) {
  CDocViewSettings s;
  s.filter = hasState && state == 1 ? 1 : 0;
  // The picture mode decides for both: without a valid one, a stored allMode is ignored too. With
  // only a state of 1 stored, both modes become the report; with nothing stored, all documents get
  // the report and pictures the 32-pixel icons.
  if (hasPicture && DocIsViewMode(picture)) {
    s.pictureMode = picture;
    s.allMode = hasAll && DocIsViewMode(all) ? all : kDocModeReport;
  } else {
    // Both mode defaults go together; a database left on pictures only
    // keeps its report list.
    s.allMode = kDocModeReport;
    s.pictureMode = s.filter == 1 ? kDocModeReport : kDocModeIcon32;
  }
  return s;
}

CDocSortState DocSortClick(const CDocSortState& state, int column) {
  // The start state is column 1, direction 0, so a first click on the name turns it ascending; a
  // click on another column starts ascending as well.
  if (column == state.column) return {column, state.direction == 1 ? 0 : 1};
  return {column, 1};
}

bool DocSortBefore(const std::string& a, const std::string& b, int direction) {
  // std::string compares as unsigned bytes (char_traits<char>::compare).
  const int c = a.compare(b);
  return direction == 1 ? c < 0 : c > 0;
}

CDocColumnWidths DocFitColumns(int W, int F, int N, int T, int w1, int w2) {
  // Widens the name up to N, then the type up to T, then shares what is left. With W 500, F 200, N
  // 150, T 100, w1 100 and w2 60, w1 becomes 150, w2 becomes 100, and the 50 left over make them
  // 175 and 125, which fills the 500.
  const int total = F + w1 + w2;
  if (w1 < N && total < W) {
    w1 = std::min(W - F - w2, N);
    if (F + w1 + w2 == W) return {w1, w2};
  }
  if (w1 >= N && w2 < T && total < W) {
    w2 = std::min(W - F - w1, T);
    if (F + w1 + w2 == W) return {w1, w2};
  }
  if (w1 >= N && w2 >= T && total <= W) {
    const int S = W - F - N - T;
    return {N + (S + 1) / 2, T + S / 2};
  }
  if (total <= W) return {w1, w2};
  const int R = W - F;
  // Reached when the present widths overflow W. With F 200, N 150 and T 100, a W of 450 gives 150
  // and 100, and a W of 400 gives 115 and 85.
  if (R - N - T > 0) return {N + (R - N - T + 1) / 2, T + (R - N - T) / 2};
  if (R - N > 85) return {N, R - N};
  // Narrower than the fixed columns and 85: the name column shrinks to
  // nothing rather than to a negative width.
  return {std::max(R - 85, 0), 85};
}

bool DocPicturePoint(int dx, int dy, int S, int width, int height, int* x, int* y) {
  if (S <= 0 || dx < 0 || dy < 0 || dx > S || dy > S) return false;
  const float rx = static_cast<float>(width) / static_cast<float>(S);
  const float ry = static_cast<float>(height) / static_cast<float>(S);
  *x = static_cast<int>(static_cast<float>(dx) * rx);
  *y = static_cast<int>(static_cast<float>(dy) * ry);
  return true;
}

int DocNameCheck(std::string_view name) {
  if (name.empty()) return 888;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsLeadByte(c) && i + 1 < name.size()) {
      ++i;  // the trail byte belongs to its character
      continue;
    }
    // strchr also finds the ending zero of its string, hence the test of c. The skip above matters
    // for characters such as 0x83 0x5C, whose second byte is a backslash.
    if (std::strchr("\\/;:*?,<>\"|", c) && c != 0) return 787;
  }
  return 0;
}

std::string DocCutName(std::string_view name, size_t folderBytes) {
  if (name.size() <= 258) return std::string(name);
  // With a folder of 20 bytes the room is 254 - 20 - 1 = 233; a folder of 253 bytes or more leaves
  // none, and the result is then empty.
  const size_t room = folderBytes + 1 >= 254 ? 0 : 254 - folderBytes - 1;
  size_t end = 0;
  while (end < name.size()) {
    const size_t step = IsLeadByte(static_cast<unsigned char>(name[end])) && end + 1 < name.size() ? 2 : 1;
    if (end + step > room) break;
    end += step;
  }
  return std::string(name.substr(0, end));
}

void DocSendState(const CDocSendFacts& f, bool* selected, bool* all) {
  switch (f.target) {
    case 1:
      *selected = f.selected && !(f.lineType == 4 && f.lineMode2 == 1);
      *all = false;
      break;
    case 3: {
      const bool line = (f.lineMode1 == 1 && f.sendMode == 0) || (f.lineMode2 == 1 && f.sendMode == 1);
      *selected = line && f.selected;
      *all = line && f.hasItems;
      break;
    }
    case 0:
    case 2:
    case 4:
      *selected = false;
      *all = false;
      break;
    default:
      break;
  }
  // Runs after the switch and overrides it: target 3 with lineMode2 1 and sendMode 1 would allow
  // sending, but not when lineType is 4.
  if (f.lineType == 4 && f.sendMode == 1 && f.lineMode2 == 1) {
    *selected = false;
    *all = false;
  }
}
