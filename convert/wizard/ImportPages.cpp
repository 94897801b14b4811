/*
 * Implements the import wizard's pages, from choosing the file type to reporting the outcome. The
 * pages check what was entered in validatePage and store it in the shared CImportChoices; the
 * progress page copies that into an ImportJob for a worker thread, writes the outcome back, and
 * the result page words it. Way 1 (plain CSV) passes through the attribute and mapping pages, way
 * 2 (suite CSV) skips both. The worker's exit codes and counts mean different things for the two
 * ways, so the handlers at the end look at the way first.
 */
#include "ImportPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <sys/stat.h>

#include "CodePage.h"
#include "ConversionRunner.h"
#include "CsvFieldNames.h"
#include "CsvLineFile.h"
#include "DataRoot.h"
#include "ExportFileName.h"
#include "ExportWays.h"
#include "ImportChoices.h"
#include "ImportSheet.h"
#include "ImportWorker.h"
#include "InputFile.h"
#include "PIMPopCal.h"
#include "PelmarConv.h"
#include "QuenbyApp.h"
#include "TruvelProp.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"

namespace {

const char kImportTitle[] = "Korvastel テキストインポート";

// Why a run failed, as the conversion words it (code: a conversion result;
// readerWords: what the suite CSV reader said of it, CP932, may be empty).
QString ImportFailureReason(int code, const std::string& readerWords = {}) {
  // Codes with a case of their own keep the fixed wording even when readerWords is filled:
  // PELMAR_ERR_LOCKED always says that the database is in use elsewhere.
  switch (code) {
    case PELMAR_ERR_NOENDMARK:
    case PELMAR_ERR_SELECT: return QStringLiteral("ﾌｧｲﾙが途中で切れているか、壊れています。");
    case PELMAR_ERR_READFILE: return QStringLiteral("ﾌｧｲﾙを読み込めませんでした。");
    case PELMAR_ERR_LOCKED: return QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが他で使用されています。");
    case PELMAR_ERR_MEMORY:
    case PELMAR_ERR_NOBUFFER: return QStringLiteral("ﾒﾓﾘが足りません。");
    default:
      // What else the suite CSV reader refuses it names in its own words;
      // only a failure it has none for is the database's.
      return readerWords.empty() ? QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗しました。") : FromCp932(readerWords);
  }
}

// The result page's first line after a run that failed (code: why):
// nothing stored, or stopped partway with what was stored kept.
QString FailedImportHeadline(int code, int stored, const std::string& readerWords) {
  const QString why = ImportFailureReason(code, readerWords);
  if (stored == 0) return QStringLiteral("ｲﾝﾎﾟｰﾄできませんでした。") + why + QStringLiteral("\nﾃﾞｰﾀは登録していません。");
  return QStringLiteral("ｲﾝﾎﾟｰﾄは途中で中止されました。") + why +
         QStringLiteral("\n中止までに登録したﾃﾞｰﾀはそのまま残っています。");
}

// The first line after a run stopped with Cancel whose records stayed: a
// suite run keeps what it stored (code: why its finishing failed, 0 when it
// did not, in the reader's words when it has them; stored: what stayed); a
// plain run takes its records back, and says what it could not (code: why,
// left: how many stayed, -1 when that could not be counted either).
QString CancelledImportHeadline(bool suite, int code, int left, int stored, const std::string& readerWords) {
  // The suite branch looks at stored, the plain one at left. A suite run with code 0 and stored 3
  // says that it was stopped and that its records remain; with stored 0 it says that nothing was
  // registered.
  if (suite)
    return QStringLiteral("ｲﾝﾎﾟｰﾄは途中で中止されました。") +
           (code != 0 ? ImportFailureReason(code, readerWords) : QString()) +
           (stored > 0 ? QStringLiteral("\n中止までに登録したﾃﾞｰﾀはそのまま残っています。")
                       : QStringLiteral("\nﾃﾞｰﾀは登録していません。"));
  return QStringLiteral("ｲﾝﾎﾟｰﾄを中止しましたが、登録したﾃﾞｰﾀを取り消せませんでした。") + ImportFailureReason(code) +
         (left < 0 ? QStringLiteral("\n取り消せなかったﾃﾞｰﾀはそのまま残っています（件数は確かめられませんでした）。")
                   : QStringLiteral("\n取り消せなかったﾃﾞｰﾀ %1件はそのまま残っています。").arg(left));
}

// The first line after a suite run that read its file to the end
// but could not save the links among them (code: why).
QString LinksLostHeadline(int code) {
  return QStringLiteral("ｲﾝﾎﾟｰﾄが終了しましたが、ﾘﾝｸﾃﾞｰﾀを保存できませんでした。") + ImportFailureReason(code) +
         QStringLiteral("\n登録したﾃﾞｰﾀはそのまま残っています。");
}

// Why a chosen column template cannot be used (CP932): which template,
// which line and which value.
std::string TemplateRefusalText(const SColumnTemplate& t) {
  // The template's own strings are joined as they are and only the literals are converted, so that
  // the whole text ends up in one encoding.
  return Utf8ToCp932("Csvtmp.dat のﾃﾝﾌﾟﾚｰﾄ「") + t.title + Utf8ToCp932("」は使えません。") + t.refusedKey +
         Utf8ToCp932(" の「") + t.refusedItem +
         Utf8ToCp932("」は項目の番号として読めません（番号か * を , で区切って書きます）。");
}

// Where a plain run's reading stopped short of the file: a record whose
// quote never closes runs on to the file's end (record 0: the field-name
// line).
QString CutRecordNote(int record, int line, int lastLine) {
  if (record == 0)
    return QStringLiteral("ﾌｧｲﾙの読み込みは 1行目の項目名で終わりました。この行の \" が閉じられていないため、"
                          "ﾌｧｲﾙの最後（%1行目）までを項目名として読みました。")
        .arg(lastLine);
  return QStringLiteral("ﾌｧｲﾙの読み込みは %1件目のﾃﾞｰﾀ（%2行目）で終わりました。このﾃﾞｰﾀの \" が閉じられていないため、"
                        "ﾌｧｲﾙの最後（%3行目）までを 1件のﾃﾞｰﾀとして読み、登録していません。")
      .arg(record)
      .arg(line)
      .arg(lastLine);
}

}  // namespace

// ---------------------------------------------------------------- way page

CImportWaySelectPage::CImportWaySelectPage(IImportSheet* sheet) : m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kImportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("ｲﾝﾎﾟｰﾄするﾌｧｲﾙの種類を選択してください"), this));
  m_list = new QListWidget(this);
  // The order of the rows is what validatePage and nextId go by: row 0 is way 1, row 1 is way 2.
  m_list->addItem(QStringLiteral("CSV 形式のﾃｷｽﾄﾃﾞｰﾀﾌｧｲﾙ"));
  m_list->addItem(QStringLiteral("Korvastel CSV 形式のﾌｧｲﾙ"));
  m_list->setCurrentRow(0);
  layout->addWidget(m_list);
  // QWizard::next runs validatePage first, so a double click is checked just like the Next button.
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { wizard()->next(); });
}

void CImportWaySelectPage::initializePage() { m_sheet->OnUpdateTitle(); }

bool CImportWaySelectPage::validatePage() {
  if (m_list->currentRow() < 0) return false;
  m_choices.SetWay(m_list->currentRow() == 0 ? 1 : 2);
  return true;
}

int CImportWaySelectPage::nextId() const {
  // Reads the list and not the stored way, because QWizard may ask for the next page before
  // validatePage has stored it. A suite file brings its own record kinds, so row 1 goes straight
  // to the file page.
  return m_list->currentRow() == 1 ? IImportSheet::kFilePage : IImportSheet::kAttributePage;
}

// ----------------------------------------------------------- attribute page

CImportAttribSelectPage::CImportAttribSelectPage(IImportSheet* sheet) : m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kImportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("変換先の属性を選択してください。"), this));
  m_list = new QListWidget(this);
  // Each row number equals the attribute number, which lets validatePage store the current row
  // without a mapping.
  for (int a = 0; a <= 4; ++a) m_list->addItem(FromCp932(GetExportAttributeText(a)));
  m_list->setCurrentRow(std::clamp(m_choices.GetAttribute(), 0, 4));  // the caller's kind
  layout->addWidget(m_list);
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { wizard()->next(); });
}

bool CImportAttribSelectPage::validatePage() {
  if (m_list->currentRow() < 0) return false;
  m_choices.SetAttribute(m_list->currentRow());
  return true;
}

int CImportAttribSelectPage::nextId() const { return IImportSheet::kFilePage; }

// ---------------------------------------------------------------- file page

CImportFileSelectPage::CImportFileSelectPage(IImportSheet* sheet)
    : m_sheet(sheet),
      m_choices(sheet->Choices()),
      m_start(std::make_unique<CPIMPopCal>()),
      m_end(std::make_unique<CPIMPopCal>()) {
  setTitle(QString::fromUtf8(kImportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("ｲﾝﾎﾟｰﾄするﾌｧｲﾙの名前："), this));
  auto* row = new QHBoxLayout;
  m_name = new QLineEdit(this);
  row->addWidget(m_name, 1);
  auto* browse = new QPushButton(QStringLiteral("参照"), this);
  row->addWidget(browse);
  layout->addLayout(row);
  m_nameProblem = AddNameProblemLine(this, layout);
  m_period = new QGroupBox(QStringLiteral("期間の設定"), this);
  auto* period = new QVBoxLayout(m_period);
  auto* hint = new QLabel(QStringLiteral("ｲﾝﾎﾟｰﾄするﾃﾞｰﾀの期間を指定することができます。\n期間を指定した場合、指定した期間内"
                                         "のﾃﾞｰﾀのみｲﾝﾎﾟｰﾄされます。\n\n指定した期間外のﾃﾞｰﾀはｲﾝﾎﾟｰﾄされません。"),
                          m_period);
  hint->setWordWrap(true);
  period->addWidget(hint);
  m_periodOn = new QCheckBox(QStringLiteral("ｲﾝﾎﾟｰﾄするﾃﾞｰﾀの期間を指定する"), m_period);
  period->addWidget(m_periodOn);
  m_dates = AddPeriodRow(m_period, *m_start, *m_end, m_choices.GetDatabaseId(), m_choices.GetDatabaseObject());
  period->addWidget(m_dates);
  layout->addWidget(m_period);
  connect(m_name, &QLineEdit::textChanged, this, [this] {
    SayNameProblem();
    // Makes the wizard ask isComplete again; without it the Next button would keep its old state
    // while the name is typed.
    Q_EMIT completeChanged();
  });
  connect(browse, &QPushButton::clicked, this, &CImportFileSelectPage::OnBrowse);
  connect(m_periodOn, &QCheckBox::toggled, this, &CImportFileSelectPage::LayOut);
}

CImportFileSelectPage::~CImportFileSelectPage() = default;

void CImportFileSelectPage::initializePage() {
  // Done on the first visit only, so that a name the user entered survives going back and
  // returning.
  if (!m_initialised) {
    // The file to read is the user's: the name and 参照 start in the user's
    // documents folder, as the export's do, never in the folder where the
    // database keeps its own documents.
    m_name->setText(GetUserDocumentsFolderText());
    m_initialised = true;
  }
  // Needed on every visit, since the way or the record kind may have been changed on an earlier
  // page.
  LayOut();
  m_sheet->OnUpdateTitle();
}

void CImportFileSelectPage::LayOut() {
  const int way = m_choices.GetWay();
  const int attribute = m_choices.GetAttribute();
  // A period can be set for plain files of schedules and action items (attributes 0, 1 and 3). For
  // memos (2), addresses (4) and suite files the whole group is greyed.
  const bool enabled = way == 1 && attribute != 2 && attribute != 4;
  m_period->setEnabled(enabled);
  m_dates->setEnabled(enabled && m_periodOn->isChecked());
}

bool CImportFileSelectPage::isComplete() const {
  // The same test as in SayNameProblem, so that the greyed button and the reason shown cannot
  // disagree. Both pass the name in the file system's encoding.
  return ImportFileNameProblem(QFile::encodeName(m_name->text()).toStdString()).empty();
}

void CImportFileSelectPage::SayNameProblem() {
  // 次へ is greyed for a name of no file: the page says why.
  ShowNameProblem(m_nameProblem, ImportFileNameProblem(QFile::encodeName(m_name->text()).toStdString()));
}

void CImportFileSelectPage::OnBrowse() { BrowseConvertFile(this, m_choices.GetWay(), false, m_name); }

// Checks in turn the extension, an empty file, a file that is unreadable or too large, and the
// order of the period. The choices are written only after all of them pass, so a refusal leaves
// the earlier file name and period in place.
bool CImportFileSelectPage::validatePage() {
  const int way = m_choices.GetWay();
  // The CP932 form is only for the message boxes; the file itself is opened by the name as typed.
  const std::string path = ToCp932(m_name->text());
  VAVARaraze boxes(this);
  QString ext = QFileInfo(m_name->text()).suffix().toUpper();
  // The suffix was put in upper case, so kcf and KCF both match. The second button, No, is the
  // default, so a hasty Enter stays on this page.
  if (way == 1 && ext == QStringLiteral("KCF")) {
    if (boxes.TmpWarnMessageBox(Sj("ｲﾝﾎﾟｰﾄするﾌｧｲﾙの拡張子は kcf です。\nこのﾌｧｲﾙを CSV形式のﾌｧｲﾙとしてｲﾝﾎﾟｰﾄしても"
                                   "よろしいですか？"),
                                MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
      return false;
  } else if (way == 2 && ext == QStringLiteral("CSV")) {
    if (boxes.TmpWarnMessageBox(Sj("ｲﾝﾎﾟｰﾄするﾌｧｲﾙの拡張子は csv です。\nこのﾌｧｲﾙを Korvastel CSV形式のﾌｧｲﾙとして"
                                   "ｲﾝﾎﾟｰﾄしてもよろしいですか？"),
                                MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
      return false;
  }
  if (QFileInfo(m_name->text()).size() == 0) {
    boxes.TmpErrorMessageBox(path + Sj("\nこのﾌｧｲﾙには内容がありません。\n\nｲﾝﾎﾟｰﾄするﾌｧｲﾙを変更してください。"),
                             MB_OK | MB_ICONSTOP);
    m_name->setFocus();
    return false;
  }
  // The import reads the file whole: one it cannot read is named here,
  // not left for the following pages to stop at without a word.
  CInputFile input;
  const InputFileStatus opened = input.Open(m_name->text().toStdString());
  const bool plain = way == 1;
  // The limit depends on the reader that will take the file: 1GB for the plain line reader, 256MB
  // for the suite converter. The message below tests large first, so a file over the limit is
  // reported as too large even when it could not be read either.
  const bool large = input.Size() > (plain ? CCsvLineFile::kLargestFile : CPelmarConv::kLargestCsvFile);
  if (opened != InputFileStatus::Read || large) {
    const std::string why = large ? std::string("\nこのﾌｧｲﾙは大きすぎるため、ｲﾝﾎﾟｰﾄできません。\nｲﾝﾎﾟｰﾄできるﾌｧｲﾙの大きさは ") +
                                        (plain ? "1GB" : "256MB") + " までです。"
                                  : "\nこのﾌｧｲﾙを読み込めません。";
    boxes.TmpErrorMessageBox(path + Sj(why.c_str()) + Sj("\n\nｲﾝﾎﾟｰﾄするﾌｧｲﾙを変更してください。"), MB_OK | MB_ICONSTOP);
    m_name->setFocus();
    return false;
  }
  CPIMTime start, end;
  if (m_periodOn->isChecked()) {
    m_start->GetDate(start);
    m_end->GetDate(end);
    // A date whose time is 0 is left out of the comparison, so a period with only one end given
    // passes. Equal dates pass as well; a start of 10 May with an end of 9 May is refused.
    if (start.GetTime() != 0 && end.GetTime() != 0 && start > end) {
      boxes.TmpInfoMessageBox(Sj("ｲﾝﾎﾟｰﾄするﾃﾞｰﾀの期間の開始日が終了日の後にあります。"));
      return false;
    }
  }
  // Made absolute, so that the mapping page and the worker, which open the file later, do not
  // depend on the current directory.
  m_choices.SetFileName(QFileInfo(m_name->text()).absoluteFilePath().toStdString());
  m_choices.SetPeriod(start, end);
  return true;
}

int CImportFileSelectPage::nextId() const {
  // The stored way can be used here, as the way page has written it before this page is reached.
  // Only a plain file has columns to pair.
  return m_choices.GetWay() == 1 ? IImportSheet::kMapPage : IImportSheet::kConfirmPage;
}

// ------------------------------------------------------------- mapping page

CImportInputheadSelectPage::CImportInputheadSelectPage(IImportSheet* sheet)
    : m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kImportTitle));
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  m_columns = new QTreeWidget(this);
  m_columns->setColumnCount(2);
  m_columns->setHeaderLabels({QStringLiteral("ﾌｨｰﾙﾄﾞ"), QStringLiteral("変換先の入力項目")});
  m_columns->setRootIsDecorated(false);
  lists->addWidget(m_columns, 3);
  auto* middle = new QVBoxLayout;
  const char* texts[5] = {"<< 選択", "解除 >>", "全解除 >>>", "< 前のﾌｨｰﾙﾄﾞ", "次のﾌｨｰﾙﾄﾞ >"};
  // The positions are fixed: the connections below take 0 to pair, 1 to release, 2 to release all,
  // and 3 and 4 to page through the records, and ShowRecord enables 3 and 4 by the same numbers.
  for (int i = 0; i < 5; ++i) {
    m_buttons[i] = new QPushButton(QString::fromUtf8(texts[i]), this);
    middle->addWidget(m_buttons[i]);
  }
  lists->addLayout(middle);
  m_candidates = new QListWidget(this);
  lists->addWidget(m_candidates, 2);
  layout->addLayout(lists);
  m_firstLine = new QCheckBox(QStringLiteral("先頭行をﾃﾞｰﾀとして読み込む"), this);
  layout->addWidget(m_firstLine);
  auto* templateRow = new QHBoxLayout;
  templateRow->addWidget(new QLabel(QStringLiteral("既存のｱﾌﾟﾘｹｰｼｮﾝのデータを変換"), this));
  m_templates = new QComboBox(this);
  templateRow->addWidget(m_templates, 1);
  layout->addLayout(templateRow);

  std::string folder;
  if (CQuenbyApp* app = GetPartsApp()) folder = RootDirPath(app->GetProfileString("", "ROOTDIR", ""));
  m_templateFile = ReadTemplates(folder);
  if (m_templateFile.valid) {
    // The entry for no template takes index 0, so template i sits at index i + 1 and OnTemplate
    // subtracts 1 again.
    m_templates->addItem(QStringLiteral("なし"));
    for (const SColumnTemplate& t : m_templateFile.templates) m_templates->addItem(FromCp932(t.title));
    m_templates->setCurrentIndex(0);
  } else {
    m_templates->setEnabled(false);
    if (m_templateFile.malformed)
      m_templates->setToolTip(QStringLiteral("Csvtmp.dat の形式が正しくないため、テンプレートは使えません。"));
  }
  connect(m_buttons[0], &QPushButton::clicked, this, &CImportInputheadSelectPage::OnPair);
  connect(m_buttons[1], &QPushButton::clicked, this, &CImportInputheadSelectPage::OnRelease);
  connect(m_buttons[2], &QPushButton::clicked, this, &CImportInputheadSelectPage::OnReleaseAll);
  connect(m_buttons[3], &QPushButton::clicked, this, [this] { ShowRecord(m_pager.GetShown() - 1); });
  connect(m_buttons[4], &QPushButton::clicked, this, [this] { ShowRecord(m_pager.GetShown() + 1); });
  // The activated signal comes only from a choice by the user. The setCurrentIndex(0) calls in
  // initializePage and OnTemplate therefore do not run OnTemplate again, which would drop the
  // pairing.
  connect(m_templates, &QComboBox::activated, this, &CImportInputheadSelectPage::OnTemplate);
}

QPushButton* CImportInputheadSelectPage::GetButton(int which) const { return m_buttons[which]; }

void CImportInputheadSelectPage::initializePage() {
  const std::string& name = m_choices.GetFileName();
  // Going back is put off to the event loop, because the wizard is still in the middle of
  // switching to this page while initializePage runs.
  if (!m_pager.Open(name)) {
    // Unreadable: the page cannot show anything; stay on the file page.
    QTimer::singleShot(0, wizard(), &QWizard::back);
    return;
  }
  time_t modified = 0;
  m_pager.GetFile().GetModifiedTime(&modified);
  std::string upper = QString::fromStdString(name).toUpper().toStdString();
  // The pairing is kept only if the record kind, the name (compared without regard to case) and
  // the modification time all match the last build. Going back to change the period keeps it;
  // choosing another kind, or a file saved anew in between, starts over.
  if (m_builtAttribute == m_choices.GetAttribute() && m_builtName == upper && m_builtTime == modified) {
    ShowRecord(0);
    return;  // the user's pairing stays
  }
  m_builtAttribute = m_choices.GetAttribute();
  m_builtName = upper;
  m_builtTime = modified;
  std::vector<std::string> fields;
  // The first record settles the number of columns. The template variant, the model and the rows
  // of the list are all sized from it and have to agree.
  m_pager.Show(0, fields);
  m_variant = GetTemplateVariant(m_builtAttribute, static_cast<int>(fields.size()));
  m_model.Reset(m_builtAttribute, static_cast<int>(fields.size()));
  m_columns->clear();
  for (const std::string& f : fields) new QTreeWidgetItem(m_columns, {FromCp932(f), QString()});
  ShowRecord(0);
  Refresh();
  if (m_templates->isEnabled()) m_templates->setCurrentIndex(0);
  m_sheet->OnUpdateTitle();
}

// QWizard calls this on Back; on Next, validatePage closes the pager. The model is left alone, so
// initializePage can find the pairing again.
void CImportInputheadSelectPage::cleanupPage() { m_pager.Close(); }

void CImportInputheadSelectPage::ShowRecord(int n) {
  std::vector<std::string> fields;
  // When the pager refuses n, the record on show and the state of the two paging buttons stay as
  // they were.
  if (!m_pager.Show(n, fields)) return;
  // Both bounds are needed, because a record may have more or fewer fields than the first one,
  // which set the number of rows.
  for (int row = 0; row < m_columns->topLevelItemCount() && row < static_cast<int>(fields.size()); ++row)
    m_columns->topLevelItem(row)->setText(0, FromCp932(fields[static_cast<size_t>(row)]));
  m_buttons[3]->setEnabled(m_pager.CanGoBack());
  m_buttons[4]->setEnabled(m_pager.CanGoForward());
}

// Redraws the right column and the candidates from m_model, which alone holds the pairing, so it
// has to follow each change of the model. The candidate list is built anew and loses its current
// row; the handlers that care set it again afterwards.
void CImportInputheadSelectPage::Refresh() {
  for (int row = 0; row < m_columns->topLevelItemCount(); ++row) {
    const int field = m_model.GetRowField(row);
    m_columns->topLevelItem(row)->setText(1, field < 0 ? QString() : FromCp932(CsvFieldName(field)));
  }
  m_candidates->clear();
  for (int field : m_model.GetCandidates()) {
    QString text = FromCp932(CsvFieldName(field));
    if (m_model.IsRequired(field)) text = QStringLiteral("● ") + text;  // the required mark
    auto* item = new QListWidgetItem(text, m_candidates);
    item->setData(Qt::UserRole, field);
  }
}

void CImportInputheadSelectPage::OnPair() {
  // With nothing current, the row and the candidate are both -1; judging them is left to Pair.
  const int row = m_columns->indexOfTopLevelItem(m_columns->currentItem());
  const int candidate = m_candidates->currentRow();
  int nextRow = row, nextCandidate = candidate;
  if (!m_model.Pair(row, candidate, &nextRow, &nextCandidate)) return;
  Refresh();
  // Pair has named the row and candidate to go to next, so repeated clicks can work through the
  // columns. They are selected after Refresh, since the rebuilt list would lose an earlier
  // selection.
  m_columns->setCurrentItem(m_columns->topLevelItem(nextRow));
  m_candidates->setCurrentRow(nextCandidate);
}

void CImportInputheadSelectPage::OnRelease() {
  const int row = m_columns->indexOfTopLevelItem(m_columns->currentItem());
  // Release returns the place of the freed field among the candidates, or a negative number when
  // nothing was released. Selecting that place lets the user put the field back with one click.
  const int freed = m_model.Release(row);
  if (freed < 0) return;
  Refresh();
  m_columns->setCurrentItem(m_columns->topLevelItem(row));
  m_candidates->setCurrentRow(freed);
}

void CImportInputheadSelectPage::OnReleaseAll() {
  m_model.ReleaseAll();
  Refresh();
  if (m_columns->topLevelItemCount() > 0) m_columns->setCurrentItem(m_columns->topLevelItem(0));
  m_candidates->setCurrentRow(0);
}

void CImportInputheadSelectPage::OnTemplate(int index) {
  // Pairs made by hand go whichever entry is chosen, the one for no template included, so a
  // template is applied to an empty pairing.
  m_model.ReleaseAll();
  if (index > 0 && index - 1 < static_cast<int>(m_templateFile.templates.size())) {
    const SColumnTemplate& t = m_templateFile.templates[static_cast<size_t>(index - 1)];
    if (!t.refusedItem.empty()) {
      // A value that names no field would leave its column silently empty.
      Refresh();
      VAVARaraze(this).TmpErrorMessageBox(TemplateRefusalText(t), MB_OK | MB_ICONSTOP);
      m_templates->setCurrentIndex(0);
      return;
    }
    // A template holds several column lists; the record kind and the variant found from the column
    // count pick one. If the template has no list at that position, nothing is applied and the
    // columns stay unpaired. A negative position would turn into a huge size_t and fail the same
    // test.
    const size_t pos = static_cast<size_t>(GetTemplatePosition(m_builtAttribute, m_variant));
    if (pos < t.lists.size()) m_model.ApplyTemplate(t.lists[pos]);
  }
  Refresh();
}

bool CImportInputheadSelectPage::validatePage() {
  const std::vector<int> missing = m_model.GetMissingRequired();
  if (!missing.empty()) {
    // Through the library's boxes, so that a test can answer it.
    VAVARaraze(this).TmpInfoMessageBox(BuildMissingRequiredMessage(missing));
    return false;
  }
  m_choices.SetFirstLineIsData(m_firstLine->isChecked() ? 1 : 0);
  m_choices.SetColumnMap(m_model.GetColumnMap());
  // The mapping page is done with the file here, so its pager does not hold it open while the
  // worker reads it.
  m_pager.Close();
  return true;
}

int CImportInputheadSelectPage::nextId() const { return IImportSheet::kConfirmPage; }

// ------------------------------------------------------------ the summary

CImportSummary::CImportSummary(QWidget* parent) : CConvertSummary(parent, "ﾌｧｲﾙの種類：", "ﾌｧｲﾙの名前：") {}

void CImportSummary::Fill(const CImportChoices& choices) {
  std::string name;
  // GetAttributeName also fills name, so this has to come before Show. For way 2 it returns 0 and
  // the row is switched off.
  ShowAttributeRow(choices.GetAttributeName(name) == 1);
  Show(choices.GetDatabaseName(), name,
       choices.GetWay() == 1 ? QStringLiteral("CSV 形式") : QStringLiteral("Korvastel CSV 形式"),
       QString::fromStdString(choices.GetFileName()));
}

// ------------------------------------------------------------- confirm page

CImportExecuteConfirmPage::CImportExecuteConfirmPage(IImportSheet* sheet)
    : m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kImportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("以下の設定でｲﾝﾎﾟｰﾄを行います。"), this));
  m_summary = new CImportSummary(this);
  layout->addWidget(m_summary);
  // A commit page cannot be returned to with Back once it is left, so the choices cannot change
  // under a running import. QWizard shows the commit button here, which the dialog labels like
  // Next.
  setCommitPage(true);
}

void CImportExecuteConfirmPage::initializePage() {
  // Filled on every visit, since going back may have changed any of the choices.
  m_summary->Fill(m_choices);
  m_sheet->OnUpdateTitle();
}

// ------------------------------------------------------------ progress page

CImportProgressPage::CImportProgressPage(IImportSheet* sheet)
    : CConvertProgressPage("ｲﾝﾎﾟｰﾄ中です。ｲﾝﾎﾟｰﾄを中断しますか？"), m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kImportTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("ｲﾝﾎﾟｰﾄを行っています。"), this));
  m_summary = new CImportSummary(this);
  layout->addWidget(m_summary);
  layout->addWidget(new QLabel(QStringLiteral("ｲﾝﾎﾟｰﾄを中止する場合は、[ｷｬﾝｾﾙ] を押してください。"), this));
  AddPercent(layout, nullptr);
  // The callbacks are set before a worker can start. They use this page, which is why the
  // destructor ends the worker first.
  m_runner->onProgress = [this](WPARAM done, LPARAM total) {
    if (m_percent.Add(static_cast<long long>(done), total)) ShowPercent(m_percent.GetPercent());
  };
  m_runner->onTakingBack = [this](WPARAM done, LPARAM total) {
    // Multiplying before dividing keeps the fraction: 3 of 8 gives 37, where 3 / 8 alone would
    // give 0. Without a usable total, -1 is passed in place of a percentage and the division is
    // avoided.
    ShowStep("登録したﾃﾞｰﾀを取り消しています。",
             total > 0 ? static_cast<int>(100LL * static_cast<long long>(done) / total) : -1);
  };
  m_runner->onEnd = [this](WPARAM first, LPARAM second, int code) {
    OnEnd(static_cast<long long>(first), second, code);
  };
  m_runner->onCancelledEnd = [this](WPARAM first, LPARAM second, int code) {
    return OnCancelledEnd(static_cast<long long>(first), second, code);
  };
}

CImportProgressPage::~CImportProgressPage() {
  EndWorker();  // before its job goes
}

void CImportProgressPage::ReleaseJob() { m_job.reset(); }

void CImportProgressPage::initializePage() {
  m_percent = CImportPercent();
  ShowPercent(0);
  m_summary->Fill(m_choices);
  m_sheet->OnUpdateTitle();
  // Started from the event loop, so that the wizard finishes switching to this page before the
  // import begins.
  QTimer::singleShot(0, this, &CImportProgressPage::StartWorker);
}

void CImportProgressPage::StartWorker() {
  // A job that is running or not yet released blocks a second start, so one visit cannot import
  // the file twice.
  if (m_runner->IsRunning() || m_job) return;
  auto job = std::make_unique<ImportJob>();
  // The job takes its settings here, before the thread starts, so the worker does not have to read
  // m_choices. It also gets a database object made for the worker in place of the one the wizard
  // uses.
  job->database = MakeWorkerDatabase();
  job->databaseId = m_choices.GetDatabaseId();
  job->fileName = m_choices.GetFileName();
  job->way = m_choices.GetWay();
  job->attribute = m_choices.GetAttribute();
  job->firstLineIsData = m_choices.GetFirstLineIsData();
  job->columnMap = m_choices.GetColumnMap();
  m_choices.GetPeriod(job->periodStart, job->periodEnd);
  job->planPosition = m_choices.GetPlanPosition();
  if (job->way == 2) {
    TRUVELPROP settings{};
    GetCommProp(&settings);
    settings.Target = 3;
    m_converter = std::make_unique<CPelmarConv>();
    // The functions below run after this method has returned, so they capture plain pointers and
    // copies and no reference to a local. The converter and the runner are members of the page,
    // and the destructor ends the worker before they go.
    CPelmarConv* conv = m_converter.get();
    CULDAObj* db = job->database;
    const int32_t dbId = job->databaseId;
    CConversionRunner* owner = m_runner.get();
    job->suiteAdd = [conv](const unsigned char* bytes, unsigned long n) { return conv->AddCSVBuffer(bytes, n); };
    job->suiteStart = [conv, owner, db, settings, dbId] {
      return conv->SetReadCSVLineInfo(owner, db, &settings, dbId, 1);
    };
    // The reader also hands out the id and type of the record; the job's function has no place for
    // them, so two locals take them and are dropped.
    job->suiteRead = [conv](int* end, int32_t* used, int* links, int32_t* summary) {
      int32_t recordId = 0;
      uint16_t recordType = 0;
      return conv->ReadCSVLineFromBuffer(end, used, links, summary, &recordId, &recordType);
    };
    job->suiteSaveLinks = [conv] { return conv->SaveStickData(); };
    job->suiteFailureText = [conv] { return conv->GetReadFailureText(); };
    job->suiteStopKeeping = [conv](int* links, int32_t* summary) {
      return conv->StopReadCSVLineKeeping(links, summary);
    };
    job->suiteStored = [conv] { return conv->GetReadStoredCount(); };
  }
  m_job = std::move(job);
  // Taken from m_job because job is empty after the move. The run and the page handle are known
  // only when the runner calls the function, so they are filled in there, before ImportThreadProc
  // needs them.
  ImportJob* running = m_job.get();
  m_runner->Start([running](CConvertRun* run, HWND page) {
    running->run = run;
    running->page = page;
    return ImportThreadProc(running);
  });
}

// Returns true when the result page has taken the outcome. A suite run needs exit code 2 with
// records stored or a failure noted: code 2 with first 0 and failure 0 gives false. A plain run
// needs code 5, which stands for records that could not be taken back.
bool CImportProgressPage::OnCancelledEnd(long long first, long long second, int exitCode) {
  // A plain run that took its records back leaves nothing to show: the
  // wizard closes. What a cancel left stored is shown like a finished run.
  const bool suite = m_choices.GetWay() == 2;
  // A suite run whose finishing failed says so, whatever it kept.
  const bool kept = suite ? exitCode == 2 && (first > 0 || (m_job && m_job->failure != 0)) : exitCode == 5;
  if (!kept) return false;
  OnEnd(first, second, exitCode);
  return true;
}

// Moves the outcome from the job into the choices. The order matters: the job is read before
// ReleaseRun, and the choices are complete before ShowResultPage, since the result page reads them
// as it opens.
void CImportProgressPage::OnEnd(long long first, long long second, int exitCode) {
  wizard()->button(QWizard::CancelButton)->setEnabled(false);
  CWaitCursorScope wait;
  if (m_job) m_choices.SetOpenRecordId(m_job->recordToOpen);
  const bool suite = m_choices.GetWay() == 2;
  // For a suite run 1 is a failure, 2 a cancel and 3 a file read to its end without its links
  // saved. For a plain run 2 and 3 are failures, 5 is a cancel that left records and 1 a cancel
  // that took them back. Code 3 alone therefore says nothing without the way.
  const bool failed = suite ? exitCode == 1 : exitCode == 2 || exitCode == 3;
  const bool cancelled = suite ? exitCode == 2 : exitCode == 5;
  const bool linksLost = suite && exitCode == 3;
  m_choices.SetResultFailure((failed || cancelled || linksLost) && m_job ? m_job->failure : 0);
  // The reader's words are passed for a failed or cancelled run only; the text for lost links goes
  // by the code. The report of refused records is passed whatever the exit code.
  m_choices.SetResultWords((failed || cancelled) && m_job ? m_job->failureText : std::string(),
                           m_job ? ImportRefusalReport(*m_job) : std::string());
  m_choices.SetResultCancelled(cancelled, m_job && !suite ? m_job->undoLeft : 0);
  m_choices.SetResultLinksLost(linksLost);
  if (m_job && !suite)
    m_choices.SetResultCut(m_job->cutRecord, m_job->cutLine, m_job->lastLine);
  else
    m_choices.SetResultCut(0, 0, 0);
  // Only a cancelled plain run takes its records back; whatever else was
  // stored, a suite run that failed partway included, the open windows show.
  const bool undone = !suite && exitCode == 1;
  ReleaseRun(!undone);
  m_choices.SetResultCounts(static_cast<int>(first), static_cast<int>(second));
  m_sheet->ShowResultPage();
}

// -------------------------------------------------------------- result page

CImportResultReportPage::CImportResultReportPage(IImportSheet* sheet) : m_sheet(sheet), m_choices(sheet->Choices()) {
  setTitle(QString::fromUtf8(kImportTitle));
  auto* layout = new QVBoxLayout(this);
  m_headline = new QLabel(this);
  m_headline->setWordWrap(true);
  layout->addWidget(m_headline);
  m_summary = new CImportSummary(this);
  layout->addWidget(m_summary);
  auto* counts = new QFormLayout;
  m_dataLabel = new QLabel(QStringLiteral("データ件数"), this);
  m_dataCount = new QLabel(this);
  m_registeredCount = new QLabel(this);
  counts->addRow(m_dataLabel, m_dataCount);
  counts->addRow(new QLabel(QStringLiteral("登録件数"), this), m_registeredCount);
  layout->addLayout(counts);
  m_cutNote = new QLabel(this);
  m_cutNote->setWordWrap(true);
  // Plain text keeps QLabel from guessing at markup in the note.
  m_cutNote->setTextFormat(Qt::PlainText);
  m_cutNote->hide();
  layout->addWidget(m_cutNote);
  setFinalPage(true);
}

void CImportResultReportPage::initializePage() {
  wizard()->button(QWizard::CancelButton)->setEnabled(false);
  m_summary->Fill(m_choices);
  int data = 0, registered = 0;
  m_choices.GetResultCounts(&data, &registered);
  const int failure = m_choices.GetResultFailure();
  const bool suite = m_choices.GetWay() == 2;
  // The two counts change their meaning with the way: a suite run gives the stored records as the
  // first count, a plain run as the second.
  const int stored = suite ? data : registered;
  QString headline;
  // The order of the tests matters, because a cancelled run and one with lost links can carry a
  // failure code too. Only when neither applies does a nonzero code mean that the import simply
  // failed.
  if (m_choices.GetResultCancelled())
    headline = CancelledImportHeadline(suite, failure, m_choices.GetResultUndoLeft(), stored,
                                       m_choices.GetResultFailureWords());
  else if (m_choices.GetResultLinksLost())
    headline = LinksLostHeadline(failure);
  else
    headline = failure != 0 ? FailedImportHeadline(failure, stored, m_choices.GetResultFailureWords())
                            : QStringLiteral("ｲﾝﾎﾟｰﾄが終了しました。");
  // The records refused, and why; the values a plain run left out.
  if (!m_choices.GetResultRefusalWords().empty())
    headline += QStringLiteral("\n") + FromCp932(m_choices.GetResultRefusalWords());
  m_headline->setText(headline);
  int cutRecord = 0, cutLine = 0, lastLine = 0;
  m_choices.GetResultCut(&cutRecord, &cutLine, &lastLine);
  m_cutNote->setText(cutLine > 0 ? CutRecordNote(cutRecord, cutLine, lastLine) : QString());
  m_cutNote->setVisible(cutLine > 0);
  if (m_choices.GetWay() == 2) {
    // The suite CSV worker reports the records it stored first.
    m_dataLabel->hide();
    m_dataCount->hide();
    m_registeredCount->setText(QString::fromUtf8(FormatExportCount(data).c_str()));
  } else {
    // Only a plain run shows two counts, so that records read but not registered can be seen from
    // the difference.
    const SResultCountTexts texts = FormatResultCounts(data, registered);
    m_dataCount->setText(QString::fromUtf8(texts.dataCount.c_str()));
    m_registeredCount->setText(QString::fromUtf8(texts.registeredCount.c_str()));
  }
  m_sheet->OnUpdateTitle();
}
