/*
 * Holds the category names being edited and merges the changes onto the list as stored at save
 * time. m_names is indexed by category index, with a single blank marking a free one; m_positions
 * gives the indexes in list order, followed by free entries. Load must come first, as it also
 * keeps the loaded names in m_loaded. MergeOnto compares loaded, edited and stored names to tell
 * this run's changes from those made elsewhere, and CategoryRefusalText words the ones it turned
 * down.
 */
#include "CategoryEditState.h"

#include "CodePage.h"

#include <algorithm>
#include <cctype>

namespace {
// The bytes 83 41 and 83 61 are two different characters, though their second bytes are the
// letters A and a; a plain bytewise comparison without case would take them for equal.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // ASCII case only; a trail byte of a double-byte character can look like
    // a letter, so the bytes after a lead byte compare as they are.
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    const bool lead = (ca >= 0x81 && ca <= 0x9F) || (ca >= 0xE0 && ca <= 0xFC);
    if (lead) {
      if (ca != cb || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}
}  // namespace

// Strips spaces, tabs and the double-byte blank 81 40 from both ends; blanks inside the name stay,
// and a text of blanks only gives an empty string.
std::string TrimCategoryName(std::string_view text) {
  const auto blankAt = [&](size_t i, size_t* len) {
    if (text[i] == ' ' || text[i] == '\t') { *len = 1; return true; }
    if (text.substr(i, 2) == "\x81\x40") { *len = 2; return true; }
    return false;
  };
  size_t begin = 0, len = 0;
  while (begin < text.size() && blankAt(begin, &len)) begin += len;
  // From the end, only at character boundaries.
  size_t end = begin, lastKept = begin;
  // The end is found by walking forward: in 83 81 40 the last two bytes look like a blank, but 81
  // belongs to the character before it. The walk steps over 83 81 as one, then keeps 40.
  while (end < text.size()) {
    const auto c = static_cast<unsigned char>(text[end]);
    const size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && end + 1 < text.size() ? 2 : 1;
    if (!blankAt(end, &len)) lastKept = end + step;
    end += step;
  }
  return std::string(text.substr(begin, lastKept - begin));
}

// Names {"", "A", "", "C"} with count 2 give m_names {" ", "A", " ", "C"} and m_positions {1, 3,
// free}. Reading stops once count names are found, so free indexes after the last name are not
// taken in.
void CCategoryEditState::Load(const std::vector<std::string>& names, int count) {
  m_names.clear();
  m_positions.clear();
  m_deleted.clear();
  m_modified = false;
  int found = 0;
  for (size_t index = 0; index < names.size() && index <= 99; ++index) {
    if (!names[index].empty()) {
      m_positions.push_back(static_cast<unsigned>(index));
      m_names.push_back(names[index]);
      ++found;
    } else {
      m_names.push_back(" ");
    }
    if (found == count) break;
  }
  while (m_positions.size() + 1 < m_names.size()) {
    m_positions.push_back(kFreePosition);
  }
  m_loaded = m_names;
}

int CCategoryEditState::ListedCount() const {
  return static_cast<int>(std::count_if(m_positions.begin(), m_positions.end(),
                                        [](unsigned p) { return p != kFreePosition; }));
}

std::vector<std::string> CCategoryEditState::ListNames() const {
  std::vector<std::string> out;
  for (const unsigned p : m_positions) {
    if (p != kFreePosition) out.push_back(m_names[p]);
  }
  return out;
}

// Counts over the same entries in the same order as ListNames, so a list row leads to the index of
// the name it shows; -1 if there is no such row.
int CCategoryEditState::IndexAt(int position) const {
  int shown = 0;
  for (const unsigned p : m_positions) {
    if (p == kFreePosition) continue;
    if (shown++ == position) return static_cast<int>(p);
  }
  return -1;
}

// Returns 0 or the number of the message to show. The length is counted in bytes, so a double-byte
// character takes two; an ignorePosition of -1 compares with every listed name.
int CCategoryEditState::Check(std::string_view trimmed, int ignorePosition) const {
  if (trimmed.size() > kNameBytes) return 877;
  const std::vector<std::string> listed = ListNames();
  for (size_t i = 0; i < listed.size(); ++i) {
    if (static_cast<int>(i) != ignorePosition && SameIgnoringCase(listed[i], trimmed)) return 843;
  }
  return 0;
}

// Returns 0 both for an added name and for a text of blanks only; the caller tells them apart by
// trimmedOut, which is empty in the second case. A duplicate is reported before a full list.
int CCategoryEditState::Add(std::string_view text, std::string* trimmedOut) {
  if (text.empty()) return 844;
  const std::string trimmed = TrimCategoryName(text);
  if (trimmedOut) *trimmedOut = trimmed;
  if (trimmed.empty()) return 0;
  if (const int message = Check(trimmed, -1)) return message;
  if (ListedCount() >= kMaxCategories) return 791;
  // With m_names {" ", "A", " ", "C"} and m_positions {1, 3, free}, a new "D" takes index 2 and
  // m_positions becomes {1, 3, 2}: it is listed last, though its index is lower than that of "C".
  const auto freePos = std::find(m_positions.begin(), m_positions.end(), kFreePosition);
  if (freePos != m_positions.end()) {
    // A free index is reused: the lowest from 1 up.
    size_t index = 1;
    while (index < m_names.size() && m_names[index] != " ") ++index;
    if (index == m_names.size()) {
      m_names.push_back(trimmed);
    } else {
      m_names[index] = trimmed;
    }
    // The first free position is the one right after the listed names.
    *freePos = static_cast<unsigned>(index);
  } else {
    m_names.push_back(trimmed);
    m_positions.push_back(static_cast<unsigned>(m_names.size() - 1));
  }
  m_modified = true;
  return 0;
}

// The index stays the same, so records that carry it show the new name without being rewritten. A
// change of case alone is refused as a duplicate too.
int CCategoryEditState::Rename(int position, std::string_view text) {
  const int index = IndexAt(position);
  if (index < 0) return 0;
  if (text.empty()) return 844;
  const std::string trimmed = TrimCategoryName(text);
  if (trimmed.empty()) return 0;
  // The item's own unchanged name counts as a duplicate, as the list finds it.
  if (const int message = Check(trimmed, -1)) return message;
  m_names[static_cast<size_t>(index)] = trimmed;
  m_modified = true;
  return 0;
}

// m_deleted keeps the index even if Add uses it again, so MergeOnto still knows that the old
// records must be swept. Moving the entry to the end as free keeps the listed names together in
// front.
void CCategoryEditState::Delete(int position) {
  const int index = IndexAt(position);
  if (index < 0) return;
  if (std::find(m_deleted.begin(), m_deleted.end(), static_cast<unsigned>(index)) == m_deleted.end()) {
    m_deleted.push_back(static_cast<unsigned>(index));
  }
  m_names[static_cast<size_t>(index)].assign(1, ' ');
  m_positions.erase(std::find(m_positions.begin(), m_positions.end(), static_cast<unsigned>(index)));
  m_positions.push_back(kFreePosition);
  m_modified = true;
}

// Changes stored in place, where a free index is an empty string and not the blank used in
// m_names. The order is deletions, renames, then additions, and a change that meets a different
// one in stored is refused while the rest go on.
CCategoryMerge CCategoryEditState::MergeOnto(std::vector<std::string>& stored) const {
  CCategoryMerge out;
  const size_t count = m_names.size();  // an index added past the loaded ones was free then
  if (stored.size() < count) stored.resize(count);
  static const std::string kFree = " ";
  const auto loaded = [this](size_t i) -> const std::string& { return i < m_loaded.size() ? m_loaded[i] : kFree; };
  const auto deletedHere = [this, &loaded](size_t i) {
    return loaded(i) != " " &&
           std::find(m_deleted.begin(), m_deleted.end(), static_cast<unsigned>(i)) != m_deleted.end();
  };
  // Deletions first: an index this run freed may take a name it added.
  for (size_t i = 1; i < count; ++i) {
    if (!deletedHere(i) || stored[i].empty()) continue;  // gone already: its records were swept then
    if (stored[i] == loaded(i)) {
      stored[i].clear();
      out.swept.push_back(static_cast<unsigned>(i));
    } else {
      out.refused.push_back({CCategoryRefusal::kDeleteRenamed, loaded(i), {}});
    }
  }
  std::vector<size_t> renamed;
  for (size_t i = 1; i < count; ++i) {
    if (loaded(i) == " " || deletedHere(i) || m_names[i] == loaded(i)) continue;
    // Loaded "A" and renamed to "B" here: a stored "A" becomes "B", a stored "B" needs nothing,
    // and a stored "C" or an empty entry refuses the rename.
    if (stored[i] == m_names[i]) continue;
    if (stored[i] != loaded(i)) {
      out.refused.push_back({CCategoryRefusal::kRenameChanged, loaded(i), m_names[i]});
      continue;
    }
    stored[i] = m_names[i];
    renamed.push_back(i);
  }
  const auto listedElsewhere = [&stored](std::string_view name, size_t self) {
    for (size_t k = 1; k < stored.size(); ++k)
      if (k != self && SameIgnoringCase(stored[k], name)) return true;
    return false;
  };
  // This run's list had no name twice: a rename that meets a name now
  // listed elsewhere meets one another suite gave.
  for (const size_t i : renamed) {
    if (!listedElsewhere(stored[i], i)) continue;
    out.refused.push_back({CCategoryRefusal::kRenameTaken, loaded(i), stored[i]});
    stored[i] = loaded(i);
  }
  for (size_t i = 1; i < count; ++i) {
    const bool added = m_names[i] != " " && (loaded(i) == " " || deletedHere(i));
    // Self 0 excludes no entry, as the search starts at 1. A name that is listed by now is neither
    // added twice nor reported as refused.
    if (!added || listedElsewhere(m_names[i], 0)) continue;
    // The index is looked for in stored, not taken from the edited list: if the name was given 5
    // here but 5 has been filled since, it goes to the lowest empty index instead.
    size_t free = 1;
    while (free <= static_cast<size_t>(kMaxCategories) && free < stored.size() && !stored[free].empty()) ++free;
    if (free > static_cast<size_t>(kMaxCategories) || free >= stored.size()) {
      out.refused.push_back({CCategoryRefusal::kAddFull, m_names[i], {}});
      continue;
    }
    stored[free] = m_names[i];
  }
  return out;
}

// One line per refused change under a heading, or an empty string if there are none. The literals
// are converted because the names are CP932 and both go into one string.
std::string CategoryRefusalText(const std::vector<CCategoryRefusal>& refused) {
  if (refused.empty()) return {};
  std::string text = Utf8ToCp932("次の変更は保存しませんでした。");
  const auto quoted = [](const std::string& name) { return Utf8ToCp932("「") + name + Utf8ToCp932("」"); };
  for (const CCategoryRefusal& r : refused) {
    text += '\n';
    switch (r.kind) {
      case CCategoryRefusal::kDeleteRenamed:
        text += quoted(r.name) + Utf8ToCp932("の削除（ほかのウィンドウかプログラムで名前が変更されています）");
        break;
      case CCategoryRefusal::kRenameChanged:
        text += quoted(r.name) + Utf8ToCp932("から") + quoted(r.newName) +
                Utf8ToCp932("への変更（ほかのウィンドウかプログラムで変更または削除されています）");
        break;
      case CCategoryRefusal::kRenameTaken:
        text += quoted(r.name) + Utf8ToCp932("から") + quoted(r.newName) +
                Utf8ToCp932("への変更（同じ名前の分類がほかのウィンドウかプログラムで登録されています）");
        break;
      case CCategoryRefusal::kAddFull:
        text += quoted(r.name) + Utf8ToCp932("の追加（分類は99個まで登録できます）");
        break;
    }
  }
  return text;
}
