/*
 * Builds the private side of an address card: a table drives the plain fields, while the birthday
 * and the remark are made, loaded and saved by hand around it. The three birthday boxes are
 * handled twice, on each change by OnBirthdayTyped, which can move the focus on, and on leaving a
 * box by eventFilter, which calls OnBirthdayLeft to check the number. Both rewrite boxes under
 * SetLoading(true), so that the change signals this raises are ignored by OnBirthdayTyped.
 */
#include "PersonalPage.h"

#include "AddressPageRules.h"
#include "AddressRules.h"
#include "PimEdit.h"
#include "ULDAObj.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
using Get = bool (CULDAObj::*)(std::string&);
using Set = bool (CULDAObj::*)(const std::string&);
// One plain field: its control, its limit and the member pointers through which load and save
// reach the record.
struct PersonalField {
  int id;
  const char* label;
  UINT limit;
  int ime, link;
  bool multi;
  Get get;
  Set set;
};
// The order here is the order on screen as well as that of load and save.
constexpr PersonalField kPersonalFields[] = {
    {1078, "(個)TEL", 256, -1, 0, false, &CULDAObj::GetPersonalTel, &CULDAObj::SetPersonalTel},
    {1088, "(個)FAX", 256, -1, 0, false, &CULDAObj::GetPersonalFax, &CULDAObj::SetPersonalFax},
    {1119, "(個)携帯TEL", 256, -1, 0, false, &CULDAObj::GetPersonalCellular, &CULDAObj::SetPersonalCellular},
    {1085, "(個)ﾎﾟｹﾍﾞﾙ", 256, -1, 0, false, &CULDAObj::GetPersonalPager, &CULDAObj::SetPersonalPager},
    {1092, "(個)E-Mail", 256, 0, 1, false, &CULDAObj::GetPersonalEmailAddress, &CULDAObj::SetPersonalEmailAddress},
    {1087, "(個)郵便番号", 32, -1, 0, false, &CULDAObj::GetPersonalZip, &CULDAObj::SetPersonalZip},
    {1075, "(個)住所", 1024, 1, 0, true, &CULDAObj::GetPersonalAddress, &CULDAObj::SetPersonalAddress},
};
// The seven table fields and the button row fill rows 0 to 7: the postal code is on 5, its buttons
// on 6, the address on 7. Another table field has to raise this number, or the birthday would
// share a row with the address.
constexpr int kBirthdayRow = 8;
}  // namespace

CPersonalPage::CPersonalPage(QWidget* view) : CAddressPageBase(view, 1, 3, 6) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const PersonalField& f : kPersonalFields) {
    CPimEdit* edit = AddEdit(grid, row++, f.label, f.id, f.limit, f.multi, f.ime, f.link);
    connect(edit, &CPimEdit::changed, this, &CPersonalPage::Report);
    if (f.id == 1087) {
      AddZipButtons(grid, row++);
      connect(ZipButton(), &QPushButton::clicked, this, &CPersonalPage::ZipToAddress);
      connect(AddressToZipButton(), &QPushButton::clicked, this, &CPersonalPage::AddressToZip);
    }
  }
  // The birthday: year, month and day side by side, each box as wide as its
  // digits, its label after it.
  auto* birthday = new QHBoxLayout;
  // The width is measured on one zero more than the box takes, plus 16 pixels: the year, with 4
  // digits, is measured on "00000".
  const auto numberBox = [&](int id, UINT digits, const QString& label) {
    CPimEdit* box = MakeEdit(id, digits, false);
    const QString widest(static_cast<int>(digits) + 1, QLatin1Char('0'));
    const int digitWidth = box->GetEditor()->fontMetrics().horizontalAdvance(widest);
    box->setFixedWidth(digitWidth + 16);
    birthday->addWidget(box);
    birthday->addWidget(new QLabel(label, this));
    return box;
  };
  m_year = numberBox(1322, 4, QStringLiteral("年"));
  m_month = numberBox(1321, 2, QStringLiteral("月"));
  m_day = numberBox(1320, 2, QStringLiteral("日"));
  birthday->addStretch();
  grid->addWidget(new QLabel(QStringLiteral("(個)誕生日"), this), kBirthdayRow, 0);
  grid->addLayout(birthday, kBirthdayRow, 1);
  CPimEdit* remark = AddEdit(grid, kBirthdayRow + 1, "(個)備考", 1077, 8192, true, 1, 0);
  connect(remark, &CPimEdit::changed, this, &CPersonalPage::Report);
  connect(m_year, &CPimEdit::changed, this, [this] { OnBirthdayTyped(m_year, 4, m_month); });
  connect(m_month, &CPimEdit::changed, this, [this] { OnBirthdayTyped(m_month, 2, m_day); });
  // A full day box leads on to the remark, which is looked up when the signal comes.
  connect(m_day, &CPimEdit::changed, this, [this] { OnBirthdayTyped(m_day, 2, Field(1077)); });
}

CPimEdit* CPersonalPage::Field(int id) const {
  for (CPimEdit* e : Fields()) {
    if (e->GetDlgCtrlID() == id) return e;
  }
  return nullptr;
}

// Runs on each change of a birthday box. Text judged Clear is wiped and not reported; otherwise
// the change is reported, after the focus has moved to next if the box is full.
void CPersonalPage::OnBirthdayTyped(CPimEdit* field, int limit, CPimEdit* next) {
  if (Loading()) return;
  switch (CheckDigitTyping(field->GetWindowText(), limit)) {
    case DigitTyping::Clear:
      SetLoading(true);  // emptied without a report
      field->SetWindowText("");
      SetLoading(false);
      return;
    case DigitTyping::Advance:
      // setFocus makes the old box lose the focus at once, so OnBirthdayLeft can rewrite the boxes
      // before Report runs.
      next->GetEditor()->setFocus();
      break;
    case DigitTyping::Stay:
      break;
  }
  Report();
}

// Checks the box being left together with the other two, where an empty box counts as 0: with only
// the year typed as 1990 the parts are 1990, 0, 0. A valid number has all three boxes rewritten in
// their standard form; an invalid one empties just the box being left.
void CPersonalPage::OnBirthdayLeft(CPimEdit* field) {
  const auto number = [](CPimEdit* e) {
    const std::string t = e->GetWindowText();
    return t.empty() ? 0 : std::atoi(t.c_str());
  };
  const BirthdayParts parts{number(m_year), number(m_month), number(m_day)};
  const BirthdayField which = field == m_year ? BirthdayField::Year
                              : field == m_month ? BirthdayField::Month : BirthdayField::Day;
  if (field->GetWindowText().empty()) return;  // nothing typed, nothing to check
  // Without this, rewriting a full month box could count as typing and pull the focus to the day.
  SetLoading(true);
  if (IsValidBirthdayField(which, parts)) {
    m_year->SetWindowText(BirthdayFieldText(parts.year));
    m_month->SetWindowText(BirthdayFieldText(parts.month));
    m_day->SetWindowText(BirthdayFieldText(parts.day));
  } else {
    field->SetWindowText("");
  }
  SetLoading(false);
}

bool CPersonalPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    for (CPimEdit* f : {m_year, m_month, m_day}) {
      // The boxes are null until the constructor has made them, hence the test of f. The event is
      // only watched here and still goes on to the base class.
      if (f && f->GetEditor() == watched) OnBirthdayLeft(f);
    }
  }
  return CAddressPageBase::eventFilter(watched, event);
}

// As on the office page, db must already hold the record, and a recordId of 0 or a null db empties
// the page.
bool CPersonalPage::LoadFromRecord(CULDAObj* db, long recordId) {
  SetLoading(true);
  bool any = false;
  for (const PersonalField& f : kPersonalFields) {
    std::string value;
    if (recordId != 0 && db && !(db->*(f.get))(value)) value.clear();
    if (!f.multi) value = FlattenLines(value);
    Field(f.id)->SetWindowText(value);
    any = any || !value.empty();
  }
  std::string stored;
  if (recordId != 0 && db && !db->GetBirthday(stored)) stored.clear();
  const BirthdayParts parts = DecodeBirthday(stored);
  m_year->SetWindowText(BirthdayFieldText(parts.year));
  m_month->SetWindowText(BirthdayFieldText(parts.month));
  m_day->SetWindowText(BirthdayFieldText(parts.day));
  // Judged by the stored text, not by what the boxes show after decoding.
  any = any || !stored.empty();
  std::string remark;
  if (recordId != 0 && db && !db->GetPersonalRemark(remark)) remark.clear();
  Field(1077)->SetWindowText(remark);
  any = any || !remark.empty();
  SetLoading(false);
  return any;
}

// Unlike the load, this needs a non-null db.
bool CPersonalPage::SaveToRecord(CULDAObj* db) {
  for (const PersonalField& f : kPersonalFields) (db->*(f.set))(Field(f.id)->GetWindowText());
  const auto number = [](CPimEdit* e) {
    const std::string t = e->GetWindowText();
    return t.empty() ? 0 : std::atoi(t.c_str());
  };
  // The boxes go into one value: 1990, 5 and 12 are encoded as {1990, 5, 12}, and an empty box as
  // 0.
  db->SetBirthday(EncodeBirthday({number(m_year), number(m_month), number(m_day)}));
  return db->SetPersonalRemark(Field(1077)->GetWindowText());
}

void CPersonalPage::ZipToAddress() {
  CAddressPageBase::ZipToAddress(Field(1087), Field(1075));
}

void CPersonalPage::AddressToZip() {
  CAddressPageBase::AddressToZip(Field(1087), Field(1075), true);
}

void CPersonalPage::OnEnter() {
  if (ZipButton()->hasFocus()) ZipToAddress();
}
