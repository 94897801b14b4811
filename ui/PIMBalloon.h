#pragma once
// CPIMBalloon: the balloon tip of a frame, view or page: a small window of
// text that floats over its owner. ShowBalloon places it at a point of the
// owner's client area moved by the offset; an empty text hides it.
// Anchor 6 (the only one the suite uses) puts the balloon's top-left corner
// at that point; any other anchor puts its bottom-left corner there.
#include <QLabel>

#include <string>

class CFont;

class CPIMBalloon : public QLabel {
  Q_OBJECT
 public:
  CPIMBalloon();
  ~CPIMBalloon() override;

  // Makes the balloon for owner in font (the application's font 1 when
  // null); limit is the widest line in pixels (0: 320). False without an
  // owner or on a second Create.
  bool Create(QWidget* owner, CFont* font, int limit = 0);
  void SetOffset(const QPoint& offset, int anchor);
  // text: CP932 bytes; point: in the owner's client coordinates.
  void ShowBalloon(const std::string& text, const QPoint& point, int flag = 0);
  // Where the balloon stands, in the owner's client coordinates.
  QPoint GetOwnerPosition() const;
  QWidget* GetOwner() const { return m_owner; }

 private:
  QWidget* m_owner = nullptr;
  QPoint m_offset;
  int m_anchor = 6;
};
