#pragma once
// Where the organizer link finds the outside libraries it loads by name
// (the adapters, the synchronisation manager and the link libraries): only
// by absolute path, never from the current folder or the loader's search
// path.
#include <string>

// The folder of this library (the suite's library folder), ending in '/';
// empty when it cannot be told.
std::string SuiteLibraryFolder();
// Where a test stands the suite's library folder elsewhere (a folder
// without the outside libraries, to see where else they are found); empty:
// where it is.
void SetSuiteLibraryFolderForTest(const std::string& folder);
// The folder part of an absolute path, ending in '/'; empty otherwise.
std::string AbsoluteFolderOf(const std::string& path);
// dlopen of folder + file (RTLD_NOW, RTLD_LOCAL); null when the folder is
// not absolute or the library does not load.
void* OpenLibraryIn(const std::string& folder, const std::string& file);
