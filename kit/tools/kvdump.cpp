// kvdump: shows a person what the suite stored. It makes a database (seeded
// as the suite seeds a new one) and lists databases, folders and records
// with every field decoded by its attribute, texts converted from CP932 to
// UTF-8 for the terminal. It reads through the database kit like any module.
//
//   kvdump [--data DIR] create NAME
//   kvdump [--data DIR] databases
//   kvdump [--data DIR] dump DB [FOLDER...]
//
// The data folder is DIR, else KORVASTEL_DATA_DIR, else the suite's own.
//
// Every failure is said in words on stderr and ends with a non-zero exit:
// 1 when the kit or the engine refused or failed, 2 for a malformed command
// line. An unknown database, a database whose file is missing, damaged or
// not ours, a folder list that cannot be read, a name that has no Shift-JIS
// form (refused rather than stored as "?"), and an empty DIR (which would
// otherwise fall back on the user's own data folder) are all failures.
#include "FieldText.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "TipFieldTable.h"
#include "ULDAObj.h"

#include "CodePage.h"
#include "EngineStatus.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kLabelColumns = 18;

int Usage() {
  std::fputs(
      "usage: kvdump [--data DIR] create NAME\n"
      "       kvdump [--data DIR] databases\n"
      "       kvdump [--data DIR] dump DB [FOLDER...]\n"
      "The data folder is DIR, else KORVASTEL_DATA_DIR, else the suite's own.\n"
      "dump without folders shows every folder that holds records; ids may be\n"
      "given in hex (0x3008).\n",
      stderr);
  return 2;
}

// What a status means, in words, with the number after them.
std::string StatusText(int32_t status) {
  const char* words = nullptr;
  switch (status) {
    case ENGERR_BUSY: words = "another program holds the database"; break;
    case ENGERR_NOTOPENED: words = "the folder cannot be opened"; break;
    case ENGERR_NODB: words = "no such database"; break;
    case ENGERR_NOFOLDER: words = "no such folder"; break;
    case ENGERR_NAME: words = "the engine refuses the name"; break;
    case ENGERR_IO: words = "the database file cannot be read or written"; break;
    case ENGERR_CORRUPT: words = "the database file is missing, damaged or not a database of the suite"; break;
    case KITERR_MEMORY: words = "out of memory, or the registry cannot be used"; break;
    default: words = "the engine failed"; break;
  }
  return std::string(words) + " (status " + std::to_string(status) + ")";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kvdump: %s\n", message.c_str());
  return 1;
}

bool ParseId(const char* text, int32_t* id) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 0);
  if (!*text || *end || v <= 0 || v > INT32_MAX) return false;
  *id = static_cast<int32_t>(v);
  return true;
}

std::string FolderTitle(CULDAObj& obj, int32_t db, int32_t folder) {
  char id[16];
  std::snprintf(id, sizeof id, "0x%X", folder);
  std::string title = id;
  const std::string role = FukuroRole(folder);
  if (!role.empty()) title += " (" + role + ")";
  std::string name;
  if (obj.GetFukuroName(db, folder, name) == KIT_OK && !name.empty()) title += " \"" + Cp932ToUtf8(name) + "\"";
  return title;
}

int32_t FolderSize(CULDAObj& obj, int32_t db, int32_t folder) {
  int32_t count = 0;
  return obj.GetFukuroSize(db, folder, &count) == KIT_OK ? count : -1;
}

// Every folder id of the database. A database always has its system
// folders, so a list without any means its file is gone or not ours.
int32_t Folders(CULDAObj& obj, int32_t db, std::vector<int32_t>& out) {
  CDWordArray ids;
  out.clear();
  const int32_t status = obj.GetAllFukuroID(db, ids);
  if (status != KIT_OK) return status;
  for (int i = 0; i < ids.GetSize(); ++i) out.push_back(static_cast<int32_t>(ids.GetAt(i)));
  return out.empty() ? ENGERR_CORRUPT : KIT_OK;
}

// Whether the database is listed; says so when it is not.
bool Listed(CULDAObj& obj, int32_t db) {
  CDWordArray ids;
  if (!obj.GetAllDBID(ids)) return Fail("the database list cannot be read"), false;
  for (int i = 0; i < ids.GetSize(); ++i)
    if (static_cast<int32_t>(ids.GetAt(i)) == db) return true;
  Fail("there is no database " + std::to_string(db) + " in this data folder (kvdump databases lists them)");
  return false;
}

int Create(CULDAObj& obj, const char* nameUtf8) {
  bool converted = false;
  std::string name = Utf8ToCp932(nameUtf8, &converted);
  if (!converted)
    return Fail(std::string("the name \"") + nameUtf8 +
                "\" has characters that Shift-JIS cannot hold (or is not UTF-8); nothing was created");
  if (name.empty()) return Fail("a database needs a name; nothing was created");
  int32_t db = 0;
  const int32_t status = obj.Create(name, &db);
  if (db != 0) std::printf("database %d created\n", db);
  if (status != KIT_OK) {
    return Fail(db != 0 ? "database " + std::to_string(db) + " was created but not wholly seeded: " + StatusText(status)
                        : "the database cannot be created: " + StatusText(status));
  }
  return 0;
}

int Databases(CULDAObj& obj) {
  CDWordArray ids;
  if (!obj.GetAllDBID(ids)) return Fail("the database list cannot be read");
  int result = 0;
  for (int i = 0; i < ids.GetSize(); ++i) {
    const auto db = static_cast<int32_t>(ids.GetAt(i));
    std::string name;
    if (!obj.GetDBName(db, name)) result = Fail("the name of database " + std::to_string(db) + " cannot be read");
    std::printf("database %d \"%s\"\n", db, Cp932ToUtf8(name).c_str());
    std::vector<int32_t> folders;
    if (const int32_t status = Folders(obj, db, folders); status != KIT_OK) {
      result = Fail("the folders of database " + std::to_string(db) + " cannot be listed: " + StatusText(status));
      continue;
    }
    for (int32_t folder : folders)
      std::printf("  folder %s: %d records\n", FolderTitle(obj, db, folder).c_str(), FolderSize(obj, db, folder));
  }
  return result;
}

void DumpRecord(CULDAObj& obj) {
  const CTipFieldTable& t = CTipFieldTable::Current();
  int32_t id = 0;
  obj.GetTipID(&id);
  std::printf("  record %d%s\n", id, obj.GetLayoutFlag() == 1 ? " (summary layout)" : "");
  for (int s = 0; s < CTipFieldTable::kSlotMax && t.Slot(s).code; ++s) {
    const TIPFIELD& slot = t.Slot(s);
    // CP932 bytes are terminal columns (two-byte characters are full width),
    // so the label is padded by its CP932 length.
    const std::string label = slot.label ? slot.label : "-";
    const std::string pad(label.size() < kLabelColumns ? kLabelColumns - label.size() : 1, ' ');
    std::printf("    %2d %-4s %-10s %s%s%s\n", s, slot.code, FieldAttrName(slot.attribute).c_str(),
                Cp932ToUtf8(label).c_str(), pad.c_str(), FieldValueText(slot).c_str());
  }
}

int32_t DumpFolder(CULDAObj& obj, int32_t db, int32_t folder) {
  int32_t size = 0;
  int32_t status = obj.GetFukuroSize(db, folder, &size);
  if (status != KIT_OK) return status;
  std::printf("folder %s: %d records\n", FolderTitle(obj, db, folder).c_str(), size);
  CFukuroScope open(obj, db, folder);
  if (!open.IsOpen()) return open.Status();
  for (;;) {
    status = obj.ReadTip(db, folder, 1);
    int32_t id = 0;
    obj.GetTipID(&id);
    if (status != KIT_OK || id == 0) break;
    DumpRecord(obj);
  }
  const int32_t closed = open.Close();
  return status != KIT_OK ? status : closed;
}

int Dump(CULDAObj& obj, int argc, char** argv) {
  int32_t db = 0;
  if (argc < 1 || !ParseId(argv[0], &db)) return Usage();
  std::vector<int32_t> folders;
  for (int i = 1; i < argc; ++i) {
    int32_t folder = 0;
    if (!ParseId(argv[i], &folder)) return Usage();
    folders.push_back(folder);
  }
  if (!Listed(obj, db)) return 1;
  std::vector<int32_t> all;
  if (const int32_t status = Folders(obj, db, all); status != KIT_OK)
    return Fail("the folders of database " + std::to_string(db) + " cannot be listed: " + StatusText(status));
  if (folders.empty())
    for (int32_t folder : all)
      if (FolderSize(obj, db, folder) > 0) folders.push_back(folder);
  int result = 0;
  for (int32_t folder : folders) {
    if (const int32_t status = DumpFolder(obj, db, folder); status != KIT_OK) {
      char id[16];
      std::snprintf(id, sizeof id, "0x%X", folder);
      result = Fail(std::string("folder ") + id + " of database " + std::to_string(db) +
                    " cannot be read: " + StatusText(status));
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--data") == 0) {
    if (arg + 1 >= argc) return Usage();
    // An empty value would leave the suite's own folder in use: the user's data.
    if (!*argv[arg + 1]) return Fail("--data needs a folder; an empty one is refused");
    setenv("KORVASTEL_DATA_DIR", argv[arg + 1], 1);
    arg += 2;
  }
  if (arg >= argc) return Usage();

  // The engine posts its change notices as events: it needs an application object.
  QCoreApplication app(argc, argv);
  // A data folder given here wins over the registry's ROOTDIR, which the
  // engine would otherwise prefer: an empty registry in a private temporary
  // folder stands in, unless the caller named a registry file of their own.
  QTemporaryDir registryDir;
  if (std::getenv("KORVASTEL_DATA_DIR") && !std::getenv("KORVASTEL_REGISTRY")) {
    if (!registryDir.isValid()) return Fail("no temporary folder can be made for an empty registry");
    setenv("KORVASTEL_REGISTRY", registryDir.filePath("registry.ini").toLocal8Bit().constData(), 1);
  }
  CULDAObj obj;
  if (!obj.Init(nullptr)) return Fail("the record engine cannot be started");
  const std::string command = argv[arg++];
  if (command == "create" && arg + 1 == argc) return Create(obj, argv[arg]);
  if (command == "databases" && arg == argc) return Databases(obj);
  if (command == "dump") return Dump(obj, argc - arg, argv + arg);
  return Usage();
}
