/*
 * Makes message boxes show their texts as plain text while at least one CPlainTextBoxes object
 * lives. The objects share one application-wide event filter through a depth count.
 */
#include "PlainTextBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>

namespace {

class CPlainTextFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt sends Polish before a widget is first shown, so texts set until then are covered.
    if (event->type() == QEvent::Polish) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        box->setTextFormat(Qt::PlainText);
        // The informative and detailed texts have labels of their own.
        for (QLabel* label : box->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
      }
    }
    return false;
  }
};

int g_depth = 0;
CPlainTextFilter* g_filter = nullptr;

}  // namespace

CPlainTextBoxes::CPlainTextBoxes() {
  // Without an application object the depth still counts, but g_filter stays null, which the
  // destructor checks.
  if (g_depth++ > 0 || !QCoreApplication::instance()) return;
  g_filter = new CPlainTextFilter;
  QCoreApplication::instance()->installEventFilter(g_filter);
}

CPlainTextBoxes::~CPlainTextBoxes() {
  if (--g_depth > 0 || !g_filter) return;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(g_filter);
  delete g_filter;
  g_filter = nullptr;
}
