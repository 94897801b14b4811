#pragma once
// "重複チェック中！" while the search runs. Its 中止 stops the search: the
// run asks Stopped between records and ends at the next ask. Whatever else
// stops the run (the suite's close) stops it through Stop, as the button
// does. Esc and the window's close button are the 中止 of a person who
// wants the box gone (WorkBox.h): they stop the search too, and the box
// stays until the search has returned, so it never vanishes while the
// search goes on.
#include "WorkBox.h"

// The width of the module's small boxes (this one and the bulk delete's).
inline constexpr int kDupBoxWidth = 240;

class CDupProgressDialog : public CWorkBox {
 public:
  explicit CDupProgressDialog(QWidget* parent);

  void Stop() { m_stopped = true; }
  bool Stopped() const { return m_stopped; }

 private:
  bool m_stopped = false;
};
