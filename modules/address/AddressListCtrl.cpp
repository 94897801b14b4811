/*
 * Draws the face picture of each address row without making the paint wait for a decode. DrawIcon
 * works out the area and asks FaceOf, which answers at once with a cached picture or the default
 * face. On a miss the thumbnail maker gets the work, and its callback puts the result at the front
 * of the cache and repaints the view, so that the next paint finds it.
 */
#include "AddressListCtrl.h"

#include "Opelix.h"
#include "PIMDC.h"
#include "ThumbnailMaker.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

CAddressListCtrl::CAddressListCtrl(QWidget* parent)
    : CPIMListCtrl(136, parent), m_maker(std::make_unique<CThumbnailMaker>()) {
  // Qualified because this class's own SetImageListSize hides the base one and would store 80 and
  // 60 as the initial count and growth.
  CPIMListCtrl::SetImageListSize(kFaceWidth, kFaceHeight);
}

// Defined here, where CThumbnailMaker is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete it.
CAddressListCtrl::~CAddressListCtrl() = default;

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
  // At 80 x 60 the head is 25.2 across, at (27.4, 7.2). The body ellipse below runs from 33.66 to
  // 73.98, so the pixmap's edge cuts it to shoulders.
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
    // Compares the pointers, not the bytes: equal pictures held in two strings are two entries.
    if (it->bytes != face || it->size != size) continue;
    m_cache.splice(m_cache.begin(), m_cache, it);
    return m_cache.front().picture;
  }
  // The bytes travel with the work, so their address names them until the
  // picture is back.
  const std::string key = std::to_string(reinterpret_cast<uintptr_t>(face.get())) + "@" +
                          std::to_string(size.width()) + "x" + std::to_string(size.height());
  const bool asked = m_maker->Ask(
      key,
      [face, size] {
        COpelix picture;
        const QImage* image =
            picture.LoadThumbNail(face->data(), face->size(), QRect(QPoint(0, 0), size), COpelix::kFitKeepAspect);
        return image ? *image : QImage();
      },
      [this, face, size](const QImage& image) {
        // A picture that cannot be read is cached as the default face, so later paints do not
        // decode it again while the entry lasts.
        const QPixmap pixmap = image.isNull() ? DefaultFace(size) : QPixmap::fromImage(image);
        m_cache.push_front({face, size, pixmap});
        if (m_cache.size() > kCacheSize) m_cache.pop_back();
        if (GetView()) GetView()->viewport()->update();
      });
  if (asked) ++m_decodes;
  return DefaultFace(size);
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
  // Centred, since a picture that keeps its aspect may be smaller than the area: 45 wide in 80
  // starts 17 in.
  const QRect target(rect.x() + (rect.width() - picture.width()) / 2, rect.y() + (rect.height() - picture.height()) / 2,
                     picture.width(), picture.height());
  painter->drawPixmap(target, picture);
}
