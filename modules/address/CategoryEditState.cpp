#include "CategoryEditState.h"

#include <algorithm>
#include <cctype>

namespace {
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
  while (end < text.size()) {
    const auto c = static_cast<unsigned char>(text[end]);
    const size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && end + 1 < text.size() ? 2 : 1;
    if (!blankAt(end, &len)) lastKept = end + step;
    end += step;
  }
  return std::string(text.substr(begin, lastKept - begin));
}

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

int CCategoryEditState::IndexAt(int position) const {
  int shown = 0;
  for (const unsigned p : m_positions) {
    if (p == kFreePosition) continue;
    if (shown++ == position) return static_cast<int>(p);
  }
  return -1;
}

int CCategoryEditState::Check(std::string_view trimmed, int ignorePosition) const {
  if (trimmed.size() > kNameBytes) return 877;
  const std::vector<std::string> listed = ListNames();
  for (size_t i = 0; i < listed.size(); ++i) {
    if (static_cast<int>(i) != ignorePosition && SameIgnoringCase(listed[i], trimmed)) return 843;
  }
  return 0;
}

int CCategoryEditState::Add(std::string_view text, std::string* trimmedOut) {
  if (text.empty()) return 844;
  const std::string trimmed = TrimCategoryName(text);
  if (trimmedOut) *trimmedOut = trimmed;
  if (trimmed.empty()) return 0;
  if (const int message = Check(trimmed, -1)) return message;
  if (ListedCount() >= kMaxCategories) return 791;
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

std::vector<std::string> CCategoryEditState::NamesToSave(const std::vector<std::string>& loaded) const {
  std::vector<std::string> out = loaded;
  for (size_t i = 0; i < m_names.size() && i < out.size(); ++i) {
    out[i] = m_names[i] == " " ? std::string() : m_names[i];
  }
  return out;
}
