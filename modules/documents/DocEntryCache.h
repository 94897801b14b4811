#pragma once
// What the document list keeps per record id once it has been given the
// record, shown or filtered out: its texts, whether it is a picture, and
// each thumbnail size made for it. A mode or filter change reads the cache,
// so no image is ever made twice; an image is made only when the list asks
// for the size on show, for an item coming into view.
//
// The picture test reads a file's header (its format and size) and never
// decodes the picture; a file that passes it but whose thumbnail then fails
// loses its picture mark.
//
// Thumbnails are made off the window's thread (CThumbnailMaker): the first
// ask of a size starts one and answers a null image, so the list draws the
// file's icon; when the thumbnail is ready the entry holds it and the
// cache tells the list (SetReady) to paint the item again.
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CThumbnailMaker;

// Makes thumbnails; the list's is COpelix's, tests give a fake. Thumbnail
// runs on the picture thread.
class IDocThumbnailer {
 public:
  virtual ~IDocThumbnailer() = default;
  // True when path (local) has a picture header a thumbnail can be made from.
  virtual bool LooksLikePicture(const std::string& path) = 0;
  // A thumbnail of path fitted into size x size; a null image on failure.
  virtual QImage Thumbnail(const std::string& path, int size) = 0;
};

// Thumbnails through the image library stand-in.
class COpelixThumbnailer : public IDocThumbnailer {
 public:
  bool LooksLikePicture(const std::string& path) override;
  QImage Thumbnail(const std::string& path, int size) override;
};

// Index of a thumbnail size (32, 64, 96) in an entry; -1 for another size.
int DocSizeSlot(int size);

struct CDocEntry {
  std::vector<std::string> texts;
  std::string picturePath;  // empty: no picture can be made
  bool picture = false;     // passed the header test and no thumbnail failed
  bool tested = false;      // the header test ran (it runs when first needed)
  std::array<QImage, 3> images;
  std::array<bool, 3> tried{false, false, false};  // asked of the picture thread
  std::array<bool, 3> ready{false, false, false};  // its answer came back
};

class CDocEntryCache {
 public:
  // The thumbnailer is shared with the picture thread, which may still be
  // making a thumbnail when the cache goes.
  explicit CDocEntryCache(std::shared_ptr<IDocThumbnailer> thumbnailer);
  ~CDocEntryCache();
  CDocEntryCache(const CDocEntryCache&) = delete;
  CDocEntryCache& operator=(const CDocEntryCache&) = delete;

  // Makes or refreshes the entry of id: texts and picture path replace the
  // old ones; images are dropped when the picture path changed.
  CDocEntry& Put(int32_t id, const std::vector<std::string>& texts, const std::string& picturePath);
  CDocEntry* Find(int32_t id);
  // Whether id's document is a picture: its header is read on the first
  // ask (the report list never needs it).
  bool IsPicture(int32_t id);
  void Remove(int32_t id);
  void Clear() { m_entries.clear(); }
  const std::map<int32_t, CDocEntry>& Entries() const { return m_entries; }

  // The thumbnail of id at size, asked for on the first call and kept once
  // made (a null image for no picture, while it is being made, or after a
  // failure, which clears the picture mark).
  const QImage& Image(int32_t id, int size);
  // True when the entry already holds its answer at size.
  bool HasImage(int32_t id, int size) const;
  // How many thumbnails the cache asked the thumbnailer for.
  int MadeCount() const { return m_made; }
  // Called with the record id each time a thumbnail's answer came back.
  void SetReady(std::function<void(int32_t)> ready) { m_ready = std::move(ready); }

 private:
  void Arrived(int32_t id, int slot, const std::string& path, const QImage& image);

  std::shared_ptr<IDocThumbnailer> m_thumbnailer;
  std::map<int32_t, CDocEntry> m_entries;
  QImage m_none;
  int m_made = 0;
  std::function<void(int32_t)> m_ready;
  // Last: it goes first, so no thumbnail arrives for entries already gone.
  std::unique_ptr<CThumbnailMaker> m_maker;
};
