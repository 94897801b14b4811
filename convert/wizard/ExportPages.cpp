/*
 * Carries the user through an export: way, kind of data, target file and options, confirmation,
 * the run itself and the count of records written. The pages share one choices object taken from
 * the sheet; a page's validatePage checks what was entered and stores it there, and later pages
 * read it back, so the order of the pages matters. Ways 1 and 2 export a kind of data from a
 * database and pass through the attribute page, while ways 3 and 4 export the caller's selection
 * and skip it. The progress page turns the choices into a job, which a worker runs, and the run's
 * end decides between the result page and an error end.
 */
#include "ExportPages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <filesystem>
#include <sys/stat.h>

#include "CallerKind.h"
#include "CodePage.h"
#include "ConversionRunner.h"
#include "ExportCollect.h"
#include "ExportChoices.h"
#include "ExportFileName.h"
#include "ExportSheet.h"
#include "ExportWays.h"
#include "ExportWorker.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "SelectionKindCheck.h"
#include "PIMListWaitBox.h"
#include "PIMPopCal.h"
#include "PelmarConv.h"
#include "QuenbyApp.h"
#include "TruvelProp.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"

namespace {

const char kExportTitle[] = "Korvastel テキストエクスポート";

// Where a failed read of the chosen kind's records is said to have happened
// (the error box's context number).
enum EReadPlace { kKindCounted = 0, kRecordsCollected = 1, kPeriodCounted = 2 };

// A read of the chosen kind's records that failed: said in words on owner's
// page, which stays. A folder that cannot be read is no empty folder: said
// as one, its records would be hidden, or an export of only a part of them
// said to be done.
bool ReadSucceeded(QWidget* owner, int32_t status, EReadPlace place) {
  // Success shows nothing, so callers can put this straight into a condition. On false the user
  // has already been told, and the caller just returns false to keep the page.
  if (status == KIT_OK) return true;
  VAVARaraze(owner).UldaErrMsgDisp(status, 785, place);
  return false;
}

// The number of records of the chosen attribute's folder, in *count; false,
// said, when it cannot be read.
bool CountChosenKind(QWidget* owner, CExportChoices& choices, int attribute, EReadPlace place, int32_t* count) {
  *count = 0;
  CULDAObj* db = choices.GetDatabaseObject();
  // With no database object the call succeeds with a count of 0, so callers handle it like an
  // empty folder and not like a failed read.
  if (!db) return true;
  return ReadSucceeded(
      owner, db->GetFukuroSize(choices.GetDatabaseId(), static_cast<int32_t>(GetExportAttributeFolder(attribute)), count),
      place);
}

}  // namespace

// ---------------------------------------------------------------- way page

CExportWaySelectPage::CExportWaySelectPage(IExportSheet* sheet) : m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kExportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("ｴｸｽﾎﾟｰﾄの方法を選択してください"), this));
  m_list = new QListWidget(this);
  layout->addWidget(m_list);
  m_faceGroup = new QGroupBox(QStringLiteral("ｱﾄﾞﾚｽ帳ﾃﾞｰﾀの取り扱い"), this);
  auto* faceLayout = new QVBoxLayout(m_faceGroup);
  auto* hint = new QLabel(
      QStringLiteral("ﾃﾞｰﾀをKorvastel CSV形式に変換する場合、ｱﾄﾞﾚｽ帳の顔画像を出力するかを指定することができます。"),
      m_faceGroup);
  hint->setWordWrap(true);
  faceLayout->addWidget(hint);
  m_faceOn = new QRadioButton(QStringLiteral("顔画像を出力する"), m_faceGroup);
  m_faceOff = new QRadioButton(QStringLiteral("顔画像を出力しない"), m_faceGroup);
  m_faceOn->setChecked(true);
  faceLayout->addWidget(m_faceOn);
  faceLayout->addWidget(m_faceOff);
  layout->addWidget(m_faceGroup);
  // FillWays also moves the current row, and m_filling tells its moves from the user's. Without
  // that flag the preselected row would count as the user's choice and be held on to when the list
  // is built again.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_filling) m_userChose = true;
    // Clearing the list reports row -1; there is no way to act on then, so the database and the
    // title are left alone.
    if (row >= 0) {
      m_choices.SetDatabaseId(m_choices.GetCallerDatabaseId());
      m_sheet->OnUpdateTitle();
    }
    UpdateFaceGroup();
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { wizard()->next(); });
}

CExportWaySelectPage::~CExportWaySelectPage() = default;

// The list and the kind check are set up once. A later call refreshes just the face image group
// and the title, so the user's choice and the progress of the check are kept.
void CExportWaySelectPage::initializePage() {
  if (!m_filled) {
    m_filled = true;
    // A plain CSV file holds one record kind, whichever window hands the
    // records over: the kinds of the selection of every caller that may
    // offer it are read.
    const CSelectTips* selection = m_choices.GetSelection();
    // Asks which ways would be offered if the plain form were possible. If way 3 is not among them
    // even then, the selection's records need not be read, and m_kindCheck stays null, which the
    // other methods take as no objection to the plain form.
    bool plainOffered = false;
    if (selection)
      for (const SExportWayEntry& entry :
           BuildExportWayList(m_choices.GetCallerKind(), true, m_choices.GetScope(), true).entries)
        plainOffered = plainOffered || entry.way == 3;
    if (plainOffered) {
      m_kindCheck = std::make_unique<CSelectionKindCheck>(m_choices.GetDatabaseObject(),
                                                          m_choices.GetCallerDatabaseId(), *selection);
      // A selection of up to a slice is known before the page shows,
      // however long its reading takes.
      m_kindCheck->Step(kKindCheckSlice, INT_MAX);
      // More than one slice is left to read. A timer of interval 0 fires when the event loop has
      // handled its waiting events, so the rest is read slice by slice while the page stays
      // usable.
      if (m_kindCheck->State() == CSelectionKindCheck::EState::Reading) {
        m_kindTimer = new QTimer(this);
        m_kindTimer->setInterval(0);
        connect(m_kindTimer, &QTimer::timeout, this, [this] { CheckKinds(); });
        m_kindTimer->start();
      }
    }
    // While kinds are still being read PlainHolds is false, so this first list is built as if the
    // plain form were impossible. CheckKinds builds it again if the reading ends well.
    FillWays(PlainHolds());
  }
  UpdateFaceGroup();
  m_sheet->OnUpdateTitle();
}

void CExportWaySelectPage::FillWays(bool plainHolds) {
  // Must be read before the list is cleared, since clearing deletes the items. The choice is kept
  // by way number and not by row: if the user picked way 4 in row 0 and the new list has it in row
  // 1, current becomes 1. A value of -1 matches no way offered, so the list's own preselection
  // stands; the same happens when the chosen way is no longer listed.
  const int chosen = m_userChose && m_list->currentItem() ? m_list->currentItem()->data(Qt::UserRole).toInt() : -1;
  const SExportWayList ways = BuildExportWayList(m_choices.GetCallerKind(), m_choices.GetSelection() != nullptr,
                                                 m_choices.GetScope(), plainHolds);
  // Covers both the clearing and the setCurrentRow below, as each can emit currentRowChanged.
  m_filling = true;
  m_list->clear();
  int current = ways.preselected;
  for (size_t i = 0; i < ways.entries.size(); ++i) {
    auto* item = new QListWidgetItem(FromCp932(ways.entries[i].text), m_list);
    item->setData(Qt::UserRole, ways.entries[i].way);
    if (ways.entries[i].way == chosen) current = static_cast<int>(i);
  }
  m_list->setCurrentRow(current);
  m_filling = false;
  UpdateFaceGroup();
}

// One tick of the background check. It reads a slice within the time limit and returns while more
// is left, and the timer calls it again. Once the reading has ended the timer stops, and the list
// is rebuilt if the plain form turned out possible and way 3 is not in it yet.
void CExportWaySelectPage::CheckKinds() {
  // Only while the page is up: once the user has gone on, the export reads
  // the records itself.
  if (!isVisible()) {
    m_kindTimer->stop();
    return;
  }
  using EState = CSelectionKindCheck::EState;
  if (m_kindCheck->Step(kKindCheckSlice, kKindCheckSliceMs) == EState::Reading) return;
  m_kindTimer->stop();
  // A selection the plain form cannot take leaves the list as it is. If way 3 is in it all the
  // same, ChosenWay gives the reason when the user tries to go on.
  if (!PlainHolds()) return;
  for (int row = 0; row < m_list->count(); ++row)
    if (m_list->item(row)->data(Qt::UserRole).toInt() == 3) return;  // offered already
  FillWays(true);
}

// Tells whether the plain form may be offered as far as is known now. A check that is still
// reading counts as no; a finished one counts as yes when GetPlainWayRefusal has nothing to say
// against it.
bool CExportWaySelectPage::PlainHolds() const {
  if (!m_kindCheck) return true;
  const CSelectionKindCheck::EState state = m_kindCheck->State();
  return state != CSelectionKindCheck::EState::Reading && GetPlainWayRefusal(state, m_kindCheck->Kind()).empty();
}

bool CExportWaySelectPage::WaysKnown() const {
  return !m_kindCheck || m_kindCheck->State() != CSelectionKindCheck::EState::Reading;
}

// CheckKinds stops the timer when it finds the page hidden, so a user who comes back before the
// reading has ended needs it started again here.
void CExportWaySelectPage::showEvent(QShowEvent* event) {
  QWizardPage::showEvent(event);
  if (m_kindTimer && !WaysKnown()) m_kindTimer->start();
}

void CExportWaySelectPage::UpdateFaceGroup() {
  QListWidgetItem* item = m_list->currentItem();
  // There is no current item while FillWays has the list cleared. The group then keeps its state
  // until the new row is set.
  if (!item) return;
  const int way = item->data(Qt::UserRole).toInt();
  m_faceGroup->setEnabled(way == 2 || way == 4);
}

// Reads the remaining kinds to the end in a nested event loop, under a box with a stop button.
// True means the state is no longer Reading, which includes a reading that ended badly, so the
// caller still has to ask for a refusal. False means the user gave up.
bool CExportWaySelectPage::FinishKinds() {
  using EState = CSelectionKindCheck::EState;
  if (!m_kindCheck || m_kindCheck->State() != EState::Reading) return true;
  // The page's own timer would go on firing in the nested loop and step the same check beside the
  // local one.
  if (m_kindTimer) m_kindTimer->stop();
  // The pointer turns null if the box is deleted while the loop runs. The slice handler tests it
  // before use, and the delete after the loop then does nothing.
  QPointer<CPIMListWaitBox> box = new CPIMListWaitBox(this, QStringLiteral("選択されたﾃﾞｰﾀの属性を調べています。"));
  box->setObjectName(QStringLiteral("kindCheckBox"));
  QEventLoop loop;
  bool stopped = false;
  connect(box, &CPIMListWaitBox::stopped, &loop, [&] {
    stopped = true;
    loop.quit();
  });
  // The slices go on between the box's events, so that it moves and
  // answers 中止.
  QTimer slices;
  slices.setInterval(0);
  connect(&slices, &QTimer::timeout, &loop, [&] {
    if (m_kindCheck->Step(kKindCheckSlice, kKindCheckSliceMs) != EState::Reading) {
      loop.quit();
      return;
    }
    if (box) box->SetProgress(m_kindCheck->ReadCount(), m_kindCheck->Total());
  });
  box->SetProgress(m_kindCheck->ReadCount(), m_kindCheck->Total());
  QApplication::setOverrideCursor(Qt::ArrowCursor);  // the box is an answer to wait for
  box->show();
  slices.start();
  loop.exec();
  slices.stop();
  QApplication::restoreOverrideCursor();
  delete box.data();
  // A stop that arrives when the last slice has already been read does not count as giving up: the
  // kinds are known, so the way can be judged.
  if (stopped && m_kindCheck->State() == EState::Reading) {
    if (m_kindTimer) m_kindTimer->start();  // the page goes on learning them
    return false;
  }
  return true;
}

// Gives the chosen way, or -1 when the page must stay. The way is stored in the choices after the
// checks have passed, so a refused choice leaves the earlier one in place.
int CExportWaySelectPage::ChosenWay() {
  CWaitCursorScope wait;
  QListWidgetItem* item = m_list->currentItem();
  // A list can have a current item that is not selected, and such a row does not count as a
  // choice.
  if (!item || !item->isSelected()) return -1;
  const int way = item->data(Qt::UserRole).toInt();
  if (way == 3 && m_kindCheck) {
    // Never chosen on a guess: kinds still being read are read to the end
    // first, under a box; given up, the page stays.
    if (!FinishKinds()) return -1;
    // A mix of kinds, or a kind the plain form has no line for, is refused
    // here, before a file is asked for and long before the run would fail.
    const std::string refusal = GetPlainWayRefusal(m_kindCheck->State(), m_kindCheck->Kind());
    if (!refusal.empty()) {
      VAVARaraze(this).TmpInfoMessageBox(refusal);
      return -1;
    }
  }
  m_choices.SetWay(way);
  // The face image setting concerns the suite CSV form. For ways 1 and 3 the stored value is left
  // untouched.
  if (way == 2 || way == 4) m_choices.SetFaceImages(m_faceOn->isChecked() ? 1 : 0);
  return way;
}

bool CExportWaySelectPage::validatePage() { return ChosenWay() > 0; }

// QWizard validates a page before it moves on, so by then ChosenWay has stored the way that is
// read here. Ways 3 and 4 already have their records in the caller's selection and need no kind of
// data.
int CExportWaySelectPage::nextId() const {
  const int way = m_choices.GetWay();
  return way == 3 || way == 4 ? IExportSheet::kFilePage : IExportSheet::kAttributePage;
}

// ----------------------------------------------------------- attribute page

CExportAttribSelectPage::CExportAttribSelectPage(IExportSheet* sheet) : m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kExportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("変換元の属性を選択してください。"), this));
  m_list = new QListWidget(this);
  layout->addWidget(m_list);
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { wizard()->next(); });
}

// Keeps the list in step with the way, which may have changed since the last visit. Kinds 0 to 4
// stay in for good; 5 to 9 are added for way 2 and taken out for way 1, so the current row
// survives where it can.
void CExportAttribSelectPage::initializePage() {
  const int way = m_choices.GetWay();
  if (!m_filled) {
    for (int a = 0; a <= 4; ++a) {
      auto* item = new QListWidgetItem(FromCp932(GetExportAttributeText(a)), m_list);
      item->setData(Qt::UserRole, a);
    }
    m_list->setCurrentRow(0);
    m_filled = true;
  }
  if (way == 1) {
    // Goes from the last row up, because taking a row out shifts the ones below it and a downward
    // loop would skip some.
    for (int row = m_list->count() - 1; row >= 0; --row)
      if (m_list->item(row)->data(Qt::UserRole).toInt() >= 5) delete m_list->takeItem(row);
    if (m_list->currentRow() < 0) m_list->setCurrentRow(0);
  } else if (way == 2 && m_list->count() == 5) {
    for (int a = 5; a <= 9; ++a) {
      auto* item = new QListWidgetItem(FromCp932(GetExportAttributeText(a)), m_list);
      item->setData(Qt::UserRole, a);
    }
  }
  m_sheet->OnUpdateTitle();
}

bool CExportAttribSelectPage::CheckChosenKind() {
  QListWidgetItem* item = m_list->currentItem();
  if (!item) return false;
  const int attribute = item->data(Qt::UserRole).toInt();
  // Stored before the count, since the message for an empty folder takes the attribute's name from
  // the choices.
  m_choices.SetAttribKind(attribute);
  // Kinds 6 to 9 are not counted here. What they hold depends on the kind of schedule chosen on
  // the file page, which collects their records and refuses an empty result itself.
  if (attribute > 5) return true;
  int32_t count = 0;
  if (!CountChosenKind(this, m_choices, attribute, kKindCounted, &count)) return false;
  if (count > 0) return true;
  const std::string text =
      BuildEmptyFolderMessage(m_choices.GetWay(), m_choices.GetDatabaseName(), m_choices.GetAttributeName());
  // An empty folder does not rule out a plain CSV export, so way 1 asks, with No as the default
  // button. Way 2 gets a plain warning and stays on the page.
  if (m_choices.GetWay() == 1)
    return VAVARaraze(this).TmpWarnMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
  VAVARaraze(this).TmpWarnMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool CExportAttribSelectPage::validatePage() { return CheckChosenKind(); }

int CExportAttribSelectPage::nextId() const { return IExportSheet::kFilePage; }

// ---------------------------------------------------------------- file page

namespace {

// The target is a path of this system (its own bytes, as the file system
// takes them); what the user reads of it in a box is CP932.
std::string LocalPath(const QString& typed) { return QFile::encodeName(typed).toStdString(); }
std::string ShownPath(const std::string& path) { return ToCp932(QFile::decodeName(QByteArray::fromStdString(path))); }

}  // namespace

CExportFileSelectPage::CExportFileSelectPage(IExportSheet* sheet)
    : m_sheet(sheet),
      m_choices(sheet->Choices()),
      m_start(std::make_unique<CPIMPopCal>()),
      m_end(std::make_unique<CPIMPopCal>()) {
  setTitle(QString::fromUtf8(kExportTitle));
  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("ｴｸｽﾎﾟｰﾄ先のﾌｧｲﾙ："), this));
  m_name = new QLineEdit(this);
  nameRow->addWidget(m_name, 1);
  auto* browse = new QPushButton(QStringLiteral("参照"), this);
  nameRow->addWidget(browse);
  layout->addLayout(nameRow);
  m_nameProblem = AddNameProblemLine(this, layout);

  m_options = new QGroupBox(QStringLiteral("条件指定"), this);
  auto* options = new QFormLayout(m_options);
  // Each row gives the id of its first radio button, the button texts and the id that starts out
  // checked. The buttons are stored under first + i, so the ids of a row must follow one another
  // in the enum in the order of the texts; the second text of the first row lands under kUnmarked
  // + 1. A new option needs its id in the same place as its text.
  const struct {
    const char* label;
    int first;
    std::vector<const char*> texts;
    int on;
  } rows[] = {
      {"チェック：", kUnmarked, {"未ﾁｪｯｸ", "ﾁｪｯｸ済", "すべて"}, kAll},
      {"変換元の項目名：", kNamesOn, {"付ける", "付けない"}, kNamesOn},
      {"改行コード：", kKeepBreaks, {"変換しない", "半角ｽﾍﾟｰｽに変換"}, kKeepBreaks},
      {"区切コード：", kQuoteStandard, {"標準", "”，", "，"}, kQuoteStandard},
  };
  for (const auto& row : rows) {
    auto* box = new QWidget(m_options);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(box);
    for (size_t i = 0; i < row.texts.size(); ++i) {
      auto* radio = new QRadioButton(QString::fromUtf8(row.texts[i]), box);
      m_radios[row.first + static_cast<int>(i)] = radio;
      group->addButton(radio);
      h->addWidget(radio);
    }
    m_radios[row.on]->setChecked(true);
    options->addRow(QString::fromUtf8(row.label), box);
  }
  layout->addWidget(m_options);

  m_lower = new QGroupBox(QStringLiteral("期間の設定"), this);
  auto* lower = new QVBoxLayout(m_lower);
  m_hint = new QLabel(m_lower);
  m_hint->setWordWrap(true);
  lower->addWidget(m_hint);
  m_periodOn = new QCheckBox(QStringLiteral("ｴｸｽﾎﾟｰﾄするﾃﾞｰﾀの期間を指定する"), m_lower);
  lower->addWidget(m_periodOn);
  m_periodRow = AddPeriodRow(m_lower, *m_start, *m_end, m_choices.GetDatabaseId(), m_choices.GetDatabaseObject());
  lower->addWidget(m_periodRow);
  m_kindRow = new QWidget(m_lower);
  auto* kinds = new QHBoxLayout(m_kindRow);
  auto* kindGroup = new QButtonGroup(m_kindRow);
  // These buttons get their texts in LayOut, because the wording depends on the attribute chosen
  // on the page before.
  for (int id = kKind1; id <= kKind3; ++id) {
    m_radios[id] = new QRadioButton(m_kindRow);
    kindGroup->addButton(m_radios[id]);
    kinds->addWidget(m_radios[id]);
  }
  m_radios[kKind1]->setChecked(true);
  lower->addWidget(m_kindRow);
  layout->addWidget(m_lower);

  connect(m_name, &QLineEdit::textEdited, this, &CExportFileSelectPage::OnNameEdited);
  connect(browse, &QPushButton::clicked, this, &CExportFileSelectPage::OnBrowse);
  // Ticking the box runs LayOut again, which enables or greys the two date fields.
  connect(m_periodOn, &QCheckBox::toggled, this, &CExportFileSelectPage::LayOut);
}

CExportFileSelectPage::~CExportFileSelectPage() = default;

QRadioButton* CExportFileSelectPage::GetRadio(int id) const { return m_radios[id]; }

void CExportFileSelectPage::initializePage() {
  // The file starts in the user's documents folder, named after what is
  // exported; while the user has not named it, a kind chosen again on the
  // pages before renames it.
  const int way = m_choices.GetWay();
  const QString suggested = GetUserDocumentsFolderText() +
                            FromCp932(ExportFileStem(way, m_choices.GetAttribKind(), m_choices.GetCallerKind())) +
                            QLatin1Char('.') + QString::fromUtf8(GetConvertDefaultExtension(way).c_str());
  // A name equal to the last suggestion counts as not named by the user, so it follows a changed
  // way or attribute. Any other text is kept as it was typed.
  if (!m_initialised || m_name->text() == m_suggested) {
    m_name->setText(suggested);
    m_suggested = suggested;
    m_initialised = true;
  }
  LayOut();
  SayNameProblem();
  m_sheet->OnUpdateTitle();
}

// QWizard asks this again when completeChanged is emitted, so code that changes the name while the
// page is up has to emit it, as OnNameEdited and OnBrowse do.
bool CExportFileSelectPage::isComplete() const {
  return CheckExportFileName(LocalPath(m_name->text())) == kExportNameUsable;
}

void CExportFileSelectPage::SayNameProblem() {
  // 次へ is greyed for a name that cannot be written: the page says why.
  std::string why;
  CheckExportFileName(LocalPath(m_name->text()), nullptr, &why);
  ShowNameProblem(m_nameProblem, why);
}

void CExportFileSelectPage::OnNameEdited() {
  if (CheckExportFileName(LocalPath(m_name->text())) == kExportNameForbidden) {
    VAVARaraze(this).TmpErrorMessageBox(Sj("ﾌｧｲﾙ名には次の文字は使えません。\n \t\\ / : * ? \" < > |"),
                                        MB_OK | MB_ICONSTOP);
    m_name->setFocus();
  }
  // Makes validatePage ask before it replaces an existing file. A name picked in the file dialog
  // clears the flag again.
  m_nameTyped = true;
  SayNameProblem();
  Q_EMIT completeChanged();
}

void CExportFileSelectPage::OnBrowse() {
  if (!BrowseConvertFile(this, m_choices.GetWay(), true, m_name)) return;
  m_nameTyped = false;  // the file dialog asked about overwriting
  SayNameProblem();
  Q_EMIT completeChanged();
}

// Fits the page to the way and the attribute. The lower group serves two purposes: for way 2 with
// attributes 6 to 9 it offers three kinds of data, otherwise it offers a period. It runs on
// entering the page and on each change of the period box, so it must set both forms in full and
// not rely on what an earlier call left.
void CExportFileSelectPage::LayOut() {
  const int way = m_choices.GetWay();
  const int attribute = m_choices.GetAttribKind();
  m_options->setEnabled(way == 1 || way == 3);
  const bool dataKind = way == 2 && attribute >= 6 && attribute <= 9;
  // The period applies to some attributes only. Way 1 with attribute 3 enables it and with
  // attribute 2 does not; attribute 5 has it for way 2 alone. Ways 3 and 4 match neither line, so
  // the group is greyed for them.
  const bool periodEnabled = (way == 1 && (attribute == 0 || attribute == 1 || attribute == 3)) ||
                             (way == 2 && (attribute == 0 || attribute == 1 || attribute == 3 || attribute == 5));
  m_periodOn->setVisible(!dataKind);
  m_periodRow->setVisible(!dataKind);
  m_kindRow->setVisible(dataKind);
  if (dataKind) {
    // An earlier visit with another attribute may have left the group disabled.
    m_lower->setEnabled(true);
    m_lower->setTitle(QStringLiteral("ﾃﾞｰﾀの種類"));
    m_hint->setText(FromCp932(GetExportAttributeText(attribute)) +
                    QStringLiteral(" をｴｸｽﾎﾟｰﾄします。\nｴｸｽﾎﾟｰﾄするﾃﾞｰﾀの種類を選択してください。"));
    const bool anniversary = attribute == 9;
    m_radios[kKind1]->setText(anniversary ? QStringLiteral("月日設定のみ") : QStringLiteral("１日ｽｹｼﾞｭｰﾙのみ"));
    m_radios[kKind2]->setText(anniversary ? QStringLiteral("月／週／曜設定のみ") : QStringLiteral("期間ｽｹｼﾞｭｰﾙのみ"));
    m_radios[kKind3]->setText(anniversary ? QStringLiteral("全記念日ﾃﾞｰﾀ") : QStringLiteral("１日／期間両方"));
    return;
  }
  m_lower->setTitle(QStringLiteral("期間の設定"));
  m_hint->setText(QStringLiteral("ｴｸｽﾎﾟｰﾄするﾃﾞｰﾀの期間を指定することができます。\n期間を指定する場合、以下の期間内の"
                                 "ﾃﾞｰﾀのみｴｸｽﾎﾟｰﾄされます。指定した期間外のﾃﾞｰﾀはｴｸｽﾎﾟｰﾄされません。"));
  m_lower->setEnabled(periodEnabled);
  m_periodRow->setEnabled(periodEnabled && m_periodOn->isChecked());
}

// Checks run from the name to the records, and a false at any point keeps the page. The choices
// are written once the name and the period have passed; if collecting the records fails after
// that, the next attempt writes them anew.
bool CExportFileSelectPage::validatePage() {
  const int way = m_choices.GetWay();
  const int attribute = m_choices.GetAttribKind();
  VAVARaraze boxes(this);
  std::string target;
  // Checked again although Next was enabled, since the disk may have changed since the last
  // keystroke. This call also delivers the absolute path used from here on.
  if (CheckExportFileName(LocalPath(m_name->text()), &target) != kExportNameUsable) {
    boxes.TmpErrorMessageBox(Sj("ｴｸｽﾎﾟｰﾄ先のﾌｧｲﾙが作成できません。\nﾄﾞﾗｲﾌﾞが書き込み可能になっているか、ﾌｧｲﾙ名に"
                                "間違いがないかを確認してください。"));
    return false;
  }
  // May lengthen target: a name typed as "report" gets the extension of the way. It has to come
  // before the existence test, so that the question about replacing is asked for the file that
  // will really be written.
  switch (ApplyExportExtension(way, target)) {
    case kExtensionKcfRefused:
      boxes.TmpInfoMessageBox(Sj("ｴｸｽﾎﾟｰﾄ先ﾌｧｲﾙの拡張子に kcf が入力されています。\nｴｸｽﾎﾟｰﾄ先のﾌｧｲﾙ拡張子を kcf "
                                 "以外にしてください。"));
      return false;
    case kExtensionCsvRefused:
      boxes.TmpInfoMessageBox(Sj("ｴｸｽﾎﾟｰﾄ先ﾌｧｲﾙの拡張子に csv が入力されています。\nｴｸｽﾎﾟｰﾄ先のﾌｧｲﾙ拡張子を csv "
                                 "以外にしてください。"));
      return false;
    default:
      break;
  }
  std::error_code ec;
  const bool exists = std::filesystem::exists(target, ec);
  if (m_nameTyped && exists) {
    if (boxes.TmpWarnMessageBox(ShownPath(target) + Sj("\nこのﾌｧｲﾙは既に存在しています。\n\nﾌｧｲﾙを置き換えますか？"),
                                MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON1) != IDYES)
      return false;
  }
  // The question is answered. If a later check keeps the page, the next attempt with the same name
  // does not ask again.
  m_nameTyped = false;
  // Tested for an existing file alone, because access fails for a path where there is none yet.
  if (exists && ::access(target.c_str(), R_OK | W_OK) != 0) {
    boxes.TmpErrorMessageBox(Sj("ﾌｧｲﾙ \"") + ShownPath(target) +
                                 Sj("\" へｱｸｾｽできません。\nﾗｲﾄﾌﾟﾛﾃｸﾄされていないかまたはﾌｧｲﾙが使用中でないか確認して"
                                    "ください。"),
                             MB_OK | MB_ICONSTOP);
    return false;
  }
  CPIMTime start, end;
  m_start->GetDate(start);
  m_end->GetDate(end);
  // The tick alone is not enough: it may be left over from another attribute, for which the group
  // is greyed or the box hidden now. isVisible is also false while the page itself is hidden, so
  // this must be evaluated with the page showing.
  const bool periodUsed = (way == 1 || way == 2) && m_lower->isEnabled() && m_periodOn->isVisible() &&
                          m_periodOn->isChecked();
  // A date whose time is 0 leaves that side of the period open, so the two are compared when both
  // are set. The same day for both is accepted.
  if (periodUsed && start.GetTime() != 0 && end.GetTime() != 0 && start > end) {
    boxes.TmpInfoMessageBox(Sj("ｴｸｽﾎﾟｰﾄするﾃﾞｰﾀの期間の開始日が終了日の後にあります。"));
    return false;
  }
  m_choices.SetFileName(target);
  // Options are stored by number, counted from 1 in the order of the buttons. The untouched page
  // gives 3, 1, 1, 1: all check states, names on, breaks kept, standard quoting. The suite ways
  // store -1 four times, as their options group is disabled.
  if (way == 1 || way == 3)
    m_choices.SetCsvOptions(m_radios[kUnmarked]->isChecked() ? 1 : m_radios[kMarked]->isChecked() ? 2 : 3,
                            m_radios[kNamesOn]->isChecked() ? 1 : 2, m_radios[kKeepBreaks]->isChecked() ? 1 : 2,
                            m_radios[kQuoteStandard]->isChecked() ? 1 : m_radios[kQuoteComma]->isChecked() ? 2 : 3);
  else
    m_choices.SetCsvOptions(-1, -1, -1, -1);
  // Dates still standing in an unticked or hidden row must not limit the export. StartWorker also
  // reads the stored period to decide whether the whole folder is meant.
  if (!periodUsed) start = end = CPIMTime();
  m_choices.SetPeriod(start, end);
  const bool unit = way == 2 && attribute >= 6 && attribute <= 9;
  // -1 where the choice does not apply, otherwise 1 to 3 by button. Way 2 with attribute 7 and the
  // second button checked gives 2.
  const int dataKind = !unit ? -1 : m_radios[kKind1]->isChecked() ? 1 : m_radios[kKind2]->isChecked() ? 2 : 3;
  m_choices.SetDataKind(dataKind);
  // Ways 1 and 2 find their records here, so that an empty result can be told before the run.
  // Without a period and outside attributes 6 to 9, ids stays empty on purpose: StartWorker then
  // lists the whole folder itself. Ways 3 and 4 use the caller's selection.
  if (way == 1 || way == 2) {
    CSelectTips ids;
    SExportCollectArgs args{m_choices.GetDatabaseObject(), m_choices.GetDatabaseId(), way, m_choices.GetSecretMode()};
    const bool bounded = start.GetTime() != 0 || end.GetTime() != 0;
    if ((attribute == 0 || attribute == 1 || attribute == 3 || attribute == 5) && bounded) {
      CWaitCursorScope wait;
      if (!ReadSucceeded(this, CollectPeriodRecords(args, attribute, start, end, ids), kRecordsCollected)) return false;
      if (ids.GetSize() == 0) {
        // Nothing falls in the period, so the whole folder is counted to tell an empty period from
        // an empty folder.
        int32_t count = 0;
        if (!CountChosenKind(this, m_choices, attribute, kPeriodCounted, &count)) return false;
        // With way 1 and a count of 0 the user has already agreed to an empty export on the
        // attribute page and is not asked twice. With way 1 and, say, 12 records outside the
        // period, the question is asked; way 2 warns and stays in both cases.
        if (!(way == 1 && count == 0)) {
          const std::string text =
              BuildEmptyPeriodMessage(way, m_choices.GetDatabaseName(), m_choices.GetAttributeName(), start, end);
          if (way == 1) {
            if (boxes.TmpWarnMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return false;
          } else {
            boxes.TmpWarnMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return false;
          }
        }
      }
    } else if (unit) {
      CPIMTime today;
      // Stands when there is no application object to ask for the user's first day of the week.
      int firstWeekday = 1;
      if (CQuenbyApp* app = GetPartsApp()) {
        app->GetCurrentDate(&today);
        firstWeekday = app->GetStartDayOfWeek();
      }
      CWaitCursorScope wait;
      if (!ReadSucceeded(this, CollectUnitRecords(args, attribute, dataKind, today, firstWeekday, ids),
                         kRecordsCollected))
        return false;
      // Attributes 6 to 9 come here with way 2 alone, so an empty result is refused without the
      // question that way 1 gets.
      if (ids.GetSize() == 0) {
        boxes.TmpWarnMessageBox(BuildEmptyUnitMessage(m_choices.GetDatabaseName(), attribute, dataKind, today),
                                MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    }
    m_choices.SetRecordIds(ids);
  }
  return true;
}

int CExportFileSelectPage::nextId() const { return IExportSheet::kConfirmPage; }

// ------------------------------------------------------------ the summary

CExportSummary::CExportSummary(QWidget* parent)
    : CConvertSummary(parent, "ｴｸｽﾎﾟｰﾄ先ﾌｧｲﾙの種類：", "ｴｸｽﾎﾟｰﾄ先のﾌｧｲﾙの名前：") {}

void CExportSummary::Fill(const CExportChoices& choices) {
  const int way = choices.GetWay();
  Show(choices.GetDatabaseName(), choices.GetAttributeName(),
       way == 1 || way == 3 ? QStringLiteral("CSV 形式") : QStringLiteral("Korvastel CSV 形式"),
       QFile::decodeName(QByteArray::fromStdString(choices.GetFileName())));
}

// ------------------------------------------------------------- confirm page

CExportConfirmPage::CExportConfirmPage(IExportSheet* sheet) : m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kExportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("以下の設定でｴｸｽﾎﾟｰﾄを行います。"), this));
  m_summary = new CExportSummary(this);
  layout->addWidget(m_summary);
  // Past this page the export runs: there is no way back.
  setCommitPage(true);
}

void CExportConfirmPage::initializePage() {
  m_summary->Fill(m_choices);
  m_sheet->OnUpdateTitle();
}

// ------------------------------------------------------------ progress page

CExportProgressPage::CExportProgressPage(IExportSheet* sheet)
    : CConvertProgressPage("ｴｸｽﾎﾟｰﾄ中です。ｴｸｽﾎﾟｰﾄを中断しますか？"), m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kExportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("ｴｸｽﾎﾟｰﾄを行っています。"), this));
  m_summary = new CExportSummary(this);
  layout->addWidget(m_summary);
  layout->addWidget(new QLabel(QStringLiteral("ｴｸｽﾎﾟｰﾄを中止する場合は、[ｷｬﾝｾﾙ] を押してください。"), this));
  AddPercent(layout, "進行状況：");
  m_runner->onProgress = [this](WPARAM done, LPARAM total) { OnProgress(static_cast<long long>(done), total); };
  m_runner->onEnd = [this](WPARAM written, LPARAM, int exitCode) { OnEnd(static_cast<long long>(written), exitCode); };
}

// The worker uses a plain pointer to the job, and the job's suite functions use the converter.
// Both belong to this class and would be destroyed before the base class's destructor runs, so the
// worker has to be ended here.
CExportProgressPage::~CExportProgressPage() {
  EndWorker();  // before its job goes
}

// StartWorker refuses to begin while m_job is set, so this also clears the way for another run.
void CExportProgressPage::ReleaseJob() { m_job.reset(); }

void CExportProgressPage::initializePage() {
  m_percent = CExportPercent();
  ShowPercent(0);
  m_summary->Fill(m_choices);
  m_sheet->OnUpdateTitle();
  // The worker starts once the page has been drawn.
  QTimer::singleShot(0, this, &CExportProgressPage::StartWorker);
}

// Builds the job from the choices and hands it to the runner. Everything the worker needs is put
// into the job here, so that it does not have to go back to the pages or the choices while it
// runs.
void CExportProgressPage::StartWorker() {
  if (m_runner->IsRunning() || m_job) return;
  const int way = m_choices.GetWay();
  const int attribute = m_choices.GetAttribKind();
  CULDAObj* db = m_choices.GetDatabaseObject();
  auto job = std::make_unique<ExportJob>();
  CPIMTime start, end;
  m_choices.GetPeriod(&start, &end);
  // Has to agree with validatePage, which leaves the record ids empty in just these cases.
  // Attributes 6 to 9 are excluded because their ids were collected there even though no period is
  // set.
  const bool wholeFolder = (way == 1 || way == 2) && attribute <= 5 && start.GetTime() == 0 && end.GetTime() == 0;
  if (wholeFolder) {
    const int32_t folder = static_cast<int32_t>(GetExportAttributeFolder(attribute));
    // A folder whose list cannot be read is no empty folder: its export
    // would write a file of no records and say it was done. It ends as a
    // failed run ends, with the old file as it was.
    CFukuroScope open(*db, m_choices.GetDatabaseId(), folder);
    // A folder that could not be opened passes its own status on, so one test covers both a failed
    // opening and a failed listing.
    const int32_t read = open.IsOpen() ? db->GetTipList(m_choices.GetDatabaseId(), folder, job->recordIds) : open.Status();
    if (read != KIT_OK) {
      // No run has been started and m_job is still empty. OnEnd is called directly to give the
      // same message and ending as a run that failed; the local job is freed on return.
      OnEnd(0, EXPORT_READFAILED);
      return;
    }
  } else if (way == 1 || way == 2) {
    // For a bounded period of way 1 this list may be empty, because the user has agreed to write a
    // file without records.
    const CSelectTips& ids = m_choices.GetRecordIds();
    for (int i = 0; i < ids.GetSize(); ++i) job->recordIds.Add(ids.GetAt(i));
  } else if (const CSelectTips* selection = m_choices.GetSelection()) {
    for (int i = 0; i < selection->GetSize(); ++i) job->recordIds.Add(selection->GetAt(i));
  }
  // The window's object read the selection above, here; the worker reads
  // the records through one of its own.
  CULDAObj* reader = MakeWorkerDatabase();
  job->database = reader;
  job->databaseId = m_choices.GetDatabaseId();
  job->fileName = m_choices.GetFileName();
  job->way = way;
  job->attribute = attribute;
  m_choices.GetCsvOptions(&job->checkFilter, &job->headerLine, &job->lineBreaks, &job->quoting);
  job->periodStart = start;
  job->periodEnd = end;
  // Secret mode is passed on for the suite ways; a plain CSV job carries 0.
  job->secretMode = way == 2 || way == 4 ? m_choices.GetSecretMode() : 0;
  if (way == 2 || way == 4) {
    // The suite file is always written in its full desktop form, whatever
    // the organizer settings say.
    TRUVELPROP settings{};
    GetCommProp(&settings);
    settings.Target = 3;
    // The page owns the converter and the functions below hold a plain pointer to it, so it must
    // live until the worker has ended.
    m_converter = std::make_unique<CPelmarConv>();
    CPelmarConv* conv = m_converter.get();
    const int32_t databaseId = job->databaseId;
    const int secretMode = m_choices.GetSecretMode();
    const int faces = m_choices.GetFaceImages();
    // The function is stored inside the job it refers to, so it takes a plain pointer. Moving the
    // unique_ptr into m_job further down does not move the job, and the pointer stays good.
    ExportJob* prepared = job.get();
    job->suitePrepare = [conv, reader, settings, databaseId, secretMode, faces, prepared](int* lineCount) {
      // A large selection's placing and its links take a while: キャンセル
      // is heard there too.
      conv->SetWriteCancelCheck([prepared] { return prepared->run && prepared->run->IsCancelled(); });
      return conv->SetWriteCSVLineInfo(nullptr, reader, &settings, databaseId, prepared->recordIds, lineCount,
                                       secretMode, faces);
    };
    job->suiteStep = [conv](int32_t* id) { return conv->WriteCSVLineToBuffer(id); };
    job->suiteText = [conv]() -> const char* { return conv->GetCSVDataBuffer(); };
  }
  // The page takes ownership before the start, so that the job outlives this function while the
  // worker uses it.
  m_job = std::move(job);
  ExportJob* running = m_job.get();
  m_runner->Start([running](CConvertRun* run, HWND page) {
    // Both are set before ExportThreadProc is entered, so that the cancel check in suitePrepare
    // finds the run from the beginning.
    running->run = run;
    running->page = page;
    return ExportThreadProc(running);
  });
}

void CExportProgressPage::OnProgress(long long done, long long total) {
  // Redraws when Step reports that there is something new to show, and not for every record.
  if (m_percent.Step(static_cast<int>(done), static_cast<int>(total))) ShowPercent(m_percent.GetPercent());
}

// Reached from the runner and, when the folder cannot be listed, straight from StartWorker. A
// cancelled run gets neither a message nor a change of page here; any other code besides
// EXPORT_DONE counts as an error.
void CExportProgressPage::OnEnd(long long written, int exitCode) {
  ReleaseRun();
  // Stored before the result page is shown, because that page reads the count as it is set up.
  m_choices.SetResultCount(static_cast<int>(written));
  if (exitCode == EXPORT_DONE) {
    m_sheet->ShowResultPage();
  } else if (exitCode != EXPORT_CANCELLED) {
    VAVARaraze(this).TmpWarnMessageBox(Sj("ｴｸｽﾎﾟｰﾄ中にｴﾗｰが発生しました。\nｴｸｽﾎﾟｰﾄを中止します。"),
                                       MB_OK | MB_ICONEXCLAMATION);
    m_sheet->EndWithError();
  }
}

// -------------------------------------------------------------- result page

CExportResultReportPage::CExportResultReportPage(IExportSheet* sheet) : m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kExportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("ｴｸｽﾎﾟｰﾄが終了しました。"), this));
  m_summary = new CExportSummary(this);
  layout->addWidget(m_summary);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("データ件数"), this));
  m_count = new QLabel(this);
  m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(m_count);
  row->addStretch();
  layout->addLayout(row);
  setFinalPage(true);
}

void CExportResultReportPage::initializePage() {
  // The export has already ended when this page appears, so there is nothing left to cancel.
  wizard()->button(QWizard::CancelButton)->setEnabled(false);
  m_summary->Fill(m_choices);
  m_count->setText(QString::fromUtf8(FormatExportCount(m_choices.GetResultCount()).c_str()));
  m_sheet->OnUpdateTitle();
}
