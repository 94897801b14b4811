/*
 * Delivers list rows in runs. CAddressRowSource reads a database folder pass by pass, drops what
 * the filters refuse, appends the rest to the list data's page and makes each row from the entry
 * just appended; CAddressPageRowSource makes the same rows from a page already in memory. The
 * first ReadOn runs Begin, and each pass runs StartPass before its first read. Progress lives in
 * m_pass and m_passStarted between calls, and a failure is final for that source.
 */
#include "AddressRowSource.h"

#include "AddressListCtrl.h"
#include "AddressListData.h"
#include "AddressRules.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ReadingCollation.h"
#include "ULDAObj.h"

namespace {

constexpr int kRowContext = 1981;
constexpr int kCompanyContext = 1980;

std::string KeyOf(CULDAObj& obj) {
  std::string reading;
  obj.GetNameYomi(reading);
  return ReadingKey(reading);
}

}  // namespace

CAddressRowSource::CAddressRowSource(CAddressListData& data, int page, int category)
    : m_data(data), m_page(page), m_category(category) {}

CAddressRowSource::~CAddressRowSource() = default;

// Rows count from 1 here, while pages and KanaRow count from 0, hence row - 1. The page is emptied
// as soon as the source is made, not at the first read.
std::shared_ptr<CAddressRowSource> CAddressRowSource::ForRow(CAddressListData& data, int row, int category) {
  std::shared_ptr<CAddressRowSource> s(new CAddressRowSource(data, row - 1, category));
  s->m_folder = FUKURO_ADDRESSBOOK;
  const KanaRowBounds& bounds = KanaRow(row - 1);
  // Only row 他 has an empty lower bound, so this picks it out.
  if (!*bounds.lower) {
    // Row 他: the readings before Ａ, then those from Α up to the kanji.
    s->m_passes.push_back({"", kOtherRowPass0Upper, false});
    s->m_passes.push_back({kOtherRowPass1Lower, kOtherRowPass1Upper, true});
  } else {
    // Both bounds are cut to two bytes, the length of the keys they are compared with.
    s->m_passes.push_back({std::string(bounds.lower).substr(0, 2), std::string(bounds.upper).substr(0, 2), true});
  }
  data.ClearPage(FUKURO_ADDRESSBOOK, row);
  return s;
}

std::shared_ptr<CAddressRowSource> CAddressRowSource::ForCompany(CAddressListData& data, const std::string& name,
                                                                 const std::string& reading) {
  std::shared_ptr<CAddressRowSource> s(new CAddressRowSource(data, kCompanyPage, 0));
  s->m_folder = FUKURO_ADDRESS;
  s->m_companyName = name;
  s->m_companyReading = reading;
  data.ClearPage(FUKURO_ADDRESS, 0);
  data.Pages().selectedCompanyName = name;
  data.Pages().selectedCompanyReading = reading;
  data.Pages().loadedCategory = 0;
  // With no company chosen there is no pass, and the first ReadOn ends at once with an empty page.
  // Otherwise one pass walks the whole folder; its bounds are not looked at for the company page.
  if (!name.empty() || !reading.empty()) s->m_passes.push_back({"", "", false});
  return s;
}

// The failure stays set, so each later ReadOn returns false without touching the database.
void CAddressRowSource::Fail(int context, int32_t status) {
  m_failed = true;
  m_open.reset();
  if (m_sink) m_sink(785, context, status);
}

bool CAddressRowSource::Begin() {
  m_started = true;
  // Taken once, at the first read, so that all rows of one reading are filtered by the same mode.
  m_secretMode = m_data.SecretMode();
  const int context = m_page == kCompanyPage ? kCompanyContext : kRowContext;
  m_walker = m_data.Walker();
  if (!m_walker) {
    Fail(context, KITERR_MEMORY);
    return false;
  }
  return true;
}

bool CAddressRowSource::StartPass() {
  const int context = m_page == kCompanyPage ? kCompanyContext : kRowContext;
  const Pass& pass = m_passes[m_pass];
  const int32_t db = m_data.DatabaseId();
  int32_t start = 0;
  if (pass.bisect) {
    // The search opens and closes the folder itself.
    m_open.reset();
    const std::string key = pass.lower;
    // The test is true for records left of the pass's lower key, which sends the search further
    // right. Each probe counts as a record read.
    start = FindFirstPosition(*m_walker, db, m_folder, nullptr, [&] {
      ++m_recordsRead;
      // A position that holds no address record counts as right of the key.
      if (!CAddressListData::IsAddressRecordIn(*m_walker)) return false;
      return CompareReading(KeyOf(*m_walker).c_str(), key.c_str()) < 0;
    });
  }
  // Reached with no open folder at the first pass and after each search.
  if (!m_open) {
    m_open = std::make_unique<CFukuroScope>(*m_walker, db, m_folder);
    if (!m_open->IsOpen()) {
      const int32_t status = m_open->Status();
      Fail(context, status);
      return false;
    }
  }
  int32_t reached = 0;
  if (const int32_t status = m_walker->FukuroSeek(db, m_folder, start, 0, &reached); status != KIT_OK) {
    Fail(context, status);
    return false;
  }
  m_passStarted = true;
  return true;
}

// Returns false only on failure; rows delivered before it stay in both rows and the page. The end
// is tested before the failure, and Begin runs only if neither has happened.
bool CAddressRowSource::ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) {
  *end = m_ended;
  if (m_ended) return true;
  if (m_failed) return false;
  if (!m_started && !Begin()) return false;
  const int context = m_page == kCompanyPage ? kCompanyContext : kRowContext;
  const int32_t db = m_data.DatabaseId();
  AddressListPage& page = m_data.Page(m_page);
  // The limit counts records read, not rows made: a run whose records are all filtered out gives
  // no rows and is still not the end.
  for (size_t n = 0; n < records;) {
    if (m_pass >= m_passes.size()) {
      m_ended = true;
      break;
    }
    if (!m_passStarted && !StartPass()) return false;
    const Pass& pass = m_passes[m_pass];
    // Cleared before the read, so that an id of 0 afterwards means the end and not a value left
    // from the record before.
    m_walker->SetTipID(0);
    if (const int32_t status = m_walker->ReadTip(db, m_folder, 1); status != KIT_OK) {
      Fail(context, status);
      return false;
    }
    ++n;
    ++m_recordsRead;
    int32_t id = 0;
    m_walker->GetTipID(&id);
    if (id == 0) {
      // The folder's end ends every pass.
      m_ended = true;
      break;
    }
    if (!CAddressListData::IsAddressRecordIn(*m_walker)) continue;
    if (m_page == kCompanyPage) {
      if (!CAddressListData::PassesFiltersIn(*m_walker, m_secretMode, 0)) continue;
      std::string name, reading;
      m_walker->GetOfficeName(name);
      m_walker->GetOfficeNameYomi(reading);
      if (!IsCompanyMember(name, reading, m_companyName, m_companyReading)) continue;
    } else {
      const std::string key = KeyOf(*m_walker);
      if (CompareReading(key.c_str(), pass.upper.c_str()) >= 0) {
        // Past this pass: the next one seeks its own start, which may hold
        // this very record.
        ++m_pass;
        m_passStarted = false;
        continue;
      }
      // The search takes a position without an address record as right of the key, so it can start
      // too early; records still below the pass are skipped here.
      if (CompareReading(key.c_str(), pass.lower.c_str()) < 0) continue;
      if (!CAddressListData::PassesFiltersIn(*m_walker, m_secretMode, m_category)) continue;
    }
    // Appended before the texts are asked for, because m_texts finds the entry by its page and
    // index.
    page.Append(CAddressListData::EntryFromBufferOf(*m_walker, static_cast<uint32_t>(id)));
    const int index = page.count - 1;
    std::vector<std::string> texts =
        m_texts ? m_texts(m_page, index) : std::vector<std::string>{page.names.back(), "", page.names.back()};
    rows.push_back(std::make_unique<CAddressListRow>(std::move(texts), static_cast<int>(page.checks.back()), id,
                                                     page.faces.back()));
  }
  if (m_ended) {
    // Set only once the row was read to its end, since ApplyChange judges later changes by it. The
    // company page set it to 0 when its source was made.
    if (m_page != kCompanyPage) m_data.Pages().loadedCategory = m_category;
    m_open.reset();
  }
  *end = m_ended;
  return true;
}

CAddressPageRowSource::CAddressPageRowSource(CAddressListData& data, int page, CAddressRowSource::Texts texts)
    : m_data(data), m_page(page), m_texts(std::move(texts)) {}

// m_next carries the position from one run to the next. The count is read afresh in each call, and
// an empty page ends at the first one.
bool CAddressPageRowSource::ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) {
  const AddressListPage& page = m_data.Page(m_page);
  for (size_t n = 0; n < records && m_next < page.count; ++n, ++m_next) {
    const auto i = static_cast<size_t>(m_next);
    std::vector<std::string> texts =
        m_texts ? m_texts(m_page, m_next) : std::vector<std::string>{page.names[i], "", page.names[i]};
    rows.push_back(std::make_unique<CAddressListRow>(std::move(texts), static_cast<int>(page.checks[i]),
                                                     static_cast<int32_t>(page.ids[i]), page.faces[i]));
  }
  *end = m_next >= page.count;
  return true;
}
