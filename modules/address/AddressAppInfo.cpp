/*
 * Loads and stores the two name lists as whole fixed-size blocks: Read fetches the raw bytes, and
 * the block helpers turn them into vectors indexed by slot and back. The vectors live in the
 * object between a load and a save, and a save writes them as they stand, so a save without a load
 * before it would store empty names. EnsureDefaults looks at both lists without a batch and opens
 * one only when something has to be written.
 */
#include "AddressAppInfo.h"

#include "AddressAppInfoBlock.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "QuenbyApp.h"
#include "ULDAObj.h"

namespace {
constexpr const char* kCategoryBlock = "Category";
constexpr const char* kFreeBlock = "Free";
}  // namespace

CAddressAppInfo::CAddressAppInfo(CULDAObj* db, long dbId, CQuenbyApp* app)
    : m_categories(kCategoryEntries), m_freeNames(kFreeEntries), m_db(db), m_dbId(dbId), m_app(app) {}

// False has two meanings, told apart by *failed: the list is absent, or it could not be read.
// SeedMissing depends on the difference.
bool CAddressAppInfo::Read(const char* name, size_t bytes, std::string* block, bool* failed) {
  block->assign(bytes, '\0');
  // The size goes in as the buffer's length and comes back as the length to keep. The largest
  // request is 100 entries of 32 bytes, 3200, well within 16 bits.
  auto size = static_cast<unsigned short>(bytes);
  bool readFailed = false;
  const int found = m_app ? m_app->GetApplicationInfo(m_dbId, m_db, name, block->data(), &size, &readFailed) : 0;
  if (!m_app) readFailed = true;
  if (failed) *failed = readFailed;
  if (!found) {
    block->clear();
    return false;
  }
  block->resize(size);  // a short block reads as empty entries after its end
  return true;
}

int CAddressAppInfo::LoadCategories(bool* failed) {
  std::string block;
  Read(kCategoryBlock, kCategoryEntries * kAppInfoEntryBytes, &block, failed);
  return ParseAppInfoBlock(block, m_categories, kCategoryEntries);
}

void CAddressAppInfo::LoadFreeNames(bool* failed) {
  std::string block;
  Read(kFreeBlock, kFreeEntries * kAppInfoEntryBytes, &block, failed);
  ParseAppInfoBlock(block, m_freeNames, kFreeEntries);
}

int CAddressAppInfo::SaveCategories() {
  if (!m_app) return 0;
  const std::string block = BuildAppInfoBlock(m_categories);
  const int ok = m_app->SetApplicationInfo(m_dbId, m_db, kCategoryBlock, block.data(),
                                           static_cast<unsigned short>(block.size()));
  if (ok && m_db) m_db->BeginAdviseData();
  return ok;
}

int CAddressAppInfo::SaveFreeNames(int32_t* status) {
  if (!m_app) return 0;
  const std::string block = BuildAppInfoBlock(m_freeNames);
  const int ok = m_app->SetApplicationInfo(m_dbId, m_db, kFreeBlock, block.data(),
                                           static_cast<unsigned short>(block.size()), status);
  if (ok && m_db) m_db->BeginAdviseData();
  return ok;
}

bool CAddressAppInfo::SeedMissing(bool write, bool* seeded) {
  *seeded = false;
  std::string first;
  bool failed = false;
  // A list that could not be read is left alone, never taken for missing.
  const bool categoriesMissing = !Read(kCategoryBlock, kAppInfoEntryBytes, &first, &failed) && !failed;
  // Read sets failed afresh, so trouble with the category list does not stop the free names from
  // being judged on their own.
  LoadFreeNames(&failed);
  const bool freeMissing = !failed && m_freeNames[0].empty();
  if (!write) return categoriesMissing || freeMissing;
  if (categoriesMissing) {
    // Slot 0 stays unnamed because a card holds 0 for "no category".
    m_categories.assign(kCategoryEntries, std::string());
    m_categories[1] = "\x8E\x64\x8E\x96";  // 仕事
    m_categories[2] = "\x97\x46\x90\x6C";  // 友人
    m_categories[3] = "\x90\x65\x97\xDE";  // 親類
    const std::string block = BuildAppInfoBlock(m_categories);
    if (!m_app->SetApplicationInfo(m_dbId, m_db, kCategoryBlock, block.data(), static_cast<unsigned short>(block.size())))
      return false;
    *seeded = true;
  }
  if (freeMissing) {
    m_freeNames.assign(kFreeEntries, std::string());
    // i runs from 0 to 4 and the names from 1 to 5; the sixth entry stays empty.
    for (int i = 0; i < 5; ++i) {
      m_freeNames[static_cast<size_t>(i)] = "\xCC\xD8\xB0" + std::to_string(i + 1);  // ﾌﾘｰn
    }
    const std::string block = BuildAppInfoBlock(m_freeNames);
    if (!m_app->SetApplicationInfo(m_dbId, m_db, kFreeBlock, block.data(), static_cast<unsigned short>(block.size())))
      return false;
    *seeded = true;
  }
  return true;
}

int CAddressAppInfo::EnsureDefaults() {
  if (!m_app || !m_db) return 1;
  bool seeded = false;
  // Nearly every card finds both lists: that look takes no batch.
  if (!SeedMissing(false, &seeded)) return 1;
  // A list another window or program stores meanwhile stays: the lists are
  // looked for again inside the batch that writes the defaults.
  CFukuroScope batch(*m_db, static_cast<int32_t>(m_dbId), FUKURO_PREFERENCE, CFukuroScope::kLock);
  if (!batch.IsOpen()) return 1;
  // Both lists share one batch, so when the second write fails the first is given up with it.
  if (!SeedMissing(true, &seeded)) {
    batch.Abandon();
    return 1;
  }
  // seeded can still be false here: another writer may have filled the lists between the two
  // looks, and then there is nothing to announce.
  if (batch.Close() == KIT_OK && seeded) m_db->BeginAdviseData();
  return 1;
}
