#include "PIMBalloon.h"

#include "CodePage.h"
#include "PIMFont.h"
#include "QuenbyApp.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <climits>

CPIMBalloon::CPIMBalloon()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // A record's text is shown as it stands, never read as markup.
  setTextFormat(Qt::PlainText);
  setMargin(3);
  setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; }"));
}

CPIMBalloon::~CPIMBalloon() {
  if (qApp) qApp->removeEventFilter(this);
}

bool CPIMBalloon::Create(QWidget* owner, CFont* font, int limit) {
  if (!owner || m_owner) return false;
  m_owner = owner;
  setFont(font ? font->Font() : GetPartsApp()->GetAppFont(1)->Font());
  m_limit = limit > 0 ? limit : 320;
  owner->installEventFilter(this);
  // The balloon lives no longer than its owner.
  QPointer<CPIMBalloon> self(this);
  connect(owner, &QObject::destroyed, this, [self] {
    if (!self) return;
    self->m_owner = nullptr;
    self->hide();
  });
  return true;
}

void CPIMBalloon::SetOffset(const QPoint& offset, int anchor) {
  m_offset = offset;
  m_anchor = anchor;
}

void CPIMBalloon::ShowBalloon(const std::string& text, const QPoint& point, int) {
  if (!m_owner || text.empty() || !m_owner->isVisible()) {
    hide();
    return;
  }
  QString shown = FromCp932(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  SizeToText(shown);
  QPoint at = point + m_offset;
  if (m_anchor != 6) at.ry() -= height();
  Place(m_owner->mapToGlobal(at));
  // The item is what the pointer rests on now, when that lies in the
  // owner's window (a balloon asked for from elsewhere has none).
  QWidget* window = m_owner->window();
  QWidget* under = QApplication::widgetAt(QCursor::pos());
  if (under && (under == this || under->window() != window)) under = nullptr;
  Watch(window, under);
  qApp->installEventFilter(this);
  show();
  raise();
}

void CPIMBalloon::SizeToText(const QString& text) {
  setText(text);
  const QMargins chrome = contentsMargins();
  const int frame = chrome.left() + chrome.right() + 2 * margin();
  const QFontMetrics metrics(font());
  const int widest = metrics.boundingRect(QRect(0, 0, INT_MAX / 2, INT_MAX / 2), Qt::AlignLeft, text).width();
  // Qt's own guess for a wrapping label halves its width to look square:
  // a balloon wraps only a line that does not fit its limit.
  const bool wrap = widest > m_limit;
  setWordWrap(wrap);
  if (wrap) {
    const int width = m_limit + frame;
    resize(width, heightForWidth(width));
  } else {
    resize(sizeHint());
  }
}

void CPIMBalloon::Place(QPoint at) {
  QRect r(at, size());
  const QPoint pointer = QCursor::pos();
  if (r.adjusted(-1, -1, 1, 1).contains(pointer)) {
    r.moveTop(pointer.y() + kPointerClearance);
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (screen && r.bottom() > screen->geometry().bottom()) r.moveBottom(pointer.y() - 2);
  }
  move(r.topLeft());
}

void CPIMBalloon::Watch(QWidget* window, QWidget* item) {
  if (m_window != window) {
    if (m_window && m_window != m_owner) m_window->removeEventFilter(this);
    m_window = window;
    if (window) window->installEventFilter(this);
  }
  if (m_item != item) {
    if (m_item && m_item != m_owner && m_item != m_window) m_item->removeEventFilter(this);
    m_item = item;
    if (item) item->installEventFilter(this);
  }
}

QPoint CPIMBalloon::GetOwnerPosition() const { return m_owner ? m_owner->mapFromGlobal(pos()) : pos(); }

bool CPIMBalloon::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: {
      // Any move of the free pointer (the application's filter sees them
      // all while the balloon shows) that is off the item ends the
      // balloon; with a button held the balloon's owner is dragging and
      // places it itself.
      if (!isVisible() || !m_item) break;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->buttons() != Qt::NoButton) break;
      const QRect item(m_item->mapToGlobal(QPoint(0, 0)), m_item->size());
      if (!item.contains(mouse->globalPosition().toPoint())) hide();
      break;
    }
    case QEvent::Leave:
      if (watched == m_item) hide();
      break;
    case QEvent::Hide:
      if (watched == m_item || watched == m_window || watched == m_owner) hide();
      break;
    case QEvent::WindowDeactivate:
      if (watched == m_window) hide();
      break;
    default:
      break;
  }
  return QLabel::eventFilter(watched, event);
}

void CPIMBalloon::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  QLabel::hideEvent(event);
}
