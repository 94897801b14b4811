/*
 * Finds an icon for a launcher entry by trying its sources in turn until one gives a non-null
 * icon. IconOf answers from m_cache or calls Find, which loads image files through ImageIcon and
 * that function's own cache by path. SetDesktopIcons empties both caches.
 */
#include "AppIcons.h"

#include "AppNames.h"
#include "DecodedPicture.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QStyle>

#include <string>

namespace {

// The largest size the launcher shows an icon at (its large icons); the
// small ones are drawn from it.
constexpr int kShownIconSide = 32;

}  // namespace

QIcon CAppIconCache::ImageIcon(const QString& path) {
  const auto it = m_fileIcons.constFind(path);
  if (it != m_fileIcons.constEnd()) return *it;
  const QImage image = DecodedIconFile(path.toStdString(), QSize(kShownIconSide, kShownIconSide));
  const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
  // A null icon is kept as well, so a file that gives no image is not decoded again until the
  // caches are cleared.
  m_fileIcons.insert(path, icon);
  return icon;
}

void CAppIconCache::SetDesktopIcons(std::unordered_map<std::string, std::string> desktopIcons) {
  m_desktopIcons = std::move(desktopIcons);
  // Cached icons may have been chosen with the old map; m_lookUps is not reset.
  m_cache.clear();
  m_fileIcons.clear();
}

QIcon CAppIconCache::IconOf(const CAppEntry& entry) {
  // Name, arguments and state are left out because Find does not read them.
  const QString key = QString::fromStdString(entry.iconFile + '\n' + std::to_string(entry.iconIndex) + '\n' +
                                             entry.programPath);
  const auto it = m_cache.constFind(key);
  if (it != m_cache.constEnd()) return *it;
  ++m_lookUps;
  const QIcon icon = Find(entry);
  m_cache.insert(key, icon);
  return icon;
}

QIcon CAppIconCache::Find(const CAppEntry& entry) {
  if (!entry.iconFile.empty()) {
    const QIcon icon = ImageIcon(QString::fromStdString(AppLocalPath(entry.iconFile)));
    if (!icon.isNull()) return icon;
  }
  const std::string program = AppLocalPath(entry.programPath);
  const auto named = m_desktopIcons.find(program);
  if (named != m_desktopIcons.end()) {
    const QString name = QString::fromStdString(named->second);
    // A value starting with "/" is an image file; any other is looked up as a theme icon name.
    const QIcon icon = name.startsWith(QLatin1Char('/')) ? ImageIcon(name) : QIcon::fromTheme(name);
    if (!icon.isNull()) return icon;
  }
  const QFileInfo file(QString::fromStdString(program));
  if (file.exists()) {
    const QIcon icon = QFileIconProvider().icon(file);
    if (!icon.isNull()) return icon;
  }
  const QIcon system = QIcon::fromTheme(QStringLiteral("application-x-executable"));
  // The style's file icon stands in when the theme has no such icon.
  return system.isNull() ? QApplication::style()->standardIcon(QStyle::SP_FileIcon) : system;
}
