#pragma once
// Label editing in the launcher's lists: the delegate never writes a name
// itself; when an editor closes it tells its owner the row, the text in
// the editor and whether the edit was taken (Enter, focus leaving) or
// cancelled (Escape), once the editor is gone. One delegate serves one
// view: a view hands every editor it is told of back to its own delegate.
#include <QPointer>
#include <QSize>
#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

class CAppNameDelegate : public QStyledItemDelegate {
 public:
  using Ended = std::function<void(int row, const QString& text, bool taken)>;

  CAppNameDelegate(QObject* parent, Ended ended);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Every item this size (an invalid size: each its own, as the style
  // measures it).
  void SetItemSize(const QSize& size) { m_itemSize = size; }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  // The editor open now, or null.
  QLineEdit* OpenEditor() const { return m_editor; }

 private:
  Ended m_ended;
  mutable QPointer<QLineEdit> m_editor;
  mutable bool m_taken = false;
  QSize m_itemSize;
};
