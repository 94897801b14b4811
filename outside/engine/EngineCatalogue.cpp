// The catalogue: database ids, names, colours, the default database and
// locations (methods 54-62).
#include "EngineImpl.h"

#include "CodePage.h"
#include "EngineLog.h"

int32_t CULDAEngine::GetAllDBID(std::vector<int32_t>* ids) {
  if (!ids) return ENGERR_BADARG;
  ids->clear();
  if (const int32_t s = d->StoreStatus(); s != ENG_OK) return s;
  std::lock_guard lock(d->store->Mutex());
  CCatalogue& catalogue = d->store->Catalogue();
  // An empty optional means the catalogue could not be read; an empty list is a good answer and
  // returns ENG_OK.
  auto all = catalogue.Ids();
  if (!all) return catalogue.FailureStatus();
  *ids = std::move(*all);
  return ENG_OK;
}

bool CULDAEngine::GetAllDBID(int32_t* ids, int32_t* count) {
  std::vector<int32_t> all;
  if (!count || GetAllDBID(&all) != ENG_OK) return false;
  // A null ids asks for the number of databases alone, so a caller can size its array before the
  // second call.
  if (!ids) {
    *count = static_cast<int32_t>(all.size());
    return true;
  }
  // *count is the room the caller made (it allocated *count + 1 entries).
  const size_t n = std::min(all.size(), static_cast<size_t>(std::max(*count, 0)));
  std::copy_n(all.begin(), n, ids);
  // The list ends with a 0 in the extra entry. With room for 2 and 5 databases, two ids are
  // copied, ids[2] becomes 0 and *count stays 2; the cut is not reported.
  ids[n] = 0;
  *count = static_cast<int32_t>(n);
  return true;
}

bool CULDAEngine::SetDBName(int32_t db, const char* name) {
  if (!name || !*name || d->StoreStatus() != ENG_OK) return false;
  {
    // The store's mutex covers the catalogue write alone and is released before the database's own
    // file is opened and the owners are told.
    std::lock_guard lock(d->store->Mutex());
    if (!d->store->Catalogue().SetName(db, name)) return false;
  }
  // The file keeps its name too, for a catalogue rebuilt from the files; the
  // catalogue's name is the one in use, so a failure here is only logged.
  int32_t status = ENG_OK;
  if (auto call = d->Db(db, &status); !call || !call->WriteAtomically([&] { return call->SetMeta("name", name); }))
    qCWarning(lcEngine) << "database" << db << "keeps its old name inside its file; status" << status;
  d->store->Notices().NotifyAllOwners("ULDA_ON_ADVISE_DBNAME");
  return true;
}

bool CULDAEngine::GetDBName(int32_t db, std::string& out) {
  out.clear();
  if (d->StoreStatus() != ENG_OK) return false;
  std::lock_guard lock(d->store->Mutex());
  const auto entry = d->store->Catalogue().Entry(db);
  if (!entry) return false;
  out = entry->name;
  return true;
}

bool CULDAEngine::SetDefaultDBID(int32_t db) {
  if (d->StoreStatus() != ENG_OK) return false;
  std::lock_guard lock(d->store->Mutex());
  // The entry is looked up first, so an id the catalogue does not know never becomes the default.
  return d->store->Catalogue().Entry(db) && d->store->Catalogue().SetDefaultId(db);
}

bool CULDAEngine::GetDefaultDBID(int32_t* db) {
  if (!db || d->StoreStatus() != ENG_OK) return false;
  std::lock_guard lock(d->store->Mutex());
  const auto id = d->store->Catalogue().DefaultId();
  // The default kept may name a database that has no entry; the answer is then false and *db is
  // left as it was.
  if (!id || !d->store->Catalogue().Entry(*id)) return false;
  *db = *id;
  return true;
}

bool CULDAEngine::SetDBColor(int32_t db, int32_t colour) {
  if (d->StoreStatus() != ENG_OK) return false;
  {
    std::lock_guard lock(d->store->Mutex());
    if (!d->store->Catalogue().SetColour(db, colour)) return false;
  }
  d->store->Notices().NotifyAllOwners("ULDA_ON_ADVISE_DBCOLOR");
  return true;
}

// Answers 1 or 0, not an ENG_ status; *colour is written only with 1.
int32_t CULDAEngine::GetDBColor(int32_t db, int32_t* colour) {
  if (!colour || d->StoreStatus() != ENG_OK) return 0;
  std::lock_guard lock(d->store->Mutex());
  const auto entry = d->store->Catalogue().Entry(db);
  if (!entry) return 0;
  *colour = entry->colour;
  return 1;
}

bool CULDAEngine::GetDBLocation(int32_t db, int32_t kind, std::string& out) {
  out.clear();
  if (!d->store || (kind != 1 && kind != 2)) return false;
  std::lock_guard lock(d->store->Mutex());
  if (!d->store->Catalogue().Entry(db)) return false;
  // Paths inside the suite are Shift-JIS text.
  out = Utf8ToCp932(kind == 1 ? d->store->DatabasePath(db) : d->store->DocumentFolder(db));
  return true;
}

bool CULDAEngine::SetDBID(const char* text, int32_t* id) {
  // The text names a database: its id in decimal digits, or its name.
  if (!text || !id || d->StoreStatus() != ENG_OK) return false;
  std::lock_guard lock(d->store->Mutex());
  CCatalogue& catalogue = d->store->Catalogue();
  // The number must print back as the same text: "7" can be an id, while "007" would print as "7"
  // and so is looked up as a name. Digits that match no id are tried as a name too.
  if (const auto number = ParseDecimal(text); number && std::to_string(*number) == text && catalogue.Entry(*number)) {
    *id = *number;
    return true;
  }
  // A failed read of the ids counts as an empty list, so it ends in false like an unknown name. If
  // two databases share a name, the first in the order of Ids is taken.
  for (int32_t candidate : catalogue.Ids().value_or(std::vector<int32_t>())) {
    if (const auto entry = catalogue.Entry(candidate); entry && entry->name == text) {
      *id = candidate;
      return true;
    }
  }
  return false;
}
