#include "AppNames.h"

#include "CodePage.h"
#include "DataRoot.h"

#include <algorithm>

namespace {

unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t i = 0;
  bool trail = false;  // the byte at i is the second of a two-byte character
  for (; i < a.size() && i < b.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    const unsigned char fa = trail ? ca : Fold(ca), fb = trail ? cb : Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
    // Equal so far, so both texts agree on where characters start.
    trail = !trail && IsDBCSLeadByte(ca);
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size();) {
    const size_t n = Cp932CharLength(out, i);
    if (n == 1) out[i] = static_cast<char>(Fold(static_cast<unsigned char>(out[i])));
    i += n;
  }
  return out;
}

std::string FileNameOf(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size();) {
    const size_t n = Cp932CharLength(path, i);
    if (n == 1 && (path[i] == '\\' || path[i] == '/')) start = i + 1;
    i += n;
  }
  return std::string(path.substr(start));
}

std::string ProgramNameOf(std::string_view fileName) {
  if (fileName.size() > 4) {
    const std::string_view tail = fileName.substr(fileName.size() - 4);
    if ((EqualNoCase(tail, ".exe") || EqualNoCase(tail, ".lnk")) && Cp932IsCharBoundary(fileName, fileName.size() - 4))
      return std::string(fileName.substr(0, fileName.size() - 4));
  }
  return std::string(fileName);
}

size_t NamePosition(const CAppList& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (CompareNoCase(list[i].name, name) > 0) return i;
  return list.size();
}

size_t InsertAtNamePosition(CAppList& list, CAppEntry entry) {
  const size_t at = NamePosition(list, entry.name);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  return at;
}

void InsertAllAtNamePositions(CAppList& list, CAppList added) {
  // One by one, each added entry lands right before the first entry of the
  // original list whose name sorts after it: an entry added earlier that
  // sorts after it stands in the same gap, since every original entry
  // before that gap sorts at or before both. Inside a gap the added entries
  // end up sorted, equal names in the order they came. The first original
  // entry after a name is found on the running maximum of the names.
  if (added.empty()) return;
  std::vector<size_t> maxima;  // index of the largest name among list[0..i]
  maxima.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i)
    maxima.push_back(i == 0 || CompareNoCase(list[i].name, list[maxima.back()].name) > 0 ? i : maxima.back());
  std::vector<std::pair<size_t, size_t>> gaps;  // (gap, index into added)
  gaps.reserve(added.size());
  for (size_t k = 0; k < added.size(); ++k) {
    const auto it = std::partition_point(maxima.begin(), maxima.end(), [&](size_t m) {
      return CompareNoCase(list[m].name, added[k].name) <= 0;
    });
    gaps.emplace_back(static_cast<size_t>(it - maxima.begin()), k);
  }
  std::stable_sort(gaps.begin(), gaps.end(), [&](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return CompareNoCase(added[x.second].name, added[y.second].name) < 0;
  });
  CAppList merged;
  merged.reserve(list.size() + added.size());
  size_t g = 0;
  for (size_t i = 0; i <= list.size(); ++i) {
    for (; g < gaps.size() && gaps[g].first == i; ++g) merged.push_back(std::move(added[gaps[g].second]));
    if (i < list.size()) merged.push_back(std::move(list[i]));
  }
  list = std::move(merged);
}

void SortByName(CAppList& list, bool ascending) {
  std::stable_sort(list.begin(), list.end(), [ascending](const CAppEntry& a, const CAppEntry& b) {
    const int c = CompareNoCase(a.name, b.name);
    return ascending ? c < 0 : c > 0;
  });
}

CAppList InFileOrder(const CAppList& entries) {
  CAppList out;
  out.reserve(entries.size());
  for (const int state : {kAppRegistered, kAppExcluded, kAppMissing}) {
    CAppList part;
    for (const CAppEntry& e : entries)
      if (e.state == state) part.push_back(e);
    SortByName(part);
    out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
  return out;
}

namespace {

// Plain ASCII reads the same in both (CP932 keeps '\\' and '~' as they are).
bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string AppLocalPath(std::string_view cp932) { return IsAscii(cp932) ? std::string(cp932) : Cp932ToUtf8(cp932); }

std::string AppLocalFolder(std::string_view cp932) {
  std::string path = RootDirPath(std::string(cp932));
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

bool AppCp932Of(std::string_view utf8, std::string* cp932) {
  if (IsAscii(utf8)) {
    if (cp932) *cp932 = std::string(utf8);
    return true;
  }
  bool ok = false;
  std::string text = Utf8ToCp932(utf8, &ok);
  // Held only when it comes back as it went.
  if (!ok || Cp932ToUtf8(text) != utf8) return false;
  if (cp932) *cp932 = std::move(text);
  return true;
}
