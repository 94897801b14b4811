#pragma once
// Label editing in the launcher's lists: the delegate never writes a name
// itself; when an editor closes it tells its owner the row, the text in
// the editor and whether the edit was taken (Enter, focus leaving) or
// cancelled (Escape), once the editor is gone.
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QLineEdit;

class CAppNameDelegate : public QStyledItemDelegate {
 public:
  using Ended = std::function<void(int row, const QString& text, bool taken)>;

  CAppNameDelegate(QObject* parent, Ended ended);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

  // The editor open now, or null.
  QLineEdit* OpenEditor() const { return m_editor; }

 private:
  Ended m_ended;
  mutable QPointer<QLineEdit> m_editor;
  mutable bool m_taken = false;
};
