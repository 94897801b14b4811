#pragma once
// CPIMBalloon: the balloon tip of a frame, view or page: a small window of
// text that floats over its owner. ShowBalloon places it at a point of the
// owner's client area moved by the offset; an empty text hides it.
// Anchor 6 (the only one the suite uses) puts the balloon's top-left corner
// at that point; any other anchor puts its bottom-left corner there.
//
// A balloon only tells: it never takes the pointer. Presses, moves and
// double clicks go through it to whatever lies below (the window system is
// told the balloon takes no input), and a balloon that would stand under
// the pointer is moved clear of it, below the pointer (above it at the
// screen's foot). It lasts no longer than its moment: it hides when the
// pointer leaves the widget it was shown over (the item), when its owner or
// the owner's window hides or closes, and when that window loses the
// activation. It is as wide as its text, on one line per line of text,
// wrapping only a line wider than the limit.
#include <QLabel>
#include <QPointer>

#include <string>

class CFont;

class CPIMBalloon : public QLabel {
  Q_OBJECT
 public:
  // The room kept between the pointer's hot spot and a balloon moved below
  // it: the height of the arrow the pointer draws.
  static constexpr int kPointerClearance = 20;

  CPIMBalloon();
  ~CPIMBalloon() override;

  // Makes the balloon for owner in font (the application's font 1 when
  // null); limit is the widest line in pixels (0: 320). False without an
  // owner or on a second Create.
  bool Create(QWidget* owner, CFont* font, int limit = 0);
  void SetOffset(const QPoint& offset, int anchor);
  // text: CP932 bytes; point: in the owner's client coordinates. Nothing
  // shows while the owner is not on the screen.
  void ShowBalloon(const std::string& text, const QPoint& point, int flag = 0);
  // Where the balloon stands, in the owner's client coordinates.
  QPoint GetOwnerPosition() const;
  QWidget* GetOwner() const { return m_owner; }
  // The widget the balloon was shown over (null when the pointer was not
  // over the owner's window then).
  QWidget* GetItem() const { return m_item; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void SizeToText(const QString& text);
  void Place(QPoint at);
  void Watch(QWidget* window, QWidget* item);

  QWidget* m_owner = nullptr;
  QPoint m_offset;
  int m_anchor = 6;
  int m_limit = 320;
  QPointer<QWidget> m_window;
  QPointer<QWidget> m_item;
};
