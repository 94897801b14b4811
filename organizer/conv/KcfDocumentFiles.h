#pragma once
// What the suite CSV writer and reader know of a document's stored file:
// the database location its folder is kept under, and the name endings that
// tell shortcuts and document kinds apart.
#include <cstdint>
#include <string>

// The database location of the document folder.
inline constexpr int32_t kKcfDocumentLocation = 2;

// Whether name ends in tail (upper-case ASCII), ASCII letters compared
// without regard to case.
bool KcfEndsWithNoCase(const std::string& name, const char* tail);
