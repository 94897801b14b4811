#include "SuiteSetup.h"

#include "PelmarConv.h"

#include "CodePage.h"
#include "DataRoot.h"
#include "Registry.h"
#include "WorkFileRecords.h"

namespace {
const std::string kSuiteKey = "Software\\Velto\\KORVSTL";
}

std::string RootDirValue(const std::string& utf8Folder) {
  // A backslash in a folder's name would read back as a separator.
  if (utf8Folder.empty() || utf8Folder.find('\\') != std::string::npos) return {};
  bool ok = false;
  std::string value = Utf8ToCp932(utf8Folder, &ok);
  if (!ok) return {};
  // '/' is never the second byte of a two-byte character, so a plain
  // replacement cannot split one.
  for (char& c : value)
    if (c == '/') c = '\\';
  // The last byte may be the second half of a character such as 表 (95 5C).
  const bool endsInSeparator = value.back() == '\\' && Cp932IsCharBoundary(value, value.size() - 1);
  if (!endsInSeparator) value += '\\';
  return value;
}

RootDirSetup WriteRootDirIfMissing() {
  const std::optional<std::string> present = Registry::ReadString(kSuiteKey, "ROOTDIR");
  if (present && !present->empty()) return RootDirSetup::Present;
  const std::string value = RootDirValue(SuiteDataFolder());
  if (value.empty()) return RootDirSetup::NotExpressible;
  return Registry::WriteString(kSuiteKey, "ROOTDIR", value) ? RootDirSetup::Written : RootDirSetup::NotWritable;
}

int SweepLeftoverTempFiles() { return CPelmarConv::RemoveLeftoverTempFiles(); }

int SweepLeftoverWorkFiles() { return WorkFileRecords::RemoveAllStale(); }
