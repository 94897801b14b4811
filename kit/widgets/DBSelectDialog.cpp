/*
 * Shows the rows of a CDBSelectModel in a fixed-size modal list and hands the user's choice back
 * to that model. The constructor builds the controls and fills the list once. After that, the OK
 * button and a double click both go through OnOK, which passes the selected row's index to the
 * model, while cancelling goes through reject. InstallDBSelectDialog registers a function that
 * runs the dialog and returns whether it was accepted, so the result itself stays in the model.
 */
#include "DBSelectDialog.h"

#include "DBSelect.h"
#include "ULDAObj.h"

#include "CodePage.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The dialog's size: 238 x 181 dialog units of the suite's dialog font.
constexpr int kWidth = 357;
constexpr int kHeight = 294;
constexpr int kMargin = 7;
// Height of the strip below the list that holds the buttons; the list gets 294 - 7 - 35 = 252
// pixels.
constexpr int kBottom = 35;
constexpr int kRowHeight = 18;

// A 16 x 16 box, ticked for the default database.
QPixmap MarkPixmap(bool ticked) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(2, 2, 11, 11);
  if (ticked) {
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(4, 8, 7, 11);
    painter.drawLine(7, 11, 12, 4);
  }
  return pixmap;
}

// The list: a click first deselects every row, then is handled as usual, so
// a click below the last row leaves nothing selected.
class CDBListCtrl : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) clearSelection();
    QTreeWidget::mousePressEvent(event);
  }
};

}  // namespace

// Only a reference to the model is kept, so the model must outlive the dialog and have its rows
// loaded beforehand.
CDBSelectDlg::CDBSelectDlg(CDBSelectModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(FromCp932(CDBSelectModel::Title()));
  setFixedSize(kWidth, kHeight);

  m_list = new CDBListCtrl(this);
  m_list->setObjectName(QString::number(kListId));
  m_list->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kHeight - kMargin - kBottom);
  m_list->setColumnCount(3);
  m_list->setHeaderLabels({QString(), FromCp932(CDBSelectModel::NameTitle()), FromCp932(CDBSelectModel::FolderTitle())});
  m_list->setRootIsDecorated(false);
  m_list->setIndentation(0);
  m_list->setUniformRowHeights(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setIconSize(QSize(16, 16));
  QHeaderView* header = m_list->header();
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  // A stretched last section would override the folder column width that FillList computes.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setMinimumSectionSize(CDBSelectModel::kMarkColumnWidth);
  header->setDefaultAlignment(Qt::AlignCenter);

  m_ok = new QPushButton(FromCp932(m_model.OkCaption()), this);
  m_ok->setObjectName(QString::number(kOkButtonId));
  m_cancel = new QPushButton(FromCp932(m_model.CancelCaption()), this);
  m_cancel->setObjectName(QString::number(kCancelButtonId));
  // The buttons are centred in the bottom strip: y = 259 + 6 = 265. Cancel starts at x = 275 and
  // OK at 193, which leaves a 7 pixel gap.
  const int buttonW = 75, buttonH = 23, buttonY = kHeight - kBottom + (kBottom - buttonH) / 2;
  m_cancel->setGeometry(kWidth - kMargin - buttonW, buttonY, buttonW, buttonH);
  m_ok->setGeometry(kWidth - 2 * (kMargin + buttonW), buttonY, buttonW, buttonH);
  m_ok->setDefault(true);

  connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });

  FillList();
}

// Rows are appended in model order and must stay so, unsorted, because OnOK uses the list position
// as the model's row index. Nothing is cleared first, so a second call would double the rows.
void CDBSelectDlg::FillList() {
  const QPixmap ticked = MarkPixmap(true), empty = MarkPixmap(false);
  for (const CDBSelectRow& row : m_model.Rows()) {
    auto* item = new QTreeWidgetItem(m_list);
    item->setIcon(0, row.isDefault ? ticked : empty);
    item->setData(0, kFlagRole, row.isDefault ? 1 : 0);
    item->setText(1, FromCp932(row.name));
    item->setText(2, FromCp932(row.folder));
    item->setSizeHint(0, QSize(kRowHeight, kRowHeight));
  }
  m_list->setColumnWidth(0, CDBSelectModel::kMarkColumnWidth);
  m_list->setColumnWidth(1, CDBSelectModel::kNameColumnWidth);
  m_list->setColumnWidth(2, m_model.FolderColumnWidth(QFontMetrics(m_list->font()).averageCharWidth()));
  // The dialog opens on the first row, selected and with the keyboard, so
  // that OK (or Return) takes a database at once; the tick only marks the
  // default database and says nothing of the choice.
  if (QTreeWidgetItem* first = m_list->topLevelItem(0)) {
    m_list->setCurrentItem(first);
    first->setSelected(true);
  }
  m_list->setFocus();
}

void CDBSelectDlg::OnOK() {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  // With an empty list, or after a click below the last row, OK does nothing and the dialog stays
  // open.
  if (selected.isEmpty()) return;
  // The dialog closes only if the model takes the row.
  if (m_model.Choose(m_list->indexOfTopLevelItem(selected.first()))) accept();
}

// Escape reaches this override as well as the cancel button, so the model is told in both cases.
void CDBSelectDlg::reject() {
  m_model.Cancel();
  QDialog::reject();
}

void InstallDBSelectDialog() {
  SetDBSelectFunction([](CDBSelectModel& model) {
    CDBSelectDlg dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
}
