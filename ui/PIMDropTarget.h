#pragma once
// The target side of drag and drop for one window: made on the window's
// CPIMNotifyClass, registered for the window (it then takes drops) and
// revoked (or destroyed) before the window goes. It reads the drag into a
// CPIMDropData: the source's own record for a drag out of this process's
// data object, the payload bytes for a drag of another process, and a bare
// file list (kind PIMDROP_FILES, keep files 1) for files from anywhere else.
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

class CPIMDropData;
class CPIMNotifyClass;
class QMimeData;
class QWidget;

class CPIMDropTarget : public QObject {
  Q_OBJECT
 public:
  explicit CPIMDropTarget(CPIMNotifyClass* notify);
  ~CPIMDropTarget() override;

  // The kinds (PIMDROP_ flags) this window takes.
  void SetDropFormat(uint32_t mask) { m_format = mask; }
  uint32_t GetDropFormat() const { return m_format; }

  bool Register(QWidget* window);
  void Revoke();

  // The drop record of a drag's data: shared with the source in this
  // process, decoded otherwise; null for data that carries nothing of ours
  // and no files.
  static std::shared_ptr<CPIMDropData> ReadDrop(const QMimeData* mime);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CPIMNotifyClass* m_notify;
  QPointer<QWidget> m_window;
  uint32_t m_format = 0;
  std::shared_ptr<CPIMDropData> m_current;
  int32_t m_lastEffect = 0;
};
