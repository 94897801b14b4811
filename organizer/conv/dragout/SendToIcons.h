#pragma once
// The icons of the Send To targets, kept between menus.
//
// A target names its icon by a file anybody may have written (the entry is
// the user's), and its decode, bounded to an icon's worth (DecodedPicture.h),
// runs on the window's thread as the menu is built: each file is decoded
// once, at the size the menu shows it, and kept for as long as the file
// keeps its modification time and size, so that the next right click
// shows the menu without decoding anything, and a file changed meanwhile
// is decoded afresh. A name that is no path is one of the system's theme
// icons, which the theme keeps itself.
//
// Icons are pictures, which go before the application object does: the
// keeper of a window's menus is a child object of that window
// (SendToIconsOf), made with its first menu and gone with it.
#include <QIcon>
#include <QObject>

#include <cstdint>
#include <map>
#include <string>

class QWidget;

class CSendToIcons : public QObject {
  Q_OBJECT

 public:
  explicit CSendToIcons(QObject* parent = nullptr);

  // The icon a target names (a path or a theme icon's name) at side x side
  // pixels: a null icon for a file that holds no icon within the bound.
  QIcon IconOf(const std::string& icon, int side);

  // Icon files decoded, rather than shown as kept.
  int Decodes() const { return m_decodes; }

 private:
  struct CKept {
    int side = 0;
    int64_t modified = 0;  // nanoseconds
    int64_t size = 0;
    QIcon icon;
  };
  std::map<std::string, CKept> m_kept;  // by path
  int m_decodes = 0;
};

// The keeper of the menus shown over window's top-level window, made there
// with the first of them.
CSendToIcons& SendToIconsOf(QWidget* window);
