#include "PlanPrintSelectDialog.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "PlanerData.h"
#include "PlanerRules.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WorkSteps.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// The plan list: typing a title's beginning goes to that plan. Letters typed
// in quick succession make one search; a letter typed again and again walks
// through the titles that begin with it.
class CPlanTitleList : public QListWidget {
 public:
  explicit CPlanTitleList(QWidget* parent) : QListWidget(parent) { setAttribute(Qt::WA_InputMethodEnabled); }

  void SetTitles(std::vector<QString> titles) {
    m_titles = std::move(titles);
    m_typed.clear();
  }

  void keyboardSearch(const QString& search) override {
    if (search.isEmpty()) return;
    const bool fresh = !m_clock.isValid() || m_clock.elapsed() > QApplication::keyboardInputInterval();
    m_clock.restart();
    if (fresh) m_typed.clear();
    m_typed += search;
    const bool oneLetter = m_typed.count(m_typed.front()) == m_typed.size();
    const QString wanted = oneLetter ? m_typed.left(1) : m_typed;
    const int current = std::max(currentRow(), 0);
    // A new search, and a letter repeated, look from the next line on.
    const int from = fresh || oneLetter ? current + 1 : current;
    const int hit = planer::FindTitle(m_titles, wanted, currentRow() < 0 ? 0 : from);
    if (hit < 0) return;
    setCurrentRow(hit);
    scrollToItem(item(hit), QAbstractItemView::PositionAtCenter);
  }

 private:
  std::vector<QString> m_titles;
  QString m_typed;
  QElapsedTimer m_clock;
};

CPlanPrintSelectDialog::CPlanPrintSelectDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("プラン表示設定"));
  setObjectName(QStringLiteral("planSelect"));
  m_list = new CPlanTitleList(this);
  m_list->setObjectName(QStringLiteral("plans"));
  m_list->setUniformItemSizes(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CPlanPrintSelectDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(buttons);
}

int CPlanPrintSelectDialog::Select(int32_t db, CULDAObj* obj, QWidget*, int run, int32_t* planId, int purpose,
                                   int secretMode) {
  if (run != 2 || !obj || !planId) return 2;
  m_db = db;
  m_obj = obj;
  m_planId = planId;
  m_purpose = purpose;
  m_secretMode = secretMode;
  if (purpose == kPrint) setWindowTitle(QStringLiteral("プラン印刷選択"));
  if (!Fill()) return 2;
  FitToLines();
  m_list->setFocus();
  return exec() == QDialog::Accepted ? 1 : 2;
}

bool CPlanPrintSelectDialog::Fill() {
  m_list->clear();
  std::vector<planer::CPlanChoice> choices;
  int32_t status = KIT_OK;
  {
    // A folder of a hundred thousand plans takes a while: the wait box comes after a moment, over the window
    // that asked (the dialog is not shown yet), and 中止 ends the choice as a cancel would.
    CWorkSteps steps(parentWidget(), QStringLiteral("プランを読み込んでいます。"));
    int32_t total = 0;
    if (m_obj->GetFukuroSize(m_db, FUKURO_PLAN, &total) != KIT_OK) total = 0;
    int64_t asked = 0;
    status = planer::ReadPlanChoices(*m_obj, m_db, m_secretMode, &choices, [&steps, &asked, total] {
      steps.SetProgress(++asked, total);
      return steps.GoOn();
    });
  }
  if (status == KITERR_CANCELLED) return false;
  if (status != KIT_OK) {
    // A list that could not be read whole is no list of the plans: say so rather than show it.
    VAVARaraze(parentWidget()).UldaErrMsgDisp(status, 785, 0);
    return false;
  }
  std::vector<QString> titles;
  titles.reserve(choices.size());
  m_list->setUpdatesEnabled(false);
  for (const planer::CPlanChoice& c : choices) {
    auto* item = new QListWidgetItem(FromCp932(c.line), m_list);
    item->setData(Qt::UserRole, c.id);
    titles.push_back(FromCp932(c.title));
  }
  m_list->setUpdatesEnabled(true);
  static_cast<CPlanTitleList*>(m_list)->SetTitles(std::move(titles));
  return true;
}

void CPlanPrintSelectDialog::FitToLines() {
  // Wide enough for the longest line and tall enough for twenty, within
  // most of the screen; a longer list scrolls.
  const QFontMetrics metrics(m_list->font());
  int widest = 0;
  for (int i = 0; i < m_list->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(m_list->item(i)->text()));
  const int line = std::max(m_list->count() > 0 ? m_list->sizeHintForRow(0) : 0, metrics.height());
  const QMargins margins = layout()->contentsMargins();
  const int frame = 2 * m_list->frameWidth();
  const auto* buttons = findChild<QDialogButtonBox*>();
  const int below = layout()->spacing() + (buttons ? buttons->sizeHint().height() : 0);
  QSize wanted(margins.left() + frame + widest + m_list->verticalScrollBar()->sizeHint().width() + 12 + margins.right(),
               margins.top() + frame + 20 * line + below + margins.bottom());
  wanted = wanted.expandedTo(QSize(360, 0));
  if (const QScreen* screen = this->screen()) wanted = wanted.boundedTo(screen->availableGeometry().size() * 17 / 20);
  resize(wanted);
}

void CPlanPrintSelectDialog::accept() {
  QListWidgetItem* item = m_list->currentItem();
  if (!item || !item->isSelected()) return;
  const int32_t id = item->data(Qt::UserRole).toInt();
  int32_t folder = 0;
  // A plan that went meanwhile cannot be chosen: the dialog stays.
  if (planer::CheckPlanChoice(*m_obj, m_db, id, &folder) != 0) return;
  *m_planId = id;
  m_folder = folder;
  QDialog::accept();
}
