#pragma once
// Which file names a document record may give. A document names a file in
// its database's document folder itself: a name from a record never leads a
// check or an open into another folder.
#include <string_view>

// What a document file is written under in its folder before it takes its
// own name (a work file, WorkFiles.h, with six letters or digits after
// this): never taken for a document, and removed when a writer killed on
// its way left it.
inline constexpr char kDocumentWorkPrefix[] = ".korv-part-";

// True for a name (CP932) that names an entry of the folder itself: not
// empty, not "." or "..", and without a path separator ('/' or '\').
bool IsPlainFileName(std::string_view name);
