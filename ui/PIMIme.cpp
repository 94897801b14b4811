/*
 * Switches composed input on or off for one edit through Qt's widget attribute and hints; the
 * attribute is the only record of the state.
 */
#include "PIMIme.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

void CPIMIme::SetOpenStatus(int open) {
  if (!m_edit) return;
  m_edit->setAttribute(Qt::WA_InputMethodEnabled, open != 0);
  m_edit->setInputMethodHints(open ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
  // Only the focused widget's state concerns the input method, so other edits need no update.
  if (m_edit->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

int CPIMIme::GetOpenStatus() const { return m_edit && m_edit->testAttribute(Qt::WA_InputMethodEnabled) ? 1 : 0; }

void CPIMImeEx::SetHiraganaKanji() {
  if (!m_edit) return;
  m_edit->setAttribute(Qt::WA_InputMethodEnabled, true);
  m_edit->setInputMethodHints(Qt::ImhNone);
  if (m_edit->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}
