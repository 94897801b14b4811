#pragma once
// The working state of the category edit dialog: the names by index, the
// list's positions (255 for a free position) and the indexes deleted in this
// run. The dialog only shows it; OK writes this run's changes onto the list
// as it is stored then (MergeOnto) and sweeps the deleted indexes from the
// records.
#include <string>
#include <string_view>
#include <vector>

// A change of this run that OK did not make, because the list as stored by
// then does not allow it (another suite changed the same category).
struct CCategoryRefusal {
  enum Kind {
    kDeleteRenamed,   // the category to delete was renamed elsewhere
    kRenameChanged,   // the category to rename was renamed or deleted elsewhere
    kRenameTaken,     // the new name was given to another category elsewhere
    kAddFull,         // no free index is left for an added name
  };
  Kind kind;
  std::string name;     // the name as this run loaded it (an add: the new name)
  std::string newName;  // a rename's new name
  bool operator==(const CCategoryRefusal&) const = default;
};

// What MergeOnto did besides the names.
struct CCategoryMerge {
  std::vector<unsigned> swept;              // indexes deleted: the records lose them
  std::vector<CCategoryRefusal> refused;   // changes not made
};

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
  // Writes this run's changes onto stored (the list as stored now, by
  // index; another suite may have changed it since Load), as this run made
  // them and nothing more:
  //   - a deleted category goes when stored still names it so (its index
  //     is swept from the records); one already gone stays gone;
  //   - a renamed category takes its new name when stored still has the
  //     old one (or has the new one already);
  //   - an added name takes stored's lowest free index, unless stored
  //     lists it already (letter case ignored);
  //   - every other entry stays as stored has it.
  // A change that meets another suite's change of the same category (or a
  // name it took, or no free index left) is not made but refused, so that
  // neither suite's change is overwritten unseen.
  CCategoryMerge MergeOnto(std::vector<std::string>& stored) const;

 private:
  int Check(std::string_view trimmed, int ignorePosition) const;
  int ListedCount() const;

  std::vector<std::string> m_loaded; // index -> name as loaded, " " for a free index
  std::vector<std::string> m_names;  // index -> name, " " for a free index
  std::vector<unsigned> m_positions; // list position -> index, 255 free
  std::vector<unsigned> m_deleted;
  bool m_modified = false;
};

// The text without blanks at either end (half-width and full-width spaces).
std::string TrimCategoryName(std::string_view text);

// The refused changes in words (CP932), one a line under a line that says
// they were not saved; empty for none.
std::string CategoryRefusalText(const std::vector<CCategoryRefusal>& refused);
