#pragma once
// CThumbnailMaker: pictures made off the window's thread. A window (a list,
// the picture pane, a face) asks for the picture of a key (which file, at
// which size) with the work that makes it; the work runs on the program's
// one picture thread, the newest ask first, and the picture comes back on
// the window's thread, as an event of its loop, through the done call. Until
// then the window shows what stands in for the picture (the file's icon),
// so a picture that takes seconds to decode never holds the window.
//
// One picture is made at a time in the whole program: a picture far larger
// than the screen (a scanned page) costs its decoding memory once, however
// many windows show pictures.
//
// Lifetimes: a maker belongs to its window and goes with it. Its asks not
// yet started are dropped then, and a picture being made for it is thrown
// away when done; nothing reaches a window that is gone. The picture thread
// starts with the first ask and is stopped and joined while the
// application object goes, before it is gone, or earlier by whoever must
// outlive every work (the host, before it unloads the modules whose code
// the works are): a picture then being read gives up at its next row or its
// next read of the file (PictureStop.h), so the program ends at once, and
// is thrown away. Without an application object (no loop to come back to)
// an ask is made at once.
#include <QObject>
#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <string>

struct CThumbnailOwner;

class CThumbnailMaker : public QObject {
 public:
  // Runs on the picture thread: only what is safe off the window's thread
  // (decoding, QImage work; no widgets, pixmaps or icons).
  using Work = std::function<QImage()>;
  // Runs on the maker's thread with what the work made (a null image when
  // it failed).
  using Done = std::function<void(const QImage&)>;

  explicit CThumbnailMaker(QObject* parent = nullptr);
  ~CThumbnailMaker() override;
  CThumbnailMaker(const CThumbnailMaker&) = delete;
  CThumbnailMaker& operator=(const CThumbnailMaker&) = delete;

  // Asks for key's picture; false (and nothing asked) while key is asked
  // and not yet handed back.
  bool Ask(const std::string& key, Work work, Done done);
  bool Asked(const std::string& key) const { return m_done.count(key) > 0; }
  // How many asks wait for their picture.
  int Waiting() const { return static_cast<int>(m_done.size()); }
  // Forgets every ask: those not started are dropped, the others' pictures
  // thrown away.
  void DropAll();

  // Waits until every picture asked of any maker has been made and handed
  // back (for tests and benchmarks, on the application's thread).
  static void Settle();

  // For tests that act on a window while its picture is still to be made,
  // whatever the machine's speed: while a hold lives, the picture thread
  // starts no work (one it is making goes on); it goes on once the last
  // hold has gone. Settle waits for the hold.
  class CHold {
   public:
    CHold();
    ~CHold();
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;
  };

  // Stops the picture thread and waits for it: asks not yet started are
  // dropped, the work under way is asked to stop and its picture thrown
  // away, and none of them is ever answered; when this returns no work
  // runs, and none is held, any longer. The application object's end does
  // it in any case; a new ask after it starts the thread again.
  static void StopPictureThread();

 protected:
  bool event(QEvent* event) override;

 private:
  std::shared_ptr<CThumbnailOwner> m_owner;
  std::map<std::string, Done> m_done;
};
