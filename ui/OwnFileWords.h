#pragma once
// What a folder or a lock file is instead of the user's own (OwnFiles.h),
// in the words a message says it in (UTF-8): "「…」は<words>。".
#include "OwnFiles.h"

#include <string>

std::string OwnCheckWords(EOwnCheck check, EOwnKind kind);

// The private temporary folder (TempFiles.h) is refused: what it is, and
// what cannot be done without it.
std::string TempFolderRefusedWords(const std::string& folder, EOwnCheck check);
