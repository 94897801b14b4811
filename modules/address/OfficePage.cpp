/*
 * Builds the office side of an address card from one table that ties a control id to its label,
 * its limit and the CULDAObj getter and setter behind it. The constructor turns the rows into
 * edits; LoadFromRecord and SaveToRecord walk kLoadOrder and look the rows up by id, so an id has
 * to stand in both lists. Where they set text themselves they do it under SetLoading(true), which
 * keeps OnReadingChanged from taking it for typing.
 */
#include "OfficePage.h"

#include "AddressPageRules.h"
#include "AddressRules.h"
#include "PimEdit.h"
#include "ULDAObj.h"

#include <QGridLayout>
#include <QPushButton>

namespace {
using Get = bool (CULDAObj::*)(std::string&);
using Set = bool (CULDAObj::*)(const std::string&);
// get and set are member pointers, so one loop can serve the whole table; multi false also makes
// the load flatten line breaks.
struct OfficeField {
  int id;
  const char* label;
  UINT limit;
  int ime, link;
  bool multi;
  Get get;
  Set set;
};
// In tab order; the reading follows the company.
constexpr OfficeField kOfficeFields[] = {
    {1068, "会社", 256, 1, 0, false, &CULDAObj::GetOfficeName, &CULDAObj::SetOfficeName},
    {1070, "読み", 16, 1, 0, false, &CULDAObj::GetOfficeNameYomi, &CULDAObj::SetOfficeNameYomi},
    {1071, "部署", 256, 1, 0, false, &CULDAObj::GetSection, &CULDAObj::SetSection},
    {1072, "役職", 256, 1, 0, false, &CULDAObj::GetPosition, &CULDAObj::SetPosition},
    {1083, "(会)TEL1", 256, -1, 0, false, &CULDAObj::GetOfficeTel1, &CULDAObj::SetOfficeTel1},
    {1073, "(会)TEL2", 256, -1, 0, false, &CULDAObj::GetOfficeTel2, &CULDAObj::SetOfficeTel2},
    {1076, "(会)FAX", 256, -1, 0, false, &CULDAObj::GetOfficeFax, &CULDAObj::SetOfficeFax},
    {1084, "(会)携帯TEL", 256, -1, 0, false, &CULDAObj::GetOfficeCellular, &CULDAObj::SetOfficeCellular},
    {1074, "(会)ﾎﾟｹﾍﾞﾙ", 256, -1, 0, false, &CULDAObj::GetOfficePager, &CULDAObj::SetOfficePager},
    {1086, "(会) E-Mail", 256, 0, 1, false, &CULDAObj::GetOfficeEmailAddress, &CULDAObj::SetOfficeEmailAddress},
    {1079, "(会)郵便番号", 32, -1, 0, false, &CULDAObj::GetOfficeZip, &CULDAObj::SetOfficeZip},
    {1081, "(会)住所", 1024, 1, 0, true, &CULDAObj::GetOfficeAddress, &CULDAObj::SetOfficeAddress},
    {1082, "(会)備考", 8192, 1, 0, true, &CULDAObj::GetOfficeRemark, &CULDAObj::SetOfficeRemark},
};
// Load and save order: the e-mail before the fax.
constexpr int kLoadOrder[] = {1068, 1070, 1071, 1072, 1083, 1073, 1084, 1074, 1086, 1076, 1079, 1081, 1082};
}  // namespace

COfficePage::COfficePage(QWidget* view) : CAddressPageBase(view, 2, 0, 4) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  for (const OfficeField& f : kOfficeFields) {
    CPimEdit* edit = AddEdit(grid, row++, f.label, f.id, f.limit, f.multi, f.ime, f.link);
    // The postal code takes two grid rows, its own and the buttons', so row runs one ahead of the
    // table index from here on.
    if (f.id == 1079) {
      // The two conversion buttons stand on the postal-code row.
      AddZipButtons(grid, row++);
      connect(ZipButton(), &QPushButton::clicked, this, &COfficePage::ZipToAddress);
      connect(AddressToZipButton(), &QPushButton::clicked, this, &COfficePage::AddressToZip);
    }
    connect(edit, &CPimEdit::changed, this, [this, id = f.id] {
      if (id == 1070 || id == 1068) OnReadingChanged(id == 1068);
      else Report();
    });
  }
  // Field finds an edit once AddEdit has made it, so these lookups have to follow the loop.
  m_company = Field(1068);
  m_reading = Field(1070);
  CPimEdit::SetYomiWnd(m_company, m_reading);
}

// Gives nullptr for an id that is not on the page; the callers here count on passing an id from
// the table.
CPimEdit* COfficePage::Field(int id) const {
  for (CPimEdit* e : Fields()) {
    if (e->GetDlgCtrlID() == id) return e;
  }
  return nullptr;
}

void COfficePage::OnReadingChanged(bool fromCompany) {
  if (Loading() || m_busy == 1) return;
  const std::string reading = m_reading->GetWindowText();
  const std::string cut = CutReading(reading);
  if (cut != reading) m_reading->SetWindowText(cut);
  // A change that comes from the company box, or while the reading's editor lacks the focus, is
  // checked quietly; typing in the reading itself is not.
  const bool quiet = fromCompany || !m_reading->GetEditor()->hasFocus();
  CheckReading(m_reading, 1, &m_busy, quiet, m_host);
  m_busy = 0;
  Report();
}

// recordId is only compared with 0: the getters read whatever record db holds, so the caller has
// to fetch it first. With 0 or a null db the page is emptied and the result is false.
bool COfficePage::LoadFromRecord(CULDAObj* db, long recordId) {
  SetLoading(true);
  bool any = false;
  for (const int id : kLoadOrder) {
    const OfficeField* f = nullptr;
    for (const OfficeField& g : kOfficeFields) {
      if (g.id == id) f = &g;
    }
    std::string value;
    if (recordId != 0 && db && !(db->*(f->get))(value)) value.clear();
    if (!f->multi) value = FlattenLines(value);
    Field(id)->SetWindowText(value);
    any = any || !value.empty();
  }
  SetLoading(false);
  return any;
}

bool COfficePage::SaveToRecord(CULDAObj* db) {
  // The kit writes the company and its reading together: the name first.
  const std::string reading = m_reading->GetWindowText();
  const std::string company = OfficeSaveName(m_company->GetWindowText(), reading);
  // An empty company box is filled with the name about to be stored, so that screen and record
  // agree.
  if (m_company->GetWindowText().empty() && !company.empty()) {
    SetLoading(true);
    m_company->SetWindowText(company);
    SetLoading(false);
  }
  db->SetOfficeName(company);
  db->SetOfficeNameYomi(reading);
  bool result = true;
  for (const int id : kLoadOrder) {
    if (id == 1068 || id == 1070) continue;
    for (const OfficeField& f : kOfficeFields) {
      if (f.id == id) result = (db->*(f.set))(Field(id)->GetWindowText());
    }
  }
  return result;
}

void COfficePage::ZipToAddress() {
  CAddressPageBase::ZipToAddress(Field(1079), Field(1081));
}

void COfficePage::AddressToZip() {
  CAddressPageBase::AddressToZip(Field(1079), Field(1081), false);
}

void COfficePage::OnEnter() {
  if (ZipButton()->hasFocus()) ZipToAddress();
}
