/*
 * Fills the address list's kana and company pages from the database and keeps them in step with
 * later changes. A load walks a folder under a CFolderRead, one record at a time into the buffer
 * of m_db, tests it there and appends it to a page. The getters speak of the record read last, so
 * the tests and the copy into an entry must come before the next read. Kana loads and the jump by
 * reading rely on the folder being in reading order, while the company walks do not. Changes read
 * single records again by id, and a failure there is kept in m_changeReadFailed until the caller
 * takes it.
 */
#include "AddressListData.h"

#include "AddressRules.h"
#include "EngineStatus.h"
#include "FilterValue.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "ReadingCollation.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <utility>

namespace {

// A record whose kind cannot be got counts as no address, so the walks pass over it.
bool IsAddressRecord(CULDAObj& obj) {
  uint16_t kind = 0;
  return obj.GetTipFlag(&kind) && kind >= TIPFLAG_ADDRESS && kind <= TIPFLAG_ADDRESS_LAST;
}

std::string Reading(CULDAObj& obj) {
  std::string reading;
  obj.GetNameYomi(reading);
  return reading;
}

// Reads the next record into the buffer: its id (0 at the end), or a
// negative failure with *status set.
int32_t ReadNext(CULDAObj& obj, int32_t db, int32_t folder, int32_t* status) {
  // Clears the id of the record before, so that it cannot be taken for a new one when the read
  // finds no more.
  obj.SetTipID(0);
  *status = obj.ReadTip(db, folder, 1);
  if (*status != KIT_OK) return -1;
  int32_t id = 0;
  obj.GetTipID(&id);
  return id;
}

}  // namespace

CAddressListData::CAddressListData(CULDAObj* db, long dbId, COstra* host)
    : m_db(db), m_dbId(static_cast<int32_t>(dbId)), m_host(host) {}

CAddressListData::~CAddressListData() = default;

// A second record object, made at the first call and then reused. It is kept only once Init
// succeeds, so a failed call returns null and the next call tries again.
CULDAObj* CAddressListData::Walker() {
  if (!m_walker) {
    auto walker = std::make_unique<CULDAObj>();
    if (!walker->Init(nullptr)) return nullptr;
    m_walker = std::move(walker);
  }
  return m_walker.get();
}

// Without a host the mode is 0, which hides no secret records.
int CAddressListData::SecretMode() {
  return m_host ? m_host->GetSecretMode(m_dbId) : 0;
}

bool CAddressListData::IsAddressRecordIn(CULDAObj& obj) { return IsAddressRecord(obj); }

bool CAddressListData::PassesFiltersIn(CULDAObj& obj, int secretMode, int category) {
  if (secretMode == 1) {
    int secret = 0;
    if (obj.GetSecret(&secret) && secret == 1) return false;
  }
  if (category == 0) return true;
  // The zeros stand for a category that could not be got; they match nothing, since category 0 has
  // returned above.
  int c[3] = {0, 0, 0};
  obj.GetCategory1(&c[0]);
  obj.GetCategory2(&c[1]);
  obj.GetCategory3(&c[2]);
  return c[0] == category || c[1] == category || c[2] == category;
}

AddressEntry CAddressListData::EntryFromBufferOf(CULDAObj& o, uint32_t id) {
  AddressEntry e;
  e.id = id;
  int check = 0;
  o.GetCheck(&check);
  e.check = static_cast<unsigned>(check);
  o.GetName(e.name);
  o.GetNameYomi(e.reading);
  void* data = nullptr;
  uint16_t length = 0;
  // The bytes are copied out of the record, because the next read replaces what the buffer holds
  // while the entry lives on with its page.
  if (o.GetPortrait(&data, &length) && data && length > 0) {
    e.face = std::make_shared<const std::string>(static_cast<const char*>(data), length);
  }
  using Getter = bool (CULDAObj::*)(std::string&);
  struct Slot {
    int slot;
    Getter get;
    bool join;
  };
  // Maps column slots to getters; slot 20 has none and is not set here. The fields marked true are
  // passed through JoinLines before they become cell text.
  static constexpr Slot kSlots[] = {
      {0, &CULDAObj::GetOfficeName, false},           {1, &CULDAObj::GetOfficeNameYomi, false},
      {2, &CULDAObj::GetSection, false},              {3, &CULDAObj::GetPosition, false},
      {4, &CULDAObj::GetOfficeTel1, false},           {5, &CULDAObj::GetOfficeTel2, false},
      {6, &CULDAObj::GetOfficeCellular, false},       {7, &CULDAObj::GetOfficePager, false},
      {8, &CULDAObj::GetOfficeFax, false},            {9, &CULDAObj::GetOfficeZip, false},
      {10, &CULDAObj::GetOfficeAddress, true},        {11, &CULDAObj::GetOfficeRemark, true},
      {12, &CULDAObj::GetOfficeEmailAddress, false},  {13, &CULDAObj::GetPersonalTel, false},
      {14, &CULDAObj::GetPersonalFax, false},         {15, &CULDAObj::GetPersonalZip, false},
      {16, &CULDAObj::GetPersonalAddress, true},      {17, &CULDAObj::GetPersonalRemark, true},
      {18, &CULDAObj::GetPersonalCellular, false},    {19, &CULDAObj::GetPersonalEmailAddress, false},
      {21, &CULDAObj::GetPersonalPager, false},
  };
  for (const Slot& s : kSlots) {
    std::string value;
    // A failed getter gives an empty cell, whatever it may have left in value.
    if (!(o.*s.get)(value)) value.clear();
    e.columns[static_cast<size_t>(s.slot)] = ListCellText(s.join ? JoinLines(value) : value);
  }
  return e;
}

// For the address book, row is the page index counted from 0, unlike LoadRow and ClearPage, which
// count rows from 1. Any other folder goes to the company page, whatever row says.
void CAddressListData::AddRecord(long id, int row, long folder) {
  const int page = folder == FUKURO_ADDRESSBOOK ? row : kCompanyPage;
  if (page < 0 || page >= kAddressPageCount) return;
  m_pages.Page(page).Append(EntryFromBuffer(static_cast<uint32_t>(id)));
}

// Takes the row counted from 1, so row 1 clears page 0. A row out of range clears no page, but the
// loaded category is still reset.
void CAddressListData::ClearPage(long folder, int row) {
  if (folder == FUKURO_ADDRESSBOOK) {
    if (row >= 1 && row <= kKanaRowCount) m_pages.Page(row - 1).Clear();
    m_pages.loadedCategory = 0;
  } else {
    m_pages.Page(kCompanyPage).Clear();
  }
}

// Loads one kana row, counted from 1, and returns 0 or the status of the failed call. Each pass
// takes the keys from its lower bound up to, but not including, its upper one. With linear 0 the
// start is found by bisection; otherwise one walk from the folder's start serves all passes.
// Records appended before a failure stay on the page.
int CAddressListData::LoadRow(const char* lower, const char* upper, int category, int row, int linear) {
  m_recordsRead = 0;
  const int secretMode = SecretMode();
  ClearPage(FUKURO_ADDRESSBOOK, row);
  struct Pass {
    std::string lower, upper;
    bool bisect;
  };
  std::vector<Pass> passes;
  // No lower bound means the row of other readings, which lie in two separate ranges of the folder
  // and so need two passes. The first begins at the folder's start and needs no search.
  if (!lower || !*lower) {
    passes.push_back({"", kOtherRowPass0Upper, false});
    passes.push_back({kOtherRowPass1Lower, kOtherRowPass1Upper, linear == 0});
  } else {
    // Both bounds are cut to their first two bytes.
    passes.push_back({std::string(lower).substr(0, 2), std::string(upper ? upper : "").substr(0, 2),
                      linear == 0});
  }
  CFolderRead read(*m_db, m_dbId, FUKURO_ADDRESSBOOK);
  if (!read.IsOpen()) return read.OpenStatus();
  int32_t size = 0;
  if (m_db->GetFukuroSize(m_dbId, FUKURO_ADDRESSBOOK, &size) != KIT_OK || size == 0) return 0;

  bool pending = false;  // the record that ended the previous pass is still in the buffer
  int32_t pendingId = 0;
  for (size_t p = 0; p < passes.size(); ++p) {
    const Pass& pass = passes[p];
    // When linear, a later pass goes on where the one before stopped; otherwise each pass seeks
    // its own start.
    if (linear == 0 || p == 0) {
      int32_t start = 0;
      if (pass.bisect) {
        const std::string key = pass.lower;
        start = FindFirstPosition(read, size, [&] {
          ++m_recordsRead;
          // A position that holds no address record counts as right of the
          // key, so the search never reads the same position again.
          if (!IsAddressRecord(*m_db)) return false;
          // True means the position lies before the key. The strict comparison makes the search
          // settle on the first of several records with an equal key.
          return CompareReading(ReadingKey(Reading(*m_db)).c_str(), key.c_str()) < 0;
        });
      }
      if (const int32_t st = read.Seek(start); st != KIT_OK) return st;
      // The search has read other records into the buffer, so the held record is no longer there
      // to be examined.
      pending = false;
    }
    for (;;) {
      int32_t id = 0;
      if (pending) {
        id = pendingId;  // examined here, so a row-他 reading right there is not lost
        pending = false;
      } else {
        int32_t status = KIT_OK;
        id = ReadNext(*m_db, m_dbId, FUKURO_ADDRESSBOOK, &status);
        if (id < 0) return status;
        ++m_recordsRead;
      }
      if (id == 0) {
        // The folder is in reading order: if it ends before a pass meets its upper bound, no
        // record is left for a later range.
        return 0;  // the end of the folder ends every pass
      }
      if (!IsAddressRecord(*m_db)) continue;
      const std::string key = ReadingKey(Reading(*m_db));
      // This record is past the range but may open the next one, so it is held rather than read
      // again; a sequential walk would otherwise lose it.
      if (CompareReading(key.c_str(), pass.upper.c_str()) >= 0) {
        pending = true;
        pendingId = id;
        break;
      }
      // A linear walk starts at the first record and must pass over those before the range.
      if (CompareReading(key.c_str(), pass.lower.c_str()) < 0) continue;
      if (PassesFilters(secretMode, category)) AddRecord(id, row - 1, FUKURO_ADDRESSBOOK);
    }
  }
  return 0;
}

// Walks the whole folder, since a company's members may stand anywhere in it. The selection is
// stored and the old page cleared before anything can fail, so a blank company or a folder that
// does not open leaves an empty page, not the former company's records.
int CAddressListData::LoadCompany(long folder, const std::string& reading, const std::string& name,
                                  int category, int check) {
  m_recordsRead = 0;
  const int secretMode = SecretMode();
  m_pages.loadedCategory = category;
  m_pages.selectedCompanyName = name;
  m_pages.selectedCompanyReading = reading;
  ClearPage(FUKURO_ADDRESS, 0);
  if (name.empty() && reading.empty()) return 0;
  CFolderRead read(*m_db, m_dbId, static_cast<int32_t>(folder));
  if (!read.IsOpen()) return read.OpenStatus();
  for (;;) {
    int32_t status = KIT_OK;
    const int32_t id = ReadNext(*m_db, m_dbId, static_cast<int32_t>(folder), &status);
    if (id < 0) return status;
    if (id == 0) return 0;
    ++m_recordsRead;
    if (!IsAddressRecord(*m_db) || !PassesFilters(secretMode, category)) continue;
    // A check of 2 takes records with and without the mark; 0 or 1 takes only those whose mark
    // equals it.
    if (check != 2) {
      int flag = 0;
      m_db->GetCheck(&flag);
      if (flag != check) continue;
    }
    // Only this folder is narrowed to the company's members. From any other folder, each record
    // that passes the filters is taken.
    if (folder == FUKURO_ADDRESS) {
      std::string n, r;
      m_db->GetOfficeName(n);
      m_db->GetOfficeNameYomi(r);
      if (!IsCompanyMember(n, r, name, reading)) continue;
    }
    // The constant, not folder, is passed so that records of whatever folder land on the company
    // page.
    AddRecord(id, 0, FUKURO_ADDRESS);
  }
}

// Chooses the company to show first. Names are sorted into three classes by their reading, and the
// first name of the lowest class found wins. With no usable name both results are empty; when the
// folder cannot be opened, the arguments and the selection stay as they were.
void CAddressListData::FindFirstCompany(std::string& name, std::string& reading) {
  const int secretMode = SecretMode();
  CFolderRead read(*m_db, m_dbId, FUKURO_ADDRESS);
  if (!read.IsOpen()) return;
  using Pair = std::pair<std::string, std::string>;
  std::vector<Pair> lists[3];
  Pair previous;
  bool havePrevious = false;
  const auto listed = [&](const Pair& p) {
    for (const auto& list : lists) {
      for (const Pair& q : list) {
        // A kept pair with an empty reading covers its name with any reading: after (A, none), (A,
        // x) is a repeat. After (A, x), (A, none) is still new.
        if (q.first == p.first && (q.second == p.second || q.second.empty())) return true;
      }
    }
    return false;
  };
  for (;;) {
    int32_t status = KIT_OK;
    const int32_t id = ReadNext(*m_db, m_dbId, FUKURO_ADDRESS, &status);
    if (id <= 0) break;
    if (!IsAddressRecord(*m_db)) continue;
    Pair p;
    m_db->GetOfficeName(p.first);
    m_db->GetOfficeNameYomi(p.second);
    if (IsBlankCompanyName(p.first)) continue;
    if (secretMode == 1) {
      int secret = 0;
      if (m_db->GetSecret(&secret) && secret == 1) continue;
    }
    // Spares a run of equal neighbours the search through the lists, including pairs that were
    // never listed because their class is negative.
    const bool same = havePrevious && p == previous;
    previous = p;
    havePrevious = true;
    if (same || listed(p)) continue;
    const int cls = ClassifyReading(p.second);
    if (cls < 0) continue;
    lists[cls].push_back(p);
    // Nothing can come before the first name of class 0, so the rest of the folder need not be
    // read. Classes 1 and 2 must wait for the end, as a lower class may still turn up.
    if (cls == 0) break;
  }
  read.End();
  Pair result;
  for (const auto& list : lists) {
    if (!list.empty()) {
      result = list.front();
      break;
    }
  }
  m_pages.selectedCompanyName = name = result.first;
  m_pages.selectedCompanyReading = reading = result.second;
}

// Gives the position within ids, or -1 both when no record matches and when the match is not among
// ids.
int CAddressListData::FindByReading(const char* kana, const std::vector<uint32_t>& ids, int category) {
  const int32_t id = FindIdByReading(kana, category);
  if (id == 0) return -1;
  const auto it = std::find(ids.begin(), ids.end(), static_cast<uint32_t>(id));
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Returns the id of the first shown record at or after kana within its row, or 0. Bisection on two
// bytes brings the read near, then the filter search applies the full reading.
int32_t CAddressListData::FindIdByReading(const char* kana, int category) {
  if (!kana || !*kana) return 0;
  CFolderRead read(*m_db, m_dbId, FUKURO_ADDRESSBOOK);
  // A folder that cannot be read finds nothing: answering 0 would look like
  // the first item of the row.
  if (!read.IsOpen()) return 0;
  int32_t size = 0;
  if (m_db->GetFukuroSize(m_dbId, FUKURO_ADDRESSBOOK, &size) != KIT_OK || size == 0) return 0;
  // Only the first two bytes are used, so that the start falls no later than the first match for a
  // longer kana.
  const std::string key = std::string(kana).substr(0, 2);
  const int32_t start = FindFirstPosition(read, size, [&] {
    if (!IsAddressRecord(*m_db)) return false;
    return CompareReading(ReadingKey(Reading(*m_db)).c_str(), key.c_str()) < 0;
  });
  if (read.Seek(start) != KIT_OK) return 0;
  m_db->SetTipID(0);
  // The jump lands among the records the list shows: a secret record that
  // secret mode 1 hides is on no page, and stopping on it would send the
  // cursor to the row's first item.
  const int secretMode = SecretMode();
  // The jump looks in its kana's own row: the folder is in reading order, so
  // the first record past the row's upper bound ends it. Without that bound a
  // category with nothing more in the row sent the walk over every record of
  // every later row, to come back with one the row does not show.
  const KanaRowBounds& row = KanaRow(RowOfKey(ReadingKey(kana)));
  const std::string filter = "((NAME ACSYString((>=" + QuoteFilterValue(kana) + "))))";
  for (;;) {
    // Each round searches from where the last read ended, so a record passed over below is not
    // found again.
    if (m_db->TipSearch(m_dbId, FUKURO_ADDRESSBOOK, filter.c_str(), 1) != KIT_OK) return 0;
    int32_t status = KIT_OK;
    const int32_t id = ReadNext(*m_db, m_dbId, FUKURO_ADDRESSBOOK, &status);
    if (id <= 0) return 0;
    if (!IsAddressRecord(*m_db)) continue;
    // Tested before the filters, so that a hidden record past the row also ends the walk. A row
    // with no upper bound runs to the end of the folder.
    if (*row.upper && CompareReading(ReadingKey(Reading(*m_db)).c_str(), row.upper) >= 0) return 0;
    if (!PassesFilters(secretMode, category)) continue;
    return id;
  }
}

// Reads the record again and gathers what decides its pages. This replaces the contents of the
// m_db buffer. On a failure the keys stay empty and the row is kOtherRow, so the row alone does
// not tell a failed read from a real member of that row.
void CAddressListData::ReadRecordKeys(long id, RecordKeys* keys) {
  *keys = RecordKeys{};
  if (const int32_t status = m_db->GetTip(m_dbId, FUKURO_ADDRESSBOOK, static_cast<int32_t>(id)); status != KIT_OK) {
    // A record gone belongs on no page; one that cannot be read is not taken for it.
    if (status != ENGERR_NOTIP) m_changeReadFailed = true;
    keys->row = kOtherRow;
    return;
  }
  m_db->GetNameYomi(keys->reading);
  m_db->GetCategory1(&keys->category[0]);
  m_db->GetCategory2(&keys->category[1]);
  m_db->GetCategory3(&keys->category[2]);
  m_db->GetOfficeName(keys->companyName);
  m_db->GetOfficeNameYomi(keys->companyReading);
  keys->row = RowOfKey(ReadingKey(keys->reading));
}

// Taking the flag clears it, so several failures since the last call are answered by one true.
bool CAddressListData::TakeChangeReadFailure() { return std::exchange(m_changeReadFailed, false); }

int CAddressListData::RowOfRecord(long id) {
  RecordKeys keys;
  ReadRecordKeys(id, &keys);
  return keys.row;
}

// Only mode 1 reads the record for its keys; the other modes hand on a null pointer and need no
// read. The pages work out the positions.
int CAddressListData::ApplyChange(int mode, long id, int* row, int* pos, int* companyPos, int* newRow) {
  RecordKeys keys;
  if (mode == 1) ReadRecordKeys(id, &keys);
  return m_pages.ApplyChange(mode, static_cast<uint32_t>(id), mode == 1 ? &keys : nullptr, row, pos,
                             companyPos, newRow);
}

void CAddressListData::RemoveRecords(int row, const std::vector<uint32_t>& ids) {
  // Marked by one set and taken in one pass per page: a selection of a
  // whole row costs the row once, not once per selected record.
  const rowremoval::IdSet gone = rowremoval::SetOf(ids);
  // A record can be on its kana page and on the company page at once, so both are treated. Here
  // row is a page index from 0, and one out of range leaves just the company page.
  for (const int page : {row, kCompanyPage}) {
    if (page < 0 || page >= kAddressPageCount) continue;
    m_pages.Page(page).RemoveIds(gone);
  }
}

// Needs no row, unlike RemoveRecords: the whole set goes to the pages together.
void CAddressListData::RemoveDeleted(const std::vector<uint32_t>& ids) {
  m_pages.RemoveDeleted(rowremoval::SetOf(ids));
}

void CAddressListData::UpdateRecords(int row, const std::vector<uint32_t>& ids) {
  const rowremoval::IdSet changed = rowremoval::SetOf(ids);
  for (const int page : {row, kCompanyPage}) {
    if (page < 0 || page >= kAddressPageCount) continue;
    AddressListPage& p = m_pages.Page(page);
    // The loop adds and removes no entries, so the positions found beforehand stay good
    // throughout.
    for (const int i : p.PositionsOf(changed)) {
      const uint32_t id = p.ids[static_cast<size_t>(i)];
      if (const int32_t status = m_db->GetTip(m_dbId, FUKURO_ADDRESSBOOK, static_cast<int32_t>(id)); status != KIT_OK) {
        // A record that is gone keeps its old entry here and raises no flag; taking it off the
        // page is left to the removal methods.
        if (status != ENGERR_NOTIP) m_changeReadFailed = true;
        continue;
      }
      // The new entry goes to the old position, so a changed reading does not move the record to
      // another place or row here.
      p.Update(i, EntryFromBuffer(id));
    }
  }
}
