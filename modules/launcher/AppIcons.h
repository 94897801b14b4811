#pragma once
// The icons of the launcher's entries, found when an item is first shown
// and kept: an icon file that is an image, made at the size the launcher
// shows it and shared by every entry naming that file; otherwise the icon of
// the application entry whose program is the entry's program; else the
// file's icon; else the system's application icon.
#include "AppEntry.h"

#include <QHash>
#include <QIcon>
#include <QString>

#include <string>
#include <unordered_map>

class CAppIconCache {
 public:
  // desktopIcons: program (local path) -> Icon value of an application entry.
  void SetDesktopIcons(std::unordered_map<std::string, std::string> desktopIcons);
  QIcon IconOf(const CAppEntry& entry);
  // How many icons were looked up (not served from the cache).
  int LookUps() const { return m_lookUps; }

 private:
  QIcon Find(const CAppEntry& entry);
  QIcon ImageIcon(const QString& path);

  std::unordered_map<std::string, std::string> m_desktopIcons;
  QHash<QString, QIcon> m_cache;
  QHash<QString, QIcon> m_fileIcons;  // by icon file: decoded once
  int m_lookUps = 0;
};
