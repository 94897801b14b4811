// Field accessors of the database object for address records: the name and
// company with their readings, the plain texts, the greeting marks and
// categories, the birthday and the face picture; and the name of a
// preference record. The tagged telephone, fax and e-mail entries are in
// ULDAObjAddressList.cpp.
#include "ULDAObj.h"

#include "AddressText.h"
#include "FieldAttr.h"
#include "FieldForms.h"
#include "FieldSlots.h"

using namespace FieldSlots;
using FieldForms::FirstText;

namespace {

constexpr int kNameSlot = 5, kOfficeSlot = 6, kBirthdaySlot = 27, kPortraitSlot = 33;
// In layout 1 the name and company are read from these slots, not from the ones AddressSlot gives.
constexpr int kSummaryName = 8, kSummaryOffice = 9;
constexpr int kPreferenceNameSlot = 1;
constexpr size_t kBirthdayWidth = 15;  // "Z", the text, blanks

}  // namespace

bool CULDAObj::GetConvertedText(int slot, std::string& text) {
  // Cleared before the test, so a field without text does not leave the caller's old value behind.
  // A text that converts to nothing answers false, just like a missing field.
  text.clear();
  return HasText(slot) && AddressText::ConvertCodeText(Value(slot), text) && !text.empty();
}

// ---- names with readings: the first call keeps the text, the second stores the pair

bool CULDAObj::SetName(const std::string& name) {
  // Layout 1 is for reading only: every setter here refuses it before touching the record or the
  // kept text.
  if (m_layoutFlag == 1) return false;
  // A preference record takes a name without a reading, so it is stored at once and needs no
  // second call.
  if (Kind() == TIPFLAG_PREFERENCE) return StoreText(kPreferenceNameSlot, FIELDATTR_TEXT, name);
  if (AddressSlot(kNameSlot) < 0) return false;
  // Nothing is stored until SetNameYomi. The company name is kept in the same member, so finish
  // one pair before starting the other: SetName, SetOfficeName, SetNameYomi would store the
  // company as the person's name.
  m_keptText = name;
  return true;
}

bool CULDAObj::SetNameYomi(const std::string& reading) {
  if (m_layoutFlag == 1) return false;
  // Name and reading go in as one value, each ended by a NUL: "AB" with "C" is five bytes, A B NUL
  // C NUL. Without a SetName before it, this stores whatever text was kept last, or an empty name
  // after ResetRecordScratch.
  return Store(AddressSlot(kNameSlot), FIELDATTR_TEXTPAIR, m_keptText + '\0' + reading + '\0');
}

bool CULDAObj::SetOfficeName(const std::string& name) {
  if (m_layoutFlag == 1 || AddressSlot(kOfficeSlot) < 0) return false;
  m_keptText = name;
  return true;
}

bool CULDAObj::SetOfficeNameYomi(const std::string& reading) {
  if (m_layoutFlag == 1) return false;
  return Store(AddressSlot(kOfficeSlot), FIELDATTR_TEXTPAIR, m_keptText + '\0' + reading + '\0');
}

bool CULDAObj::GetName(std::string& name) {
  if (Kind() == TIPFLAG_PREFERENCE) return GetPlainText(kPreferenceNameSlot, name);
  const int slot = AddressSlot(kNameSlot);
  // AddressSlot is asked first even in layout 1: a negative answer becomes -1, and the summary
  // slot is not tried.
  return GetConvertedText(slot < 0 ? -1 : (m_layoutFlag == 1 ? kSummaryName : slot), name);
}

bool CULDAObj::GetOfficeName(std::string& name) {
  const int slot = AddressSlot(kOfficeSlot);
  return GetConvertedText(slot < 0 ? -1 : (m_layoutFlag == 1 ? kSummaryOffice : slot), name);
}

namespace {

// The reading of a pair, converted; false when its name part is empty.
bool ReadingOf(std::string_view converted, std::string& reading) {
  // A name without a reading still succeeds and gives an empty reading; a reading without a name
  // counts as no pair.
  if (FirstText(converted).empty()) return false;
  reading = FieldForms::SecondText(converted);
  return true;
}

}  // namespace

bool CULDAObj::GetNameYomi(std::string& reading) {
  reading.clear();
  std::string converted;
  const int slot = AddressSlot(kNameSlot);
  return HasText(slot) && ConvertCode(Value(slot), converted) && ReadingOf(converted, reading);
}

bool CULDAObj::GetOfficeNameYomi(std::string& reading) {
  reading.clear();
  std::string converted;
  const int slot = AddressSlot(kOfficeSlot);
  return HasText(slot) && ConvertCode(Value(slot), converted) && ReadingOf(converted, reading);
}

// ---- plain texts

#define KORV_ADDRESS_TEXT(Name, slot)                                                              \
  bool CULDAObj::Set##Name(const std::string& text) {                                              \
    return m_layoutFlag != 1 && StoreText(AddressSlot(slot), FIELDATTR_TEXT, text);                \
  }                                                                                                \
  bool CULDAObj::Get##Name(std::string& text) { return GetConvertedText(AddressSlot(slot), text); }

KORV_ADDRESS_TEXT(Section, 7)
KORV_ADDRESS_TEXT(Position, 8)
KORV_ADDRESS_TEXT(OfficeZip, 11)
KORV_ADDRESS_TEXT(OfficeAddress, 12)
KORV_ADDRESS_TEXT(OfficeRemark, 13)
KORV_ADDRESS_TEXT(PersonalZip, 14)
KORV_ADDRESS_TEXT(PersonalAddress, 15)
KORV_ADDRESS_TEXT(PersonalRemark, 16)
KORV_ADDRESS_TEXT(Free1, 21)
KORV_ADDRESS_TEXT(Free2, 22)
KORV_ADDRESS_TEXT(Free3, 23)
KORV_ADDRESS_TEXT(Free4, 24)
KORV_ADDRESS_TEXT(Free5, 25)
KORV_ADDRESS_TEXT(Free6, 26)
#undef KORV_ADDRESS_TEXT

// ---- greeting marks ("%1d", 0 to 3) and categories ("%02d", 0 to 99)

namespace {

bool StoreSmall(int slot, int value, int highest, bool twoDigits) {
  // Checked before formatting, so the number never outgrows its one or two digits: category 99
  // passes, 100 is refused and the stored value stays.
  if (value < 0 || value > highest) return false;
  return StoreText(slot, FIELDATTR_NUMBER, twoDigits ? FieldForms::Number2(value) : FieldForms::Number(value));
}

}  // namespace

#define KORV_ADDRESS_NUMBER(Name, slot, highest, twoDigits)                                      \
  bool CULDAObj::Set##Name(int value) {                                                          \
    return m_layoutFlag != 1 && AddressSlot(slot) >= 0 && StoreSmall(slot, value, highest, twoDigits); \
  }                                                                                              \
  bool CULDAObj::Get##Name(int* value) { return GetNumber(AddressSlot(slot), value); }

KORV_ADDRESS_NUMBER(Shochuumimai, 17, 3, false)
KORV_ADDRESS_NUMBER(Nenga, 18, 3, false)
KORV_ADDRESS_NUMBER(Chuugen, 19, 3, false)
KORV_ADDRESS_NUMBER(Seibo, 20, 3, false)
KORV_ADDRESS_NUMBER(Category1, 29, 99, true)
KORV_ADDRESS_NUMBER(Category2, 30, 99, true)
KORV_ADDRESS_NUMBER(Category3, 31, 99, true)
#undef KORV_ADDRESS_NUMBER

// ---- birthday: "Z", the text and blanks up to 15 characters

bool CULDAObj::SetBirthday(const std::string& text) {
  // The Z takes one of the 15 places, so 14 characters are the most that fit; a longer text is
  // refused here because the resize below would cut it silently.
  if (m_layoutFlag == 1 || text.size() > kBirthdayWidth - 1) return false;
  std::string value;
  // An empty text goes to the field without the Z, and GetBirthday answers false for such a value.
  if (!text.empty()) {
    value = "Z" + text;
    // A text of eight characters becomes the Z, the text and six blanks.
    value.resize(kBirthdayWidth, ' ');
  }
  return StoreText(AddressSlot(kBirthdaySlot), FIELDATTR_CODEDDATE, value);
}

bool CULDAObj::GetBirthday(std::string& text) {
  text.clear();
  const std::string_view value = FirstText(Value(AddressSlot(kBirthdaySlot)));
  if (value.empty() || value[0] != 'Z') return false;
  // Only the Z comes off here; the padding blanks are not removed.
  text = value.substr(1);
  return true;
}

// ---- face picture

bool CULDAObj::SetPortrait(const void* data, size_t length) {
  // Null with length 0 is accepted and passes an empty value on; null with any other length would
  // describe bytes that do not exist.
  if (m_layoutFlag == 1 || (!data && length != 0)) return false;
  return Store(AddressSlot(kPortraitSlot), FIELDATTR_BYTES, std::string_view(static_cast<const char*>(data), length));
}

bool CULDAObj::GetPortrait(void** data, uint16_t* length) {
  return GetBytes(AddressSlot(kPortraitSlot), COPY_PORTRAIT, data, length);
}
