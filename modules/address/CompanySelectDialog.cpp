#include "CompanySelectDialog.h"

#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "ChangeList.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "MessageBoxFlags.h"
#include "MsgId.h"
#include "NestedLoopScope.h"
#include "Ostra.h"
#include "PIMListCtrl.h"
#include "PIMTabButton.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"
#include "WindowStyles.h"
#include "WorkSteps.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

#include <optional>

namespace {
constexpr int kTabIds[12] = {1093, 1094, 1095, 1096, 1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104};
constexpr const char* kTabTexts[12] = {"あ", "か", "さ", "た", "な", "は", "ま", "や", "ら", "わ", "ABC", "他"};
// Each row's kana menu, top to bottom (the row's first kana nearest the tab).
constexpr const char* kMenuKana[10] = {"おえういあ", "こけくきか", "そせすしさ", "とてつちた", "のねぬにな",
                                       "ほへふひは", "もめむみま", "よゆや",     "ろれるりら", "んわ"};
// The kana a tab click jumps to: the row's first.
constexpr const char* kDefaultKana[12] = {"あ", "か", "さ", "た", "な", "は", "ま", "や", "ら", "わ", "Ａ", ""};
constexpr int kListTop = 24;
constexpr int kNameColumn = 2;
constexpr int kTelColumn = 3;
}  // namespace

CCompanySelectDialog::CCompanySelectDialog(QWidget* parent, long dbId, COstra* host)
    : QDialog(parent), m_obj(std::make_unique<CULDAObj>()), m_dbId(static_cast<int32_t>(dbId)), m_host(host) {
  setWindowTitle(QStringLiteral("会社名選択"));
  m_obj->Init(this);
  if (m_dbId == -1) m_obj->GetDefaultDBID(&m_dbId);
  m_registration.SetObj(m_obj.get());
  m_registration.Add(m_dbId, FUKURO_ADDRESSBOOK, 0);
  m_registration.Register();
  m_secretMode = SecretModeNow();

  auto* hint = new QLabel(QStringLiteral("会社名をひとつ選択してください。"), this);
  hint->move(8, 4);
  m_list = new CPIMListCtrl(123, this);
  m_list->Create(QRect(8, kListTop, 340, 180), this, 106, WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 512, 6, -1, -1);
  // The suite's list keeps its first two columns for a check box and a
  // picture, which company rows have not: they stay hidden, and the name and
  // the telephone come after them.
  m_list->InsertColumn(0, "", 1, 2);
  m_list->InsertColumn(1, "", 1, 2);
  m_list->InsertColumn(kNameColumn, Utf8ToCp932("会社名"), 197, 2);
  m_list->InsertColumn(kTelColumn, Utf8ToCp932("(会)ＴＥＬ１"), 110, 2);
  if (auto* report = qobject_cast<QTableView*>(m_list->GetView())) {
    report->setColumnHidden(0, true);
    report->setColumnHidden(1, true);
  }
  for (int i = 0; i < 12; ++i) {
    m_tabs[static_cast<size_t>(i)] = new CPIMTabButton(QString::fromUtf8(kTabTexts[i]), kTabIds[i], this);
  }
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &CCompanySelectDialog::Ok);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

  m_settings = ReadCompanySettings(*m_obj, m_dbId);
  resize(360, 270);
  setMinimumSize(360, 270);  // never smaller than it opens
  PressTab(m_settings.row);
  ShowRow();
  // The company chosen last time is selected again when it is still listed.
  for (int i = 0; i < m_list->GetItemCount(); ++i) {
    if (m_settings.tip != 0 && m_list->GetTipID(i) == m_settings.tip) {
      m_list->SetCurPos(i, 1);
      m_list->SetTopIndex(i);
      break;
    }
  }
}

CCompanySelectDialog::~CCompanySelectDialog() {
  // Handed back while the database object is still open.
  m_registration.Release();
  m_obj->End();
}

int CCompanySelectDialog::DoModal() {
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int CCompanySelectDialog::SecretModeNow() {
  return m_host ? m_host->GetSecretMode(m_dbId) : 0;
}

void CCompanySelectDialog::SetSecretMode(long mode) {
  if (static_cast<int>(mode) == m_secretMode) return;
  m_secretMode = static_cast<int>(mode);
  m_loaded.fill(false);
  const int selected = m_list->GetCurSel();
  ShowRow();
  m_list->SetCurPos(selected >= 0 && selected < m_list->GetItemCount() ? selected : 0, 1);
}

void CCompanySelectDialog::ShowRow() {
  const auto r = static_cast<size_t>(m_settings.row - 1);
  if (!m_loaded[r]) {
    int32_t status = KIT_OK;
    {
      // The engine passes every address whose company reading lies outside the row: at a million, a second
      // or more. The wait box comes after a moment, over the dialog (over its window while it is not shown
      // yet), and 中止 leaves the row unread, to be read when it is next shown.
      CWorkSteps steps(isVisible() ? this : parentWidget(), QStringLiteral("会社名を読み込んでいます。"));
      // A change notice that the box lets in meanwhile is kept for the read's end: a read of its own would
      // set its search on the folder this read goes through.
      do {
        m_changedMeanwhile = false;
        m_rowReading = true;
        if (m_host) m_secretMode = SecretModeNow();
        status = LoadCompanyRow(*m_obj, m_dbId, m_settings.row, m_secretMode, &m_rows[r],
                                [&steps] { return steps.GoOn(); });
        m_rowReading = false;
        if (m_changedMeanwhile) m_loaded.fill(false);
      } while (m_changedMeanwhile && status != KITERR_CANCELLED);
    }
    if (status == KIT_OK) {
      m_loaded[r] = true;
    } else if (status != KITERR_CANCELLED) {
      // A failed read never looks like a complete row: say so, try again next time.
      std::optional<CModalBracket> modal;
      if (m_host) modal.emplace(*m_host, this);
      VAVARaraze(this).UldaErrMsgDisp(status, 785, 0);
    }
  }
  m_list->SetRedraw(false);
  m_list->DeleteAllData();
  const CompanyRow& row = m_rows[r];
  for (int i = 0; i < row.count; ++i) {
    const auto k = static_cast<size_t>(i);
    m_list->AddData({std::string(), std::string(), row.names[k], row.tel1[k]}, 0, static_cast<int32_t>(row.ids[k]), 0);
  }
  m_list->SetRedraw(true);
}

void CCompanySelectDialog::PressTab(int row) {
  for (int i = 0; i < 12; ++i) m_tabs[static_cast<size_t>(i)]->SetState(i == row - 1 ? 1 : 0);
}

void CCompanySelectDialog::OnKana(int row, const std::string& kana) {
  if (row < 1 || row > 12) return;
  if (row != m_settings.row) {
    const int32_t tip = m_settings.tip;
    m_settings = CompanyRowSettings(row);
    m_settings.tip = tip;
    ShowRow();
    PressTab(row);
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int at = FindCompanyJump(m_rows[static_cast<size_t>(row - 1)], kana);
  m_list->SetTopIndex(at < 0 ? 0 : at);
  QApplication::restoreOverrideCursor();
  m_list->setFocus();
}

void CCompanySelectDialog::ShowKanaMenu(int row) {
  PressTab(row);
  if (row > 10) {
    OnKana(row, kDefaultKana[row - 1]);
    return;
  }
  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(this);
  QMenu menu(this);
  const QString kana = QString::fromUtf8(kMenuKana[row - 1]);
  for (const QChar c : kana) {
    QAction* a = menu.addAction(QString(c));
    connect(a, &QAction::triggered, this, [this, row, c] { OnKana(row, ToCp932(QString(c))); });
  }
  // The menu stands above its tab, placed by its measured height: a fixed
  // 16 pixels an item would let it cover the tab in a larger font.
  CPIMTabButton* tab = Tab(row);
  const QPoint at = tab->mapToGlobal(QPoint(tab->width() - 2, -2 - menu.sizeHint().height()));
  menu.exec(at);
  PressTab(m_settings.row);
}

void CCompanySelectDialog::Ok() {
  const int selected = m_list->GetCurSel();
  const CompanyRow& row = m_rows[static_cast<size_t>(m_settings.row - 1)];
  if (selected < 0 || selected >= row.count) {
    m_name.clear();
    return;  // nothing chosen: the dialog stays
  }
  m_settings.tip = m_list->GetTipID(selected);
  WriteCompanySettings(*m_obj, m_dbId, m_settings);
  m_name = row.names[static_cast<size_t>(selected)];
  m_reading = row.readings[static_cast<size_t>(selected)];
  m_registration.Release();
  accept();
}

bool CCompanySelectDialog::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QDialog::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISEDATA) {
    const auto kind = static_cast<int32_t>(m->wParam());
    CAdviseDataGuard guard(*m_obj, kind);
    if (m_rowReading) {
      // A row's read lets the events through under its box: it reads again when it ends.
      m_changedMeanwhile = true;
      return true;
    }
    // A change, an addition or a deletion anywhere may move companies
    // between rows: every row is read again when next shown, the shown one now.
    m_loaded.fill(false);
    const int32_t selectedTip = m_list->GetCurSel() >= 0 ? m_list->GetTipID(m_list->GetCurSel()) : 0;
    ShowRow();
    for (int i = 0; selectedTip && i < m_list->GetItemCount(); ++i) {
      if (m_list->GetTipID(i) == selectedTip) m_list->SetCurPos(i, 1);
    }
    return true;
  }
  for (int i = 0; i < 12; ++i) {
    if (static_cast<WPARAM>(kTabIds[i]) != m->wParam()) continue;
    if (message == MsgId[17]) {
      PressTab(i + 1);
      OnKana(i + 1, kDefaultKana[i]);
      return true;
    }
    if (message == MsgId[16]) {
      ShowKanaMenu(i + 1);
      return true;
    }
  }
  return QDialog::event(e);
}

void CCompanySelectDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int w = width(), h = height();
  const int listW = w - 16, listH = h - kListTop - 70;
  m_list->setGeometry(8, kListTop, listW, listH);
  m_list->SetColumnWidth(kNameColumn, std::max(40, listW - 110 - 4 - 18));
  int x = 8;
  for (int i = 0; i < 12; ++i) {
    const int tw = i == 10 ? 26 : 24;
    m_tabs[static_cast<size_t>(i)]->setGeometry(x, kListTop + listH + 2, tw, 23);
    x += tw;
  }
  const QSize b = m_ok->sizeHint();
  m_cancel->setGeometry(8 + listW - b.width(), kListTop + listH + 30, b.width(), b.height());
  m_ok->setGeometry(8 + listW - 2 * b.width() - 13, kListTop + listH + 30, b.width(), b.height());
}
