#include "AddressListCtrl.h"

#include "Opelix.h"
#include "PIMDC.h"

#include <QPainter>
#include <QPainterPath>

CAddressListCtrl::CAddressListCtrl(QWidget* parent) : CPIMListCtrl(136, parent) {
  CPIMListCtrl::SetImageListSize(kFaceWidth, kFaceHeight);
}

void CAddressListCtrl::SetImageListSize(int initial, int grow) {
  m_initial = initial;
  m_grow = grow;
}

QPixmap CAddressListCtrl::DefaultFace(const QSize& size) {
  if (m_defaultFace.size() == size) return m_defaultFace;
  // A drawn head and shoulders: the face of a record without a picture.
  QPixmap pixmap(size);
  pixmap.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xA0, 0xA8, 0xB8));
  const double w = size.width(), h = size.height();
  const double head = std::min(w, h) * 0.42;
  p.drawEllipse(QRectF((w - head) / 2, h * 0.12, head, head));
  QPainterPath body;
  body.addEllipse(QRectF(w / 2 - head, h * 0.12 + head * 1.05, head * 2, head * 1.6));
  p.drawPath(body);
  p.end();
  m_defaultFace = pixmap;
  return pixmap;
}

QPixmap CAddressListCtrl::FaceOf(const std::shared_ptr<const std::string>& face, const QSize& size) {
  if (!face || face->empty()) return DefaultFace(size);
  for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
    if (it->bytes != face || it->size != size) continue;
    m_cache.splice(m_cache.begin(), m_cache, it);
    return m_cache.front().picture;
  }
  ++m_decodes;
  COpelix picture;
  QPixmap pixmap;
  if (const QImage* image = picture.Load(face->data(), face->size()); image && !image->isNull())
    pixmap = QPixmap::fromImage(image->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  if (pixmap.isNull()) pixmap = DefaultFace(size);
  m_cache.push_front({face, size, pixmap});
  if (m_cache.size() > kCacheSize) m_cache.pop_back();
  return pixmap;
}

void CAddressListCtrl::DrawIcon(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) {
  QPainter* painter = dc ? dc->GetPainter() : nullptr;
  if (!painter) return;
  auto* address = dynamic_cast<CAddressListRow*>(data);
  const std::shared_ptr<const std::string> none;
  const QSize area = GetViewStyle() == 1 ? QSize(16, 16).boundedTo(rect.size())
                                         : QSize(kFaceWidth, kFaceHeight).boundedTo(rect.size());
  const QPixmap picture = FaceOf(address ? address->m_face : none, area);
  (void)row;
  const QRect target(rect.x() + (rect.width() - picture.width()) / 2, rect.y() + (rect.height() - picture.height()) / 2,
                     picture.width(), picture.height());
  painter->drawPixmap(target, picture);
}
