#pragma once
// Tells the person, once, of each stall of the settings file: another
// program stopped in the middle of its write holds the file's lock, and
// every write of this program fails behind it (Registry.h). Most of those
// writes are made where nobody could be told in the middle of them: a
// window's close, a module's view settings, a quit. So the first failing
// write's stall is told when the event loop comes back to it, over the
// host's window, and the writes after it go by silently. A window that
// tells a change of its own not stored names the stall in its box
// (SettingNotStored.h), and that stall counts as told.
#include <QObject>

class QWidget;

class CRegistryStallNotice : public QObject {
 public:
  // Stalls met before (the start tells its own) count as told.
  explicit CRegistryStallNotice(QWidget* over);
  ~CRegistryStallNotice() override;
  CRegistryStallNotice(const CRegistryStallNotice&) = delete;
  CRegistryStallNotice& operator=(const CRegistryStallNotice&) = delete;

  // Tells of a stall met since the last told one, if any; now, in a box.
  void TellIfNew();

 private:
  QWidget* m_over;
};
