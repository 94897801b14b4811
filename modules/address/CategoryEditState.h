#pragma once
// The working state of the category edit dialog: the names by index, the
// list's positions (255 for a free position) and the indexes deleted in this
// run. The dialog only shows it; OK saves the names and sweeps the deleted
// indexes from the records.
#include <string>
#include <string_view>
#include <vector>

class CCategoryEditState {
 public:
  static constexpr unsigned kFreePosition = 255;
  static constexpr size_t kNameBytes = 12;
  static constexpr int kMaxCategories = 99;

  // names: the loaded list by index (entry 0 never named); count: how many
  // entries received a name.
  void Load(const std::vector<std::string>& names, int count);

  // Each gives 0 or the number of the message to show: 844 empty, 877 longer
  // than 12 bytes, 843 already listed (letter case ignored), 791 99 reached.
  // A text that is only blanks does nothing and gives 0 (trimmed says so).
  int Add(std::string_view text, std::string* trimmed = nullptr);
  int Rename(int position, std::string_view text);
  void Delete(int position);

  // The list as shown, top to bottom, and each position's index.
  std::vector<std::string> ListNames() const;
  int IndexAt(int position) const;
  const std::vector<unsigned>& DeletedIndexes() const { return m_deleted; }
  bool Modified() const { return m_modified; }
  // The names to save over the loaded list: entry i takes the working name
  // of index i (empty for a free index); entries beyond stay as loaded.
  std::vector<std::string> NamesToSave(const std::vector<std::string>& loaded) const;

 private:
  int Check(std::string_view trimmed, int ignorePosition) const;
  int ListedCount() const;

  std::vector<std::string> m_names;  // index -> name, " " for a free index
  std::vector<unsigned> m_positions; // list position -> index, 255 free
  std::vector<unsigned> m_deleted;
  bool m_modified = false;
};

// The text without blanks at either end (half-width and full-width spaces).
std::string TrimCategoryName(std::string_view text);
