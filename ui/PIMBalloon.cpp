#include "PIMBalloon.h"

#include "CodePage.h"
#include "PIMFont.h"
#include "QuenbyApp.h"

#include <QPointer>

CPIMBalloon::CPIMBalloon() : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWordWrap(true);
  setMargin(3);
  setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; }"));
}

CPIMBalloon::~CPIMBalloon() = default;

bool CPIMBalloon::Create(QWidget* owner, CFont* font, int limit) {
  if (!owner || m_owner) return false;
  m_owner = owner;
  setFont(font ? font->Font() : GetPartsApp()->GetAppFont(1)->Font());
  setMaximumWidth(limit > 0 ? limit : 320);
  // The balloon lives no longer than its owner.
  QPointer<CPIMBalloon> self(this);
  connect(owner, &QObject::destroyed, this, [self] {
    if (self) self->hide();
  });
  return true;
}

void CPIMBalloon::SetOffset(const QPoint& offset, int anchor) {
  m_offset = offset;
  m_anchor = anchor;
}

void CPIMBalloon::ShowBalloon(const std::string& text, const QPoint& point, int) {
  if (!m_owner || text.empty()) {
    hide();
    return;
  }
  setText(FromCp932(text));
  adjustSize();
  QPoint at = point + m_offset;
  if (m_anchor != 6) at.ry() -= height();
  move(m_owner->mapToGlobal(at));
  show();
  raise();
}

QPoint CPIMBalloon::GetOwnerPosition() const { return m_owner ? m_owner->mapFromGlobal(pos()) : pos(); }
