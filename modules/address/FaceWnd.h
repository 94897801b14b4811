#pragma once
// The face picture of the address card, 80 x 60 pixels over the card's
// placeholder. The picture comes from the record, from a picture file
// dropped on the window (a shortcut is followed to its target), from a
// picture dropped or pasted whole, or from the region around a point of a
// dropped picture; the window keeps it scaled into 80 x 60 and hands the
// card a JPEG copy of it for the record. A refused drop says why (796 not
// one file, 790 not a picture, 786 not readable) and shows the default face.
//
// The window tells the card of a change by MsgId[0] and asks for the focus
// ring's seams by MsgId[1] (8 forward to the name, 1 back to the check box).
//
// A stored or dropped picture is decoded off the window's thread
// (CThumbnailMaker), straight at the face's size where the format allows:
// a scanned page of thousands of pixels a side never holds the card. The
// default face shows until it is ready. A drop is a change of the card at
// once (the card asks before it closes); the face counts as changed from
// the drop on, and the card waits for the picture before it writes it
// (AwaitPicture). One that cannot be decoded is refused when it comes back
// (786) and leaves the face as changed as it was before the drop; when the
// card closed while it waited for the picture, nothing is said. A later
// picture (another drop, a paste, the default face, the record's own)
// supersedes one still being decoded.
#include "PIMNotifyClass.h"
#include "WinTypes.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class COpelix;
class COstra;
class CPIMDropTarget;
class CThumbnailMaker;
class QEventLoop;

class CFaceWnd : public QWidget, public CPIMNotifyClass {
 public:
  CFaceWnd(UINT id, QWidget* view, COstra* host);
  ~CFaceWnd() override;

  // The record's stored bytes; an empty or unreadable field shows the
  // default face without a box. TRUE when the bytes were shown.
  BOOL SetPicture(const std::vector<uint8_t>& stored);
  // A picture handed over whole (the clipboard's, a dropped one): FALSE,
  // with 786 and the default face, when it cannot be taken.
  BOOL SetPicture(const QImage& picture);
  void ShowDefaultPicture();
  // The picture as the record's face field: JPEG of at most 65,535 bytes.
  BOOL SavePicture(std::vector<uint8_t>* bytes) const;

  // 0 (paste offered) while the clipboard's best of text, bitmap and device
  // independent bitmap is the bitmap, else 1.
  int GetPasteMenuState() const;
  // The clipboard's picture as the face (ClipboardPicture); one that cannot
  // be taken is said as SetPicture says it.
  BOOL PasteBitmap();

  // Set by every drop, paste or deletion that replaced the picture since
  // the card last loaded it; the card writes the face only then. A drop
  // whose picture is still being decoded counts.
  bool FaceChanged() const { return m_faceChanged || m_dropPending; }
  void SetFaceChanged(bool changed) { m_faceChanged = changed; }
  // A dropped picture is still being decoded.
  bool PicturePending() const { return m_dropPending; }

  // What waiting for a dropped picture came to.
  enum class EAwait {
    kReady,       // nothing was pending, or the picture is in
    kUnreadable,  // it could not be decoded: said (786), the default face shown
    kStopped,     // the wait ended first (中止): the picture is still to come
    kClosed,      // the card closed while the box was up (its record removed
                  // elsewhere): nothing more is said, not even 786
  };
  // Before the card writes the face: waits, with a box that says so and
  // offers 中止, until a dropped picture still being decoded is in. The
  // window's events go on meanwhile.
  EAwait AwaitPicture();
  bool PictureShown() const { return m_pictureShown; }
  // What is painted (80 x 60 at most).
  const QImage& Shown() const;
  UINT DlgCtrlID() const { return m_id; }

  int32_t OnDropOperation(CPIMDropData& data) override;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  // Tells the card its face changed.
  void TellCard();
  // What was asked of the picture thread is no longer wanted.
  void Supersede();
  void DropError(int code);
  int DropFiles(const std::vector<std::string>& files);
  int DropPicturePoint(const CPIMDropData& data);
  // Makes the face by work off the window's thread; shown when done (and,
  // for a drop, a change), else the default face with 786 for a drop.
  void Decode(std::function<QImage()> work, bool dropped);

  UINT m_id;
  QWidget* m_view;
  COstra* m_host;
  std::unique_ptr<COpelix> m_picture;
  std::unique_ptr<CPIMDropTarget> m_target;
  bool m_pictureShown = false;
  bool m_faceChanged = false;
  bool m_dropPending = false;  // the latest ask is a dropped picture not yet in
  bool m_dropFailed = false;   // the last dropped picture did not decode
  uint64_t m_asked = 0;        // the latest picture asked for
  QEventLoop* m_waiting = nullptr;  // AwaitPicture's loop while it runs
  // Last: it goes first, so no picture arrives for a window already gone.
  std::unique_ptr<CThumbnailMaker> m_maker;
};
