#pragma once
// Where a document record's file lies: the database's document folder and
// the record's file name, for the record in the current-record buffer. Only
// a file that exists in the document folder itself is named (the kit's
// IsFileExist refuses a name that would lead into another folder), so a name
// read from a record never reaches a file elsewhere.
#include <cstdint>
#include <string>

class CULDAObj;

// The file's path as CP932 text (folder, "/", name); false when the record
// names no file or the file is not in the document folder.
bool DocumentFilePath(CULDAObj& obj, int32_t db, std::string* path);
// The same in the database's document folder as looked up once (GetDBLocation, location 2) by a caller
// that reads a whole folder of documents.
bool DocumentFilePathIn(CULDAObj& obj, const std::string& documentFolder, std::string* path);
// Whether a CP932 path ends in ".lnk", in any case.
bool IsShortcutPath(const std::string& path);
// The extension of a CP932 path from its last dot, lower case ("" when none).
std::string PathExtension(const std::string& path);
