#pragma once
// Which module and which entry point serve each window kind. The host opens a
// window of a kind by loading the module's library by name and calling
// <entry>Init once and <entry>Open; the module's message and idle entry points
// are <prefix>fm and <prefix>Idle.
#include <cstdint>
#include <string>
#include <vector>

struct CModuleEntry {
  int32_t windowKind = 0;
  std::string library;  // deliverable name: lib<library>.so in the module folder
  std::string entry;    // prefix of the Init and Open entry points
  std::string prefix;   // prefix of the message and idle entry points
};

using CModuleTable = std::vector<CModuleEntry>;

// The suite's modules.
const CModuleTable& SuiteModuleTable();
// The entry for a window kind in table; null when no module serves it.
const CModuleEntry* FindModuleEntry(const CModuleTable& table, int32_t windowKind);
