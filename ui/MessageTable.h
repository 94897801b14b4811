#pragma once
// The texts of the numbered message boxes. The library holds one text for
// each of its own numbers; a module registers the numbers of its own string
// table when it starts (and takes them back when it ends), and a number a
// module holds shows the module's text in place of the library's. Two
// modules may not hold one number: the second registration is refused, so
// a box never shows a text by accident of load order.
//
// Texts are CP932 bytes.
#include <map>
#include <mutex>
#include <optional>
#include <string>

class CMessageTable {
 public:
  static CMessageTable& Instance();

  // Adds a module's texts under its name. False, with nothing added, when
  // the name is already registered or another module holds one of the
  // numbers.
  bool RegisterModuleTexts(const std::string& module, const std::map<int, std::string>& texts);
  void UnregisterModuleTexts(const std::string& module);

  // The text of a box number: a module's, else the library's; none for a
  // number nobody holds.
  std::optional<std::string> Text(int number) const;
  // The library's own text of a number, ignoring the modules.
  static std::optional<std::string> LibraryText(int number);
  // A plain-words description of a database status (kit or engine).
  static std::string StatusText(long status);

 private:
  mutable std::mutex m_mutex;
  std::map<std::string, std::map<int, std::string>> m_modules;
};
