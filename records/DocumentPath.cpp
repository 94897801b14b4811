/*
 * Builds a document's path from the current record and reads extensions from CP932 paths.
 */
#include "DocumentPath.h"

#include "CodePage.h"
#include "ULDAObj.h"

namespace {

constexpr int32_t kDocumentLocation = 2;

}  // namespace

bool DocumentFilePath(CULDAObj& obj, int32_t db, std::string* path) {
  std::string folder;
  return obj.GetDBLocation(db, kDocumentLocation, folder) && DocumentFilePathIn(obj, folder, path);
}

bool DocumentFilePathIn(CULDAObj& obj, const std::string& documentFolder, std::string* path) {
  std::string name;
  // Nothing is written to path on failure.
  if (!obj.GetFilename(name) || !obj.IsFileExistIn(documentFolder)) return false;
  *path = documentFolder + "/" + name;
  return true;
}

std::string PathExtension(const std::string& path) {
  size_t dot = std::string::npos;
  // Goes by characters, because the second byte of a CP932 character can equal a backslash.
  for (size_t at = 0; at < path.size(); at += Cp932CharLength(path, at)) {
    if (Cp932CharLength(path, at) != 1) continue;
    if (path[at] == '.') dot = at;
    // A separator drops any dot found so far, so "a.b/c" has no extension.
    if (path[at] == '/' || path[at] == '\\') dot = std::string::npos;
  }
  if (dot == std::string::npos) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool IsShortcutPath(const std::string& path) { return PathExtension(path) == ".lnk"; }
