/*
 * Gathers change items for one engine instance and fans them out to the instances whose
 * registrations match. CPendingNotices takes items through Add, can undo back to a mark with
 * Rollback, and gives them up in Take. Deliver then tests the items against the registrations
 * copied in by Register, queues a list per instance and kind, and posts its address to the owner.
 * The queue owns that list until Free pops it; RemoveInstance moves what is left to a process-wide
 * store.
 */
#include "Notices.h"

#include "WindowMessages.h"

namespace {

bool Matches(const CChkItem& registration, const CChkItem& item) {
  if (registration.m_dbId != item.m_dbId) return false;
  // Folder 0 names one record wherever it lives (a link, a board reference):
  // a folder changed as a whole may hold it.
  if (registration.m_folderId == 0 && registration.m_tipId != 0)
    return item.m_tipId == registration.m_tipId || item.m_tipId == 0;
  // Record id 0 on either side widens the match to the whole folder: registration (5, 0) takes
  // item (5, 9), and registration (5, 9) takes item (5, 0) but not (5, 8).
  return registration.m_folderId == item.m_folderId &&
         (registration.m_tipId == 0 || item.m_tipId == 0 || registration.m_tipId == item.m_tipId);
}

// Lists that outlived their instance: kept so that a message still queued
// never points at freed memory.
std::mutex g_orphanMutex;
// Allocated once and never deleted, so static destruction at exit does not free the lists.
// Elements are void with their own deleter because CDelivered is private to CNoticeBoard and
// cannot be named here.
std::vector<std::unique_ptr<void, void (*)(void*)>>& Orphans() {
  static auto* orphans = new std::vector<std::unique_ptr<void, void (*)(void*)>>();
  return *orphans;
}

}  // namespace

void CPendingNotices::Add(int32_t kind, const CChkItem& item) {
  size_t& count = m_perFolder[{item.m_dbId, item.m_folderId}];
  if (count >= kFolderLimit) return;  // collapsed already
  // With a limit of 256, items 1 to 255 are stored singly; the 256th replaces them with one folder
  // item. The count then stays at 256, which makes the check above drop later ones.
  if (++count < kFolderLimit) {
    m_items.push_back({kind, item});
    return;
  }
  std::erase_if(m_items, [&](const CNoticeItem& n) {
    return n.item.m_dbId == item.m_dbId && n.item.m_folderId == item.m_folderId;
  });
  m_items.push_back({ADVISE_CHANGED, CChkItem(item.m_dbId, item.m_folderId, 0)});
  ++m_collapses;
}

void CPendingNotices::Rollback(CMark mark) {
  m_preferences = mark.preferences;
  // A collapse erases items from the middle, so the mark's size no longer tells old from new.
  if (mark.collapses != m_collapses || mark.size > m_items.size()) return;
  for (size_t i = mark.size; i < m_items.size(); ++i) --m_perFolder[{m_items[i].item.m_dbId, m_items[i].item.m_folderId}];
  m_items.resize(mark.size);
}

std::vector<CNoticeItem> CPendingNotices::Take() {
  std::vector<CNoticeItem> items;
  items.swap(m_items);
  // Resetting the counts lets a collapsed folder gather single items again. m_collapses runs on,
  // since marks compare against it.
  m_perFolder.clear();
  return items;
}

void CNoticeBoard::AddInstance(InstanceId id) {
  std::lock_guard lock(m_mutex);
  m_instances[id];
}

void CNoticeBoard::RemoveInstance(InstanceId id) {
  std::lock_guard lock(m_mutex);
  auto it = m_instances.find(id);
  if (it == m_instances.end()) return;
  {
    // Ownership must move before the erase below, which destroys whatever the queues still own.
    std::lock_guard orphanLock(g_orphanMutex);
    for (auto& [kind, queue] : it->second.delivered)
      for (auto& list : queue)
        Orphans().emplace_back(list.release(), [](void* p) { delete static_cast<CDelivered*>(p); });
  }
  m_instances.erase(it);
}

void CNoticeBoard::SetOwner(InstanceId id, QObject* owner) {
  std::lock_guard lock(m_mutex);
  m_instances[id].owner = owner;
}

void CNoticeBoard::Register(InstanceId id, const CTipIDList* list) {
  std::lock_guard lock(m_mutex);
  std::vector<CChkItem> items;
  for (const CChkItem* item : *list)
    if (item) items.push_back(*item);
  // The items are copied and the list's address serves only as key: registering the same list
  // again replaces its items, and later edits to it have no effect until then.
  m_instances[id].registrations[list] = std::move(items);
}

void CNoticeBoard::Unregister(InstanceId id, const CTipIDList* list) {
  std::lock_guard lock(m_mutex);
  auto it = m_instances.find(id);
  if (it != m_instances.end()) it->second.registrations.erase(list);
}

void CNoticeBoard::SetCategory(InstanceId id, bool on) {
  std::lock_guard lock(m_mutex);
  m_instances[id].category = on;
}

void CNoticeBoard::SetFree(InstanceId id, bool on) {
  std::lock_guard lock(m_mutex);
  m_instances[id].free = on;
}

void CNoticeBoard::Deliver(const std::vector<CNoticeItem>& items, bool category, bool free) {
  static const UINT dataMessage = RegisterWindowMessage("ULDA_ON_ADVISE_DATA");
  static const UINT categoryMessage = RegisterWindowMessage("ULDA_ON_ADVISE_CATEGORY");
  static const UINT freeMessage = RegisterWindowMessage("ULDA_ON_ADVISE_FREE");
  std::lock_guard lock(m_mutex);
  for (auto& [id, instance] : m_instances) {
    if (!instance.owner) continue;
    for (int32_t kind : {ADVISE_CHANGED, ADVISE_ADDED, ADVISE_REMOVED}) {
      std::vector<CChkItem> matching;
      for (const CNoticeItem& n : items) {
        if (n.kind != kind) continue;
        bool hit = false;
        for (const auto& [list, registered] : instance.registrations)
          for (const CChkItem& r : registered) hit = hit || Matches(r, n.item);
        // An item goes in once, however many registrations it hits.
        if (hit) matching.push_back(n.item);
      }
      if (matching.empty()) continue;
      auto delivered = std::make_unique<CDelivered>();
      delivered->items = std::move(matching);
      // Addresses are taken only after the items reached their final vector, which is not resized
      // afterwards.
      for (CChkItem& item : delivered->items) delivered->list.Add(&item);
      CTipIDList* list = &delivered->list;
      instance.delivered[kind].push_back(std::move(delivered));
      PostMessage(instance.owner, dataMessage, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list));
    }
    if (category && instance.category) PostMessage(instance.owner, categoryMessage, 0, 0);
    if (free && instance.free) PostMessage(instance.owner, freeMessage, 0, 0);
  }
}

void CNoticeBoard::Free(InstanceId id, int32_t kind) {
  std::lock_guard lock(m_mutex);
  auto it = m_instances.find(id);
  if (it == m_instances.end()) return;
  auto queue = it->second.delivered.find(kind);
  if (queue == it->second.delivered.end() || queue->second.empty()) return;
  // Deliver appends and posts under the same lock, so the front is the earliest posted. Each call
  // frees one list: two deliveries of a kind need two calls.
  queue->second.pop_front();
}

void CNoticeBoard::NotifyAllOwners(const char* message) {
  const UINT id = RegisterWindowMessage(message);
  std::lock_guard lock(m_mutex);
  for (auto& [instanceId, instance] : m_instances)
    if (instance.owner) PostMessage(instance.owner, id, 0, 0);
}
