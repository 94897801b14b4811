/*
 * Lets the user edit five free-item names in combo boxes that also offer ready-made proposals. The
 * constructor keeps the names as read, and OK passes them with the edited ones to the merge, which
 * needs both to tell an edit from an untouched name. Closing a modified dialog asks first, and a
 * yes takes the same path as OK.
 */
#include "FreeItemNameDialog.h"

#include "AddressAppInfo.h"
#include "AddressAppInfoBlock.h"
#include "CodePage.h"
#include "FreeItemNameData.h"
#include "MessageBoxFlags.h"
#include "VAVARaraze.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr const char* kProposals[10] = {"交際録", "アシスタント", "誕生日", "血液型", "家族",
                                        "ニックネーム", "年賀状", "暑中見舞", "お中元", "お歳暮"};
}

CFreeItemNameDialog::CFreeItemNameDialog(long dbId, CULDAObj* db, QWidget* parent, CQuenbyApp* app)
    : QDialog(parent), m_dbId(static_cast<int32_t>(dbId)), m_db(db), m_app(app) {
  setWindowTitle(QStringLiteral("フリー項目名設定"));
  auto* grid = new QGridLayout(this);
  CAddressAppInfo info(m_db, m_dbId, m_app);
  info.LoadFreeNames();
  m_loaded = info.FreeNames();
  int row = 0;
  // The two headings take grid rows of their own: headings land on rows 0 and 3, names on 1, 2, 4,
  // 5 and 6, and the buttons on 7.
  for (int i = 0; i < 5; ++i) {
    if (i == 0) grid->addWidget(new QLabel(QStringLiteral("会社関連のフリー項目"), this), row++, 0, 1, 2);
    if (i == 2) grid->addWidget(new QLabel(QStringLiteral("個人関連のフリー項目"), this), row++, 0, 1, 2);
    const QString digits = QStringLiteral("１２３４５");
    grid->addWidget(new QLabel(QStringLiteral("フリー%1：").arg(digits.at(i)), this), row, 0);
    auto* combo = new QComboBox(this);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* p : kProposals) combo->addItem(QString::fromUtf8(p));
    combo->setEditText(FromCp932(info.FreeNames()[static_cast<size_t>(i)]));
    // 27 bytes at most, cut on a character boundary as typed.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo](const QString& text) {
      const std::string bytes = ToCp932(text);
      // Setting the text from code does not emit textEdited, so the cut does not call this handler
      // again.
      if (bytes.size() > kAppInfoNameBytes) combo->setEditText(FromCp932(Cp932Cut(bytes, kAppInfoNameBytes)));
      m_modified = true;
    });
    // Picking a proposal does not emit textEdited either, so it has to mark the dialog as modified
    // here.
    connect(combo, &QComboBox::activated, this, [this] { m_modified = true; });
    grid->addWidget(combo, row++, 1);
    m_combos[static_cast<size_t>(i)] = combo;
  }
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel->setAutoDefault(false);
  grid->addWidget(m_ok, row, 0);
  grid->addWidget(cancel, row, 1);
  connect(m_ok, &QPushButton::clicked, this, &CFreeItemNameDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &CFreeItemNameDialog::reject);
}

int CFreeItemNameDialog::DoModal() {
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CFreeItemNameDialog::Ok() {
  std::vector<std::string> mine = m_loaded;
  for (int i = 0; i < 5; ++i) {
    // Cut again because the handler above sees only typed text.
    const std::string name = Cp932Cut(ToCp932(m_combos[static_cast<size_t>(i)]->currentText()), kAppInfoNameBytes);
    // Leaves before anything is written, with the dialog still open.
    if (name.empty()) return;  // all five must be named
    mine[static_cast<size_t>(i)] = name;
  }
  // Without a database the default result has saved false, so it takes the failure path below with
  // status 0 and message 758.
  const CFreeNameSave saved = m_db ? SaveFreeNameChanges(*m_db, m_dbId, m_app, m_loaded, mine) : CFreeNameSave{};
  if (!saved.saved) {
    // Not written: say why, and keep the dialog with its edits.
    VAVARaraze(this).UldaErrMsgDisp(saved.status, saved.message, 0);
    return;
  }
  // A name another suite changed meanwhile, as this dialog did, keeps the
  // other's text: said, never overwritten unseen.
  if (!saved.refused.empty()) VAVARaraze(this).TmpWarnMessageBox(FreeNameRefusalText(saved.refused, saved.names));
  // Refused names do not keep the dialog open, since the other changes are already stored.
  accept();
}

void CFreeItemNameDialog::reject() {
  if (!m_modified) {
    QDialog::reject();
    return;
  }
  // Yes closes the dialog only if Ok gets as far as accept; an empty name or a failed save leaves
  // it open with the edits. The base reject is called for No, as this override would ask again.
  switch (VAVARaraze(this).WarnMessageBox(855, MB_YESNOCANCEL)) {
    case IDYES: Ok(); break;
    case IDNO: QDialog::reject(); break;
    default: break;
  }
}
