#pragma once
// CWorkProgressBox: the box of work that cannot be stopped part-way (a
// removal on its thread, the upgrade of a database's file): a line that
// says what is done, and a bar of how far it has come. It has no button,
// so nothing closes it but the end of its work (WorkBox.h): Esc and the
// title bar's close are refused, and its work's owner ends it.
#include "WorkBox.h"

#include <cstdint>

class QLabel;
class QProgressBar;

class CWorkProgressBox : public CWorkBox {
  Q_OBJECT
 public:
  // Application-modal, titled as the window it stands over (parent may be
  // null).
  explicit CWorkProgressBox(QWidget* parent);

  void SetText(const QString& text);
  QString Text() const;
  // done of total; nothing changes while total is not known (0 or less).
  void SetProgress(int64_t done, int64_t total);

 private:
  static constexpr int kSteps = 1000;  // the bar's length: a bar's range is an int
  QLabel* m_text = nullptr;
  QProgressBar* m_bar = nullptr;
};
