// Field accessors of the database object: memos, documents, the board and
// preferences (file names, byte fields handed out as this object's copies,
// document texts and dates, the board page, preference data) and the link
// lists every kind but holidays, anniversaries and preferences carries.
#include "ULDAObj.h"

#include "FieldAttr.h"
#include "FieldForms.h"
#include "FieldSlots.h"
#include "PIMTime.h"

#include <new>

using namespace FieldSlots;

namespace {

// With layout flag 1 the file name sits in these slots; with any other flag a memo keeps it in
// slot 6 and a document in slot 5.
constexpr int kSummaryMemoFile = 11, kSummaryDocumentFile = 12;

// The slot number is the same for each kind in the memo range, so the callers below pass it
// straight in.
int MemoPartSlot(int slot) { return SlotOf({{TIPFLAG_MEMO, TIPFLAG_MEMO_LAST, slot}}); }
int DocumentSlot(int slot) { return SlotOf({{TIPFLAG_DOCUMENT, TIPFLAG_DOCUMENT, slot}}); }

int FileSlot(int layoutFlag) {
  if (layoutFlag == 1) {
    return SlotOf({{TIPFLAG_MEMO, TIPFLAG_MEMO_LAST, kSummaryMemoFile},
                   {TIPFLAG_DOCUMENT, TIPFLAG_DOCUMENT, kSummaryDocumentFile}});
  }
  return SlotOf({{TIPFLAG_MEMO, TIPFLAG_MEMO_LAST, 6}, {TIPFLAG_DOCUMENT, TIPFLAG_DOCUMENT, 5}});
}

// Each kind lays its fields out differently, so the link list's place depends on the record's
// kind: slot 10 for a plan, 32 for an address, 2 for the board.
int LinkSlot() {
  return SlotOf({{TIPFLAG_PLAN, TIPFLAG_PLAN, 10},
                 {TIPFLAG_DETAILPLAN, TIPFLAG_DETAILPLAN, 10},
                 {TIPFLAG_MILESTONE, TIPFLAG_MILESTONE, 9},
                 {TIPFLAG_ACTION, TIPFLAG_ACTION, 9},
                 {TIPFLAG_DAYSCHEDULE, TIPFLAG_PERIODSCHEDULE, 11},
                 {TIPFLAG_MEMO, TIPFLAG_MEMO_LAST, 11},
                 {TIPFLAG_ADDRESS, TIPFLAG_ADDRESS_LAST, 32},
                 {TIPFLAG_BOARD, TIPFLAG_BOARD, 2}});
}

// Any other kind of record gets -1, which GetBytes refuses before it looks a value up.
int PreferenceDataSlot() { return IsGroup(TIPFLAG_PREFERENCE) ? 2 : -1; }

bool StoreBytes(int slot, uint32_t attribute, const void* data, size_t length) {
  // A null pointer passes only with length 0, which makes a valid empty view; with a longer length
  // the view would cover memory that is not there.
  if (!data && length != 0) return false;
  return Store(slot, attribute, std::string_view(static_cast<const char*>(data), length));
}

}  // namespace

// Hands out a fresh copy of a byte field that this object owns until the same
// getter runs again, SetTipFlag runs or the object goes. One zero byte is the
// field's starting value and stands for no data.
bool CULDAObj::GetBytes(int slot, int copy, void** data, uint16_t* length) {
  // Both results are cleared before the checks, so a refused slot or copy number leaves no stale
  // pointer with the caller.
  if (data) *data = nullptr;
  if (length) *length = 0;
  // The copy number indexes m_fieldCopies below, so it has to be in range here.
  if (slot < 0 || !data || copy < 0 || copy >= COPY_COUNT) return false;
  const std::string_view value = Value(slot);
  // The length is set before the test for no data: a field of one zero byte answers false with
  // length 1 and a null pointer. Callers go by the answer, not by the length.
  if (length) *length = static_cast<uint16_t>(value.size());
  if (value.empty() || (value.size() == 1 && value[0] == '\0')) return false;
  // From here on the pointer handed out earlier for this copy number is dead. The old block is let
  // go before the new one is made, because clear alone would keep its memory.
  std::vector<uint8_t>& block = m_fieldCopies[static_cast<size_t>(copy)];
  block.clear();
  block.shrink_to_fit();
  try {
    block.assign(value.begin(), value.end());
  } catch (const std::bad_alloc&) {
    // The pointer is still null here, but the length already holds the field's size.
    return false;
  }
  *data = block.data();
  return true;
}

// ---- memos and documents

bool CULDAObj::SetFilename(const std::string& name) {
  // Layout flag 1 is refused first, so FileSlot(0) is enough to pick the ordinary slot, 6 or 5.
  return m_layoutFlag != 1 && StoreText(FileSlot(0), FIELDATTR_TEXT, name);
}

bool CULDAObj::GetFilename(std::string& name) {
  // The record's own flag goes in here, so the name can also be read where SetFilename refuses to
  // write it.
  return GetConvertedText(FileSlot(m_layoutFlag), name);
}

bool CULDAObj::SetPreference(const void* data, size_t length) {
  return m_layoutFlag != 1 && StoreBytes(MemoPartSlot(7), FIELDATTR_PRINTFORM, data, length);
}

// Each byte getter has its own copy number, so this pointer stays good while GetImageData or
// GetInkData runs on the same object.
bool CULDAObj::GetPreference(void** data, uint16_t* length) { return GetBytes(MemoPartSlot(7), COPY_PRINTFORM, data, length); }

bool CULDAObj::SetImageData(const void* data, size_t length) {
  return m_layoutFlag != 1 && StoreBytes(MemoPartSlot(8), FIELDATTR_BYTES, data, length);
}

bool CULDAObj::GetImageData(void** data, uint16_t* length) { return GetBytes(MemoPartSlot(8), COPY_IMAGE, data, length); }

bool CULDAObj::SetInkData(const void* data, size_t length) {
  return m_layoutFlag != 1 && StoreBytes(MemoPartSlot(9), FIELDATTR_BYTES, data, length);
}

bool CULDAObj::GetInkData(void** data, uint16_t* length) { return GetBytes(MemoPartSlot(9), COPY_INK, data, length); }

bool CULDAObj::SetBitmapData(const void* data, size_t length) {
  return m_layoutFlag != 1 && StoreBytes(MemoPartSlot(10), FIELDATTR_BYTES, data, length);
}

bool CULDAObj::GetBitmapData(void** data, uint16_t* length) { return GetBytes(MemoPartSlot(10), COPY_BITMAP, data, length); }

bool CULDAObj::SetMachineName(const std::string& name) {
  return m_layoutFlag != 1 && StoreText(DocumentSlot(6), FIELDATTR_TEXT, name);
}

bool CULDAObj::GetMachineName(std::string& name) { return GetPlainText(DocumentSlot(6), name); }

bool CULDAObj::SetPathName(const std::string& path) {
  return m_layoutFlag != 1 && StoreText(DocumentSlot(7), FIELDATTR_TEXT, path);
}

bool CULDAObj::GetPathName(std::string& path) { return GetPlainText(DocumentSlot(7), path); }

bool CULDAObj::SetApplication(const std::string& application) {
  return m_layoutFlag != 1 && StoreText(DocumentSlot(8), FIELDATTR_TEXT, application);
}

bool CULDAObj::GetApplication(std::string& application) { return GetPlainText(DocumentSlot(8), application); }

bool CULDAObj::SetFileModifiedTime(const CPIMTime& when) {
  return m_layoutFlag != 1 && StoreDateTime(DocumentSlot(9), when);
}

bool CULDAObj::GetFileModifiedTime(CPIMTime& when) { return GetDateTime(DocumentSlot(9), when); }

bool CULDAObj::SetDisplayDate(const CPIMTime& when) { return m_layoutFlag != 1 && StoreDateTime(DocumentSlot(10), when); }

// This writes to the same slot 10 as the overload with a time, and keeps the date-time attribute
// although the value goes in as text.
bool CULDAObj::SetDisplayDate() { return m_layoutFlag != 1 && StoreText(DocumentSlot(10), FIELDATTR_DATETIME, ""); }

bool CULDAObj::GetDisplayDate(CPIMTime& when) { return GetDateTime(DocumentSlot(10), when); }

// ---- the board and preferences

bool CULDAObj::SetCurrentPage(int32_t page) {
  if (m_layoutFlag == 1) return false;
  // The page travels as an unsigned bit pattern: -1 goes in as 4294967295 and GetCurrentPage casts
  // it back to -1.
  return Store(SlotOf({{TIPFLAG_BOARD, TIPFLAG_BOARD, 1}}), FIELDATTR_LONG,
               FieldForms::Long32(static_cast<uint32_t>(page)));
}

bool CULDAObj::GetCurrentPage(int32_t* page) {
  if (!page) return false;
  *page = 0;
  uint32_t value = 0;
  // A failed read leaves the 0 set above, so only the answer tells page 0 from no page.
  if (!FieldForms::ReadLong32(Value(SlotOf({{TIPFLAG_BOARD, TIPFLAG_BOARD, 1}})), &value)) return false;
  *page = static_cast<int32_t>(value);
  return true;
}

// Preference data is written even on a summary record.
bool CULDAObj::SetData(const void* data, size_t length) {
  return StoreBytes(PreferenceDataSlot(), FIELDATTR_PREFDATA, data, length);
}

bool CULDAObj::GetData(void** data, uint16_t* length) {
  return GetBytes(PreferenceDataSlot(), COPY_PREFDATA, data, length);
}

// ---- link lists (written even on a summary record)

bool CULDAObj::SetLinkData(const CSelectTips& ids) {
  // The limit allows four bytes for each id and four more for the list. Were the maximum 20 bytes,
  // four ids (4 + 16) would pass and five would be refused with nothing written.
  if (static_cast<size_t>(ids.GetSize()) > (CTipFieldTable::kValueMax - 4) / 4) return false;
  return Store(LinkSlot(), FIELDATTR_LINKS, FieldForms::LinkList(ids));
}

bool CULDAObj::GetLinkData(CSelectTips& ids) {
  // Emptied first, so the ids the caller had before do not survive a failed read.
  ids.RemoveAll();
  return FieldForms::ReadLinkList(Value(LinkSlot()), ids);
}
