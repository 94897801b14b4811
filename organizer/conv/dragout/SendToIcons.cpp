/*
 * Finds the icon for a menu entry, decoding a file only when its kept copy no longer matches.
 * IconOf leaves theme names to the theme and checks a path's time and size against the map before
 * decoding. SendToIconsOf finds the one keeper among the top-level window's direct children by
 * object name, so the name set in the constructor must stay the same as the one searched for.
 */
#include "SendToIcons.h"

#include "DecodedPicture.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>

#include <sys/stat.h>

namespace {

// The file's modification time and size; false when it cannot be told (no
// such file), and then nothing of it is kept.
bool Stamp(const std::string& path, int64_t& modified, int64_t& size) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  size = static_cast<int64_t>(info.st_size);
  return true;
}

}  // namespace

CSendToIcons::CSendToIcons(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("sendToIcons")); }

QIcon CSendToIcons::IconOf(const std::string& icon, int side) {
  if (icon.empty() || icon.front() != '/') return QIcon::fromTheme(QString::fromStdString(icon));
  int64_t modified = 0, size = 0;
  const bool stamped = Stamp(icon, modified, size);
  if (stamped) {
    const auto kept = m_kept.find(icon);
    if (kept != m_kept.end() && kept->second.side == side && kept->second.modified == modified &&
        kept->second.size == size)
      return kept->second.icon;
  }
  ++m_decodes;
  const QImage image = DecodedIconFile(icon, QSize(side, side));
  const QIcon made = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
  // A null icon is kept too, so a file without a usable picture is not decoded again until it
  // changes. Another side replaces the path's entry.
  if (stamped) m_kept[icon] = CKept{side, modified, size, made};
  return made;
}

CSendToIcons& SendToIconsOf(QWidget* window) {
  QWidget* top = window->window();
  if (auto* kept = top->findChild<CSendToIcons*>(QStringLiteral("sendToIcons"), Qt::FindDirectChildrenOnly))
    return *kept;
  return *new CSendToIcons(top);
}
