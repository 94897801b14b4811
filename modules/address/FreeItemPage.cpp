#include "FreeItemPage.h"

#include "AddressAppInfo.h"
#include "AddressPageRules.h"
#include "CodePage.h"
#include "PimEdit.h"
#include "ULDAObj.h"

#include <QGridLayout>
#include <QLabel>

namespace {
using Get = bool (CULDAObj::*)(std::string&);
using Set = bool (CULDAObj::*)(const std::string&);
// One entry per free item, like the other pages' field tables.
struct FreeField {
  int id;
  Get get;
  Set set;
};
constexpr FreeField kFreeFields[5] = {{1002, &CULDAObj::GetFree1, &CULDAObj::SetFree1},
                                  {1015, &CULDAObj::GetFree2, &CULDAObj::SetFree2},
                                  {1017, &CULDAObj::GetFree3, &CULDAObj::SetFree3},
                                  {1023, &CULDAObj::GetFree4, &CULDAObj::SetFree4},
                                  {1025, &CULDAObj::GetFree5, &CULDAObj::SetFree5}};
}  // namespace

CFreeItemPage::CFreeItemPage(QWidget* view) : CAddressPageBase(view, 3, 5, 1) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("会社関連のフリー項目"), this), 0, 0, 1, 2);
  int row = 1;
  for (int i = 0; i < 5; ++i) {
    if (i == 2) grid->addWidget(new QLabel(QStringLiteral("個人関連のフリー項目"), this), row++, 0, 1, 2);
    m_labels[static_cast<size_t>(i)] = new QLabel(QStringLiteral("ﾌﾘｰ%1").arg(i + 1), this);
    // The item names are the user's own words: shown as typed, never as markup.
    m_labels[static_cast<size_t>(i)]->setTextFormat(Qt::PlainText);
    grid->addWidget(m_labels[static_cast<size_t>(i)], row, 0);
    CPimEdit* edit = AddEdit(grid, row++, nullptr, kFreeFields[i].id, 1024, true, 1, 0);
    m_fields[static_cast<size_t>(i)] = edit;
    connect(edit, &CPimEdit::changed, this, &CFreeItemPage::Report);
  }
}

bool CFreeItemPage::LoadFromRecord(CULDAObj* db, long recordId) {
  SetLoading(true);
  bool any = false;
  for (int i = 0; i < 5; ++i) {
    std::string value;
    // The member pointer is taken into a local first: a call through an indexed one trips the
    // bounds sanitizer with a wrong index under GCC.
    const Get get = kFreeFields[i].get;
    if (recordId != 0 && db && !(db->*get)(value)) value.clear();
    m_fields[static_cast<size_t>(i)]->SetWindowText(value);
    any = any || !value.empty();
  }
  SetLoading(false);
  return any;
}

bool CFreeItemPage::SaveToRecord(CULDAObj* db) {
  bool result = true;
  for (int i = 0; i < 5; ++i) {
    const Set set = kFreeFields[i].set;
    result = (db->*set)(m_fields[static_cast<size_t>(i)]->GetWindowText());
  }
  return result;
}

void CFreeItemPage::LoadItemNames(CULDAObj* db, long dbId, CQuenbyApp* app) {
  CAddressAppInfo info(db, dbId, app);
  info.LoadFreeNames();
  for (int i = 0; i < 5; ++i) {
    m_labels[static_cast<size_t>(i)]->setText(FromCp932(FreeItemLabel(info.FreeNames()[static_cast<size_t>(i)])));
  }
}

void CFreeItemPage::OnEnter() {
  for (CPimEdit* f : m_fields) {
    if (!f->GetEditor()->hasFocus()) continue;
    std::string text = f->GetWindowText();
    int start = 0, end = 0;
    f->GetSel(start, end);
    // The break goes in only when the field stays within its limit.
    if (InsertLineBreak(text, static_cast<size_t>(start), static_cast<size_t>(end))) {
      f->SetWindowText(text);
      f->SetSel(start + 2, start + 2);
    }
    Report();
    return;
  }
}
