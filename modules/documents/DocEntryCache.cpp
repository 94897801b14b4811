/*
 * Holds the texts, picture mark and thumbnails of each record id and passes the making of
 * thumbnails to CThumbnailMaker. Image() has the header tested once, asks the maker on the first
 * call for a size, and gives a null image until Arrived() stores the answer and calls m_ready. The
 * tried flag stops a second ask, and the ready flag tells HasImage() that the answer is in.
 */
#include "DocEntryCache.h"

#include "Opelix.h"
#include "ThumbnailMaker.h"

bool COpelixThumbnailer::LooksLikePicture(const std::string& path) {
  QSize size;
  return COpelix::ReadFirstSize(path.c_str(), size);
}

QImage COpelixThumbnailer::Thumbnail(const std::string& path, int size) {
  COpelix opelix;
  const QImage* image = opelix.LoadThumbNail(path.c_str(), QRect(0, 0, size, size), COpelix::kFitKeepAspect);
  // Returned by value, so the result does not depend on opelix, which ends with this call.
  return image ? *image : QImage();
}

CDocEntryCache::CDocEntryCache(std::shared_ptr<IDocThumbnailer> thumbnailer)
    : m_thumbnailer(std::move(thumbnailer)), m_maker(std::make_unique<CThumbnailMaker>()) {}

CDocEntryCache::~CDocEntryCache() = default;

int DocSizeSlot(int size) {
  switch (size) {
    case 32: return 0;
    case 64: return 1;
    case 96: return 2;
    default: return -1;
  }
}

CDocEntry& CDocEntryCache::Put(int32_t id, const std::vector<std::string>& texts, const std::string& picturePath) {
  auto found = m_entries.find(id);
  if (found == m_entries.end()) {
    CDocEntry entry;
    entry.texts = texts;
    entry.picturePath = picturePath;
    return m_entries.emplace(id, std::move(entry)).first->second;
  }
  CDocEntry& entry = found->second;
  entry.texts = texts;
  if (entry.picturePath != picturePath) {
    // Another path makes the old header test, flags and images wrong, so the entry starts afresh.
    // With the same path the thumbnails stay and the texts alone change.
    entry = CDocEntry();
    entry.texts = texts;
    entry.picturePath = picturePath;
  }
  return entry;
}

CDocEntry* CDocEntryCache::Find(int32_t id) {
  auto found = m_entries.find(id);
  return found == m_entries.end() ? nullptr : &found->second;
}

void CDocEntryCache::Remove(int32_t id) { m_entries.erase(id); }

bool CDocEntryCache::IsPicture(int32_t id) {
  CDocEntry* entry = Find(id);
  if (!entry) return false;
  if (!entry->tested) {
    // Set even when the path is empty, so an entry has its header read at most once.
    entry->tested = true;
    entry->picture = !entry->picturePath.empty() && m_thumbnailer->LooksLikePicture(entry->picturePath);
  }
  return entry->picture;
}

bool CDocEntryCache::HasImage(int32_t id, int size) const {
  const int slot = DocSizeSlot(size);
  auto found = m_entries.find(id);
  // A tested entry that is no picture counts as answered at each of the three sizes, since no
  // thumbnail will come. An untested one does not.
  return slot >= 0 && found != m_entries.end() && (found->second.ready[slot] || (found->second.tested && !found->second.picture));
}

const QImage& CDocEntryCache::Image(int32_t id, int size) {
  const int slot = DocSizeSlot(size);
  CDocEntry* entry = Find(id);
  if (slot < 0 || !entry || !IsPicture(id)) return m_none;
  if (!entry->tried[slot]) {
    // Marked before the ask, so repaints that come while the thumbnail is being made do not ask
    // again.
    entry->tried[slot] = true;
    ++m_made;
    const std::string path = entry->picturePath;
    const std::string key = std::to_string(id) + "@" + std::to_string(size) + "|" + path;
    // The work holds its own share of the thumbnailer, never the cache.
    m_maker->Ask(
        key, [thumbnailer = m_thumbnailer, path, size] { return thumbnailer->Thumbnail(path, size); },
        [this, id, slot, path](const QImage& image) { Arrived(id, slot, path, image); });
  }
  return entry->picture ? entry->images[slot] : m_none;
}

void CDocEntryCache::Arrived(int32_t id, int slot, const std::string& path, const QImage& image) {
  CDocEntry* entry = Find(id);
  // Renamed or gone since it was asked: its entry has asks of its own.
  if (!entry || entry->picturePath != path) return;
  // Set again for an entry removed and put back with the same path after the ask: its flags began
  // as false, and this answer still fits it.
  entry->tried[static_cast<size_t>(slot)] = true;
  entry->ready[static_cast<size_t>(slot)] = true;
  entry->images[static_cast<size_t>(slot)] = image;
  // One failed size clears the mark for the whole entry, so Image() gives a null image at the
  // other sizes too.
  if (image.isNull()) entry->picture = false;
  if (m_ready) m_ready(id);
}
