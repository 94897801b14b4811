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
// default face shows until it is ready; a drop counts as a change only
// then, and one that cannot be decoded is refused then (786). A later
// picture supersedes one still being decoded.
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
  BOOL PasteBitmap();

  // Set by every drop, paste or deletion that replaced the picture since
  // the card last loaded it; the card writes the face only then.
  bool FaceChanged() const { return m_faceChanged; }
  void SetFaceChanged(bool changed) { m_faceChanged = changed; }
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
  void Changed();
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
  uint64_t m_asked = 0;  // the latest picture asked for
  // Last: it goes first, so no picture arrives for a window already gone.
  std::unique_ptr<CThumbnailMaker> m_maker;
};
