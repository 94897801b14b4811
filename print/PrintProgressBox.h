#pragma once
// CPrintProgressBox: the box of a print job that runs on (PrintProgress.h):
// "印刷しています。" with the page the job has come to, a bar that shows
// it works, and 中止.
#include <QDialog>

class QLabel;
class QPushButton;

class CPrintProgressBox : public QDialog {
  Q_OBJECT
 public:
  explicit CPrintProgressBox(QWidget* parent);

  void SetPage(int page);
  QPushButton* StopButton() const { return m_stop; }
  QLabel* Text() const { return m_text; }

 Q_SIGNALS:
  // The user chose 中止 (the button, Esc or the window's close).
  void stopped();

 protected:
  void reject() override;

 private:
  QLabel* m_text = nullptr;
  QPushButton* m_stop = nullptr;
};
