/*
 * Pushes one cursor on Qt's override stack and pops it at most once.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursorScope::CWaitCursorScope() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
  }
}

CWaitCursorScope::~CWaitCursorScope() { Restore(); }

void CWaitCursorScope::Restore() {
  if (!m_shown) return;
  m_shown = false;
  // The application object may have gone since the constructor ran.
  if (QCoreApplication::instance()) QGuiApplication::restoreOverrideCursor();
}
