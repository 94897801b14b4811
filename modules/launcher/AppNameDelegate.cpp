/*
 * Carries a label edit from opening to its report: createEditor clears the taken mark,
 * setModelData sets it instead of writing to the model, and destroyEditor passes it on with the
 * row and text.
 */
#include "AppNameDelegate.h"

#include <QLineEdit>
#include <QTimer>

CAppNameDelegate::CAppNameDelegate(QObject* parent, Ended ended)
    : QStyledItemDelegate(parent), m_ended(std::move(ended)) {}

QWidget* CAppNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Null when the base class makes an editor that is not a QLineEdit; destroyEditor then reports
  // an empty text.
  m_editor = qobject_cast<QLineEdit*>(editor);
  m_taken = false;
  return editor;
}

QSize CAppNameDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return m_itemSize.isValid() ? m_itemSize : QStyledItemDelegate::sizeHint(option, index);
}

void CAppNameDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const { m_taken = true; }

void CAppNameDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // Text, row and mark are copied out before the base class disposes of the editor; the deferred
  // call uses only these copies.
  const auto* line = qobject_cast<QLineEdit*>(editor);
  const QString text = line ? line->text() : QString();
  const int row = index.row();
  const bool taken = m_taken;
  m_taken = false;
  // Closing an older editor leaves the pointer to a newer one alone.
  if (m_editor == editor) m_editor = nullptr;
  QStyledItemDelegate::destroyEditor(editor, index);
  // The owner may show a box or edit again: not from inside the view's closing of the editor.
  if (m_ended) QTimer::singleShot(0, parent(), [ended = m_ended, row, text, taken] { ended(row, text, taken); });
}
