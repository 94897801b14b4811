#pragma once
// What OK of the free-item name dialog writes: the names the dialog changed,
// onto the free-item names as they are stored then, read under the batch
// that writes them (the preference storage lock-opened around both), so
// that a name another suite changed meanwhile stays. A name both changed,
// each to its own text, keeps the other suite's and is refused here.
#include <cstdint>
#include <string>
#include <vector>

class CULDAObj;
class CQuenbyApp;

struct CFreeNameSave {
  bool saved = false;
  // When not saved: the storage's status and the message that says it (a
  // read of the names as stored, or their write, failed).
  int32_t status = 0;
  int message = 758;
  std::vector<int> refused;  // the free items (0..4) whose change was not made
  std::vector<std::string> names;  // the names as written
};

// loaded: the names as the dialog read them; mine: as it shows them now.
CFreeNameSave SaveFreeNameChanges(CULDAObj& obj, int32_t db, CQuenbyApp* app, const std::vector<std::string>& loaded,
                                  const std::vector<std::string>& mine);

// The refused free items in words (CP932), under a line that says they were
// not saved; each with the name stored now.
std::string FreeNameRefusalText(const std::vector<int>& refused, const std::vector<std::string>& stored);

// Writes onto stored each name of mine that differs from loaded, unless
// stored holds a third text there (another suite's change): those items
// are answered.
std::vector<int> MergeFreeNames(const std::vector<std::string>& loaded, const std::vector<std::string>& mine,
                                std::vector<std::string>& stored);
