#pragma once
// Whether a library file exports a function, read from its dynamic symbol
// table without loading it: loading a module runs its code, and the host
// only wants to know which of its windows a module provides.
#include <string>

// True when the file's dynamic symbol table defines name (a function or
// object of the file itself, not one it needs from elsewhere).
bool ModuleExportsSymbol(const std::string& filePath, const std::string& name);
