// The telephone, fax and e-mail entries of an address record. Each of TEL1,
// FAX1 and EMAL holds one tagged list (AddressText.h); the database object
// keeps a working copy of each list, which the getters fill from the field
// and the setters rewrite and store whole.
//
// The copies and the kept text belong to the record in the buffer: they are
// forgotten whenever a record is read or a kind is laid out, so a setter can
// never carry one record's entries into another. A setter whose copy is empty
// starts from the record's own list, so changing one entry of a record just
// read keeps its other entries.
#include "ULDAObj.h"

#include "AddressText.h"
#include "FieldAttr.h"
#include "FieldForms.h"
#include "FieldSlots.h"

using namespace FieldSlots;

namespace {

constexpr int kTelSlot = 9, kFaxSlot = 10, kMailSlot = 28;

}  // namespace

// ---- the text services, over the plain functions of AddressText

bool CULDAObj::ConvertCode(std::string_view data, std::string& out) {
  std::optional<std::string> text = AddressText::ConvertCode(data);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

bool CULDAObj::CutCRLF(std::string_view data, std::string& out) {
  std::optional<std::string> text = AddressText::CutCRLF(data);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

bool CULDAObj::SetItemFromTelList(std::string_view tag, std::string_view list, std::string& out) {
  std::optional<std::string> items = AddressText::SetItemFromTelList(tag, list);
  if (!items) return false;
  out = std::move(*items);
  return true;
}

bool CULDAObj::SetItemFromEmailList(std::string_view tag, std::string_view list, std::string& out) {
  std::optional<std::string> items = AddressText::SetItemFromEmailList(tag, list);
  if (!items) return false;
  out = std::move(*items);
  return true;
}

bool CULDAObj::SetTel(std::string_view value, std::string_view tag) { return AddressText::SetTel(m_telList, value, tag); }

bool CULDAObj::SetFax(std::string_view value, std::string_view tag) { return AddressText::SetFax(m_faxList, value, tag); }

bool CULDAObj::SetEmail(std::string_view value, std::string_view tag) {
  return AddressText::SetEmail(m_mailList, value, tag);
}

void CULDAObj::ResetRecordScratch() {
  m_telList.clear();
  m_faxList.clear();
  m_mailList.clear();
  m_keptText.clear();
}

// ---- list items

std::string& CULDAObj::ListCopy(ListKind list) {
  switch (list) {
    case ListKind::Tel: return m_telList;
    case ListKind::Fax: return m_faxList;
    case ListKind::Mail: break;
  }
  return m_mailList;
}

namespace {

int ListSlot(bool tel, bool fax) { return AddressSlot(tel ? kTelSlot : fax ? kFaxSlot : kMailSlot); }

}  // namespace

bool CULDAObj::GetListItem(ListKind list, std::string_view tag, bool alwaysReload, std::string& value) {
  value.clear();
  const int slot = ListSlot(list == ListKind::Tel, list == ListKind::Fax);
  if (slot < 0) return false;
  std::string& copy = ListCopy(list);
  if (alwaysReload || copy.empty()) {
    copy.clear();
    std::string converted;
    if (!HasText(slot) || !ConvertCode(Value(slot), converted)) return false;
    copy = FieldForms::FirstText(converted);
    if (copy.empty()) return false;
  }
  return list == ListKind::Mail ? SetItemFromEmailList(tag, copy, value) : SetItemFromTelList(tag, copy, value);
}

bool CULDAObj::SetListItem(ListKind list, std::string_view tag, const std::string& value) {
  const int slot = ListSlot(list == ListKind::Tel, list == ListKind::Fax);
  if (m_layoutFlag == 1 || slot < 0) return false;
  std::string& copy = ListCopy(list);
  if (copy.empty() && HasText(slot)) {
    std::string converted;
    if (!ConvertCode(Value(slot), converted)) return false;
    copy = FieldForms::FirstText(converted);
  }
  const std::string before = copy;
  const bool rewritten = list == ListKind::Tel   ? SetTel(value, tag)
                         : list == ListKind::Fax ? SetFax(value, tag)
                                                 : SetEmail(value, tag);
  if (!rewritten) return false;
  // A list that cannot be stored (over 65535 bytes) leaves the copy as the field is.
  if (!Store(slot, list == ListKind::Mail ? FIELDATTR_MAILLIST : FIELDATTR_TELLIST, copy + '\0')) {
    copy = before;
    return false;
  }
  return true;
}

// The first tag of each list reloads the copy from the field; the other
// telephone tags read the copy as it stands and load it only when it is empty.
#define KORV_LIST_ITEM(Name, kind, tag, reload)                                                                   \
  bool CULDAObj::Set##Name(const std::string& value) { return SetListItem(ListKind::kind, tag, value); }            \
  bool CULDAObj::Get##Name(std::string& value) { return GetListItem(ListKind::kind, tag, reload, value); }

KORV_LIST_ITEM(OfficeTel1, Tel, ":f", true)
KORV_LIST_ITEM(OfficeTel2, Tel, ":f1", false)
KORV_LIST_ITEM(OfficeCellular, Tel, ":fh", false)
KORV_LIST_ITEM(OfficePager, Tel, ":fp", false)
KORV_LIST_ITEM(PersonalTel, Tel, ":h", true)
KORV_LIST_ITEM(PersonalCellular, Tel, ":hh", false)
KORV_LIST_ITEM(PersonalPager, Tel, ":hp", false)
KORV_LIST_ITEM(OfficeFax, Fax, ":f", true)
KORV_LIST_ITEM(PersonalFax, Fax, ":h", true)
KORV_LIST_ITEM(OfficeEmailAddress, Mail, "(f)", true)
KORV_LIST_ITEM(PersonalEmailAddress, Mail, "(h)", true)
#undef KORV_LIST_ITEM
