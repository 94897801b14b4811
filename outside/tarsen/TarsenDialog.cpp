/*
 * Turns a typed postal code or address into a list of dictionary candidates and hands back the one
 * the user picks. DoModal opens the dictionary, searches for whatever a caller filled in
 * beforehand, then runs the window. Both searches end in ShowCandidates, which keeps m_found and
 * the list rows in step; UpdateOk decides from the current row whether it can be taken, and Take
 * copies it into the result strings and closes. Batch callers skip the window: ZipInitiate has to
 * succeed before AddressToZip can find anything.
 */
#include "TarsenDialog.h"

#include "CodePage.h"
#include "MessageBoxFlags.h"
#include "ZipDictionary.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr size_t kListLimit = 500;  // a three-digit code can name thousands
}

CTarsenDialog::CTarsenDialog(QWidget* parent)
    : QDialog(parent), m_dict(std::make_unique<CZipDictionary>()) {
  setWindowTitle(QStringLiteral("郵便番号と住所の変換"));
  auto* grid = new QGridLayout;
  m_codeEdit = new QLineEdit(this);
  m_addressEdit = new QLineEdit(this);
  auto* byCode = new QPushButton(QStringLiteral("住所を検索(&Z)"), this);
  auto* byAddress = new QPushButton(QStringLiteral("郵便番号を検索(&A)"), this);
  // Push buttons in a QDialog are auto-default unless told otherwise, so Return could click a
  // search button or Cancel. Switching it off on those three leaves OK as the only one Return can
  // reach.
  byCode->setAutoDefault(false);
  byAddress->setAutoDefault(false);
  grid->addWidget(new QLabel(QStringLiteral("郵便番号:"), this), 0, 0);
  grid->addWidget(m_codeEdit, 0, 1);
  grid->addWidget(byCode, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("住所:"), this), 1, 0);
  grid->addWidget(m_addressEdit, 1, 1);
  grid->addWidget(byAddress, 1, 2);

  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setHeaderLabels({QStringLiteral("郵便番号"), QStringLiteral("都道府県"),
                           QStringLiteral("市区町村"), QStringLiteral("町域"),
                           QStringLiteral("備考")});
  m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_status = new QLabel(this);
  m_status->setWordWrap(true);
  // The status may name the dictionary's path, a folder a person named:
  // shown as it stands, never laid out as markup.
  m_status->setTextFormat(Qt::PlainText);

  auto* buttons = new QDialogButtonBox(this);
  m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cancel->setAutoDefault(false);

  auto* box = new QVBoxLayout(this);
  box->addLayout(grid);
  box->addWidget(m_list, 1);
  box->addWidget(m_status);
  box->addWidget(buttons);
  resize(640, 400);

  connect(byCode, &QPushButton::clicked, this, &CTarsenDialog::SearchByCode);
  connect(byAddress, &QPushButton::clicked, this, &CTarsenDialog::SearchByAddress);
  // Return in a field searches for what it holds; once the list shows the
  // answers for that very text and one of them is chosen, Return takes it,
  // as OK does.
  connect(m_codeEdit, &QLineEdit::returnPressed, this, [this] {
    if (m_codeEdit->text() == m_searchedCode && m_ok->isEnabled()) Take();
    else SearchByCode();
  });
  connect(m_addressEdit, &QLineEdit::returnPressed, this, [this] {
    if (m_addressEdit->text() == m_searchedAddress && m_ok->isEnabled()) Take();
    else SearchByAddress();
  });
  connect(m_list, &QTreeWidget::currentItemChanged, this, &CTarsenDialog::UpdateOk);
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (m_ok->isEnabled()) {
      Take();
    }
  });
  // Goes to Take, not straight to accept(), so the result strings are filled before the dialog
  // closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &CTarsenDialog::Take);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  UpdateOk();
}

// Defaulted here because the header only forward-declares CZipDictionary, and unique_ptr needs the
// complete type to delete it.
CTarsenDialog::~CTarsenDialog() = default;

void CTarsenDialog::keyPressEvent(QKeyEvent* event) {
  // Enter in a field searches (returnPressed); it must not also take whatever
  // the list held before the search through the default button.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (focusWidget() == m_codeEdit || focusWidget() == m_addressEdit)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Also sets the result string, so after a cancel the getter still returns what the caller passed
// in.
void CTarsenDialog::SetZipCodeString(const std::string& code) {
  m_zipCode = code;
  m_codeEdit->setText(FromCp932(code));
}

void CTarsenDialog::SetAddressString(const std::string& address) {
  m_address = address;
  m_addressEdit->setText(FromCp932(address));
}

// Cheap to call before every search: an open dictionary is kept as it is, while a failed open is
// tried again on the next call. The status is stored for MissingFileText to word the reason.
int CTarsenDialog::ZipInitiate() {
  if (m_dict->IsOpen()) {
    return 0;
  }
  const ZipOpenStatus status = m_dict->Open(CZipDictionary::DefaultPath());
  m_openStatus = static_cast<int>(status);
  return status == ZipOpenStatus::Ok ? 0 : -1;
}

void CTarsenDialog::ZipTerminate() {
  m_dict->Close();
}

// An unopened dictionary and an address without a match both answer 0; only ZipInitiate's result
// tells them apart.
int CTarsenDialog::AddressToZip(std::string_view address, std::vector<std::string>& codes) {
  codes.clear();
  if (!m_dict->IsOpen()) {
    return 0;
  }
  for (const ZipCandidate& c : m_dict->FindByAddress(address)) {
    codes.push_back(c.CodeString());
  }
  if (codes.empty()) {
    return 0;
  }
  return codes.size() == 1 ? 1 : 2;
}

QString CTarsenDialog::MissingFileText() const {
  const QString path = QString::fromStdString(CZipDictionary::DefaultPath());
  switch (static_cast<ZipOpenStatus>(m_openStatus)) {
    case ZipOpenStatus::Missing:
      return QStringLiteral("郵便番号辞書ファイル %1 が見つかりません。").arg(path);
    case ZipOpenStatus::WrongVersion:
      return QStringLiteral("郵便番号辞書ファイル %1 は、このプログラムでは読めない版です。").arg(path);
    // Reached only after a failed open, so what remains here is a damaged file.
    default:
      return QStringLiteral("郵便番号辞書ファイル %1 が壊れています。").arg(path);
  }
}

int CTarsenDialog::DoModal() {
  if (ZipInitiate() < 0) {
    // Parented to this dialog's own parent, since the dialog itself has not been shown yet.
    QMessageBox box(QMessageBox::Warning, windowTitle(), MissingFileText(), QMessageBox::Ok, parentWidget());
    box.setTextFormat(Qt::PlainText);  // the path as it stands
    box.exec();
    return IDCANCEL;
  }
  // A code takes precedence when both fields are filled. Searching before exec() means the window
  // appears with its answers already listed.
  if (!m_codeEdit->text().trimmed().isEmpty()) {
    SearchByCode();
  } else if (!m_addressEdit->text().trimmed().isEmpty()) {
    SearchByAddress();
  }
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CTarsenDialog::SearchByCode() {
  if (ZipInitiate() < 0) {
    m_status->setText(MissingFileText());
    return;
  }
  // Kept exactly as typed, because the Return handler compares it with the field's text. The other
  // field's text is cleared since the list no longer answers it.
  m_searchedCode = m_codeEdit->text();
  m_searchedAddress.clear();
  const std::string typed = ToCp932(m_codeEdit->text());
  // One more than is shown, so that ShowCandidates can tell exactly 500 matches from a list that
  // had to be cut.
  std::vector<ZipCandidate> found = m_dict->FindByCode(typed, kListLimit + 1);
  if (found.empty() && !typed.empty()) {
    // Must come before the message, because ShowCandidates clears the status for an empty list. An
    // empty field skips this branch and gets no message.
    ShowCandidates({}, true);
    m_status->setText(QStringLiteral("該当する住所が見つかりません。郵便番号は3桁、5桁または7桁の数字で入力してください。"
                                     "事業所の個別番号は辞書にありません。"));
    return;
  }
  ShowCandidates(std::move(found), true);
}

void CTarsenDialog::SearchByAddress() {
  if (ZipInitiate() < 0) {
    m_status->setText(MissingFileText());
    return;
  }
  m_searchedAddress = m_addressEdit->text();
  m_searchedCode.clear();
  ShowCandidates(m_dict->FindByAddress(ToCp932(m_addressEdit->text())), false);
  if (m_found.empty()) {
    m_status->setText(QStringLiteral("該当する郵便番号が見つかりません。"));
  }
}

void CTarsenDialog::ShowCandidates(std::vector<ZipCandidate> found, bool byCode) {
  const bool cut = found.size() > kListLimit;
  if (cut) {
    found.resize(kListLimit);
  }
  m_found = std::move(found);
  m_list->clear();
  for (size_t i = 0; i < m_found.size(); ++i) {
    const ZipCandidate& c = m_found[i];
    // A five-digit group is padded by halves: 606 gives 606 / 100 = 6 and 606 % 100 = 6, shown as
    // "006-06××".
    QString code = c.digits == 7 ? FromCp932(c.CodeString())
                                 : QStringLiteral("%1-%2××").arg(c.code / 100, 3, 10, QLatin1Char('0'))
                                       .arg(c.code % 100, 2, 10, QLatin1Char('0'));
    QString remark;
    if (c.buildingGroup) {
      remark = QStringLiteral("ビル（階ごとの番号はまとめて表示）");
    } else if (c.level == ZipMatchLevel::CityOnly) {
      remark = QStringLiteral("町域なし（市区町村のみ）");
    } else if (c.note) {
      remark = QStringLiteral("番地による区分");
    }
    auto* item = new QTreeWidgetItem(
        m_list, {code, FromCp932(c.prefecture), FromCp932(c.city), FromCp932(c.town), remark});
    // The row carries its index into m_found, which UpdateOk and Take use to get back to the
    // candidate.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
  }
  // A sole answer is selected at once, so Return or OK can take it without a click.
  if (m_found.size() == 1) {
    m_list->setCurrentItem(m_list->topLevelItem(0));
  }
  if (m_found.empty()) {
    m_status->clear();
  } else if (cut) {
    m_status->setText(QStringLiteral("候補が多いため、先頭の%1件だけを表示しています。").arg(kListLimit));
  } else if (m_found.size() > 1) {
    m_status->setText(byCode ? QStringLiteral("候補が%1件あります。住所を選んでください。").arg(m_found.size())
                             : QStringLiteral("候補が%1件あります。郵便番号を選んでください。").arg(m_found.size()));
  } else {
    m_status->clear();
  }
  // Has to run last: for a single building group it writes its hint over the status just cleared
  // above.
  UpdateOk();
}

void CTarsenDialog::UpdateOk() {
  const QTreeWidgetItem* item = m_list->currentItem();
  bool ok = false;
  if (item) {
    const auto i = static_cast<size_t>(item->data(0, Qt::UserRole).toInt());
    // A building group listed by five digits has no code of its own to take.
    ok = i < m_found.size() && m_found[i].digits == 7;
    if (i < m_found.size() && m_found[i].digits != 7) {
      m_status->setText(QStringLiteral("このビルの郵便番号は、7桁で入力して検索してください。"));
    }
  }
  m_ok->setEnabled(ok);
}

void CTarsenDialog::Take() {
  const QTreeWidgetItem* item = m_list->currentItem();
  // UpdateOk enabled OK only for an index inside m_found with a seven-digit code, so the lookup
  // below needs no range check.
  if (!item || !m_ok->isEnabled()) {
    return;
  }
  const ZipCandidate& c = m_found[static_cast<size_t>(item->data(0, Qt::UserRole).toInt())];
  m_zipCode = c.CodeString();
  // For a note entry Address() leaves out the town, so the result can be shorter than the row
  // displayed.
  m_address = c.Address();
  accept();
}
