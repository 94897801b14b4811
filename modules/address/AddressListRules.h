#pragma once
// Plain decisions of the address list window: its stored settings (section
// "Address" of the database's settings), the column titles and the page
// slot each names, the texts of a row, what a change notice means for the
// loaded rows and the shown list, the command states and the send rule,
// and the postal codes the batch writes for one record. Text is CP932.
#include "ListCommandTable.h"
#include "WinTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AddressListPage;

inline constexpr int kAddressListColumns = 8;  // 0 check, 1 face, 2 name, 3..7 chosen
inline constexpr int kAddressDefaultWidth = 90;

// ---- columns

// The page slot (0..21) whose column title is title, or -1 when it names none.
int AddressColumnSlot(std::string_view title);
// Menu 147: the column fields in menu order, as (command id, title CP932).
struct CAddressColumnChoice {
  UINT id;
  std::string title;
};
const std::vector<CAddressColumnChoice>& AddressColumnMenu();

// The eight texts of a row: name, "", name, then for columns 3..7 the text
// of the slot their title names ("" when it names none, so the texts of
// later columns never shift under a wrong heading).
std::vector<std::string> AddressRowTexts(const AddressListPage& page, int index,
                                         const std::array<std::string, kAddressListColumns>& titles);

// ---- settings

struct CAddressListSettings {
  std::array<std::string, kAddressListColumns> personalTitles;  // 0, 1 empty
  std::array<std::string, kAddressListColumns> businessTitles;
  std::array<int32_t, kAddressListColumns> personalWidths{};  // 0, 1: 18
  std::array<int32_t, kAddressListColumns> businessWidths{};
  int32_t category = 0;
  std::string companyReading;
  std::string companyName;
  std::string lower;  // the row's reading bounds and label (row 12: all empty)
  std::string upper;
  std::string label;
  int32_t row = 1;  // 1..12
};

// What the settings are read from and written to: the database's settings
// file through the kit, or a map in the tests.
class IAddressSettingsStore {
 public:
  virtual ~IAddressSettingsStore() = default;
  // False when the key is missing.
  virtual bool ReadStr(const char* key, std::string& value) = 0;
  virtual bool ReadLong(const char* key, int32_t& value) = 0;
  virtual bool WriteStr(const char* key, const std::string& value) = 0;
  virtual bool WriteLong(const char* key, int32_t value) = 0;
};

// The defaults (a database without settings): row あ, category 0, the
// default titles and widths.
CAddressListSettings DefaultAddressListSettings();
// Reads and validates: an empty or missing value takes its default; a title
// of columns 3..7 that names no field takes that column's default; a width
// of 0 or less takes 90; an impossible row (not 1..12, or a row other than
// 他 without bounds or label, or row 1 whose lower bound is not あ) takes
// row あ with category 0. The bounds always are those of the row.
CAddressListSettings ReadAddressListSettings(IAddressSettingsStore& store);
void ValidateAddressListSettings(CAddressListSettings& settings);
// Writes every key, each mode with its own widths; false when a write failed.
bool WriteAddressListSettings(IAddressSettingsStore& store, const CAddressListSettings& settings);
// The key of column `column` (3..7) of a mode: "private2".."private6" or
// "business2".."business6".
std::string AddressColumnKey(bool personal, int column);

// ---- kana rows (1..12) as the list keeps them

struct CAddressKanaRow {
  int tabId;
  const char* lower;  // UTF-8
  const char* upper;
  const char* label;
  UINT firstKana;  // the item a click on the tab jumps to
};
const CAddressKanaRow& AddressKanaRow(int row);  // row 1..12
// The row (1..12) of a tab id, or 0.
int AddressRowOfTab(int tabId);
// Menu 148: the kana items of row 1..10, in menu order (last item = the
// row's first kana), as (id, kana UTF-8).
struct CAddressKanaItem {
  UINT id;
  const char* kana;
};
const std::vector<CAddressKanaItem>& AddressKanaItems(int row);
// The row (1..12) and the kana (CP932) of a jump id: the 50 kana items,
// 1030 ("Ａ") and 1032 (""); row 0 for any other id.
int AddressKanaOfItem(UINT id, std::string* kana);

// ---- change notices

// What one notice means for the window. Rows are 1..12.
struct CAddressNoticeStep {
  std::vector<int> clearRows;  // rows whose loaded flag is cleared
  bool companyNotCurrent = false;
  int deleteItem = -1;   // the list item to remove, or -1
  int updateItem = -1;   // the list item whose record is read again in place, or -1
  bool refill = false;   // refill the list of the mode shown
};

// A changed (type 1) or deleted (type 3) record: code is the list data's
// change code (kana part 1/2/3 + company part 10/20); rows and positions as
// ApplyChange gives them (rows 0-based, -1 when none). A record changed in
// place in the list shown is read again alone (updateItem; the window
// refills when its reading moved it); a row that is not shown is marked
// for reloading.
CAddressNoticeStep AddressChangeStep(int code, bool personal, int shownRow, int row, int pos,
                                     int companyPos, int newRow);
// Added records (type 2): the row (0-based) of each one. Every row is marked
// for reloading, not only the first record's.
CAddressNoticeStep AddressAddedStep(const std::vector<int>& rows, bool personal, int shownRow);

// ---- command states

struct CAddressSendSettings {
  int lineInfo = 0;
  int target = 0;
  int sendMode = 0;
  int lineType = 0;
};
// The send table's rule for the target, mode and line (both send commands).
bool AddressSendAllowed(const CAddressSendSettings& send);

struct CAddressListState {
  bool selection = false;
  bool personal = true;
  int32_t bookSize = 0;   // records of 0x3009
  int32_t storeSize = 0;  // records of 0x300A
  bool anySendable = false;  // a record of 0x300A may be sent (secret mode)
  CAddressSendSettings send;
  int targetOfApp = 0;  // CQuenbyApp::GetTarget (the address-mode items)
  int addressMode = 0;
};
// The commands whose state is the selection's alone or always on: the
// list-window skeleton decides them from this table.
const CListCommandTable& AddressListCommandTable();
// The command's state (the table's and the list's own): false when the list
// has no such command.
bool AddressListCommandState(UINT id, const CAddressListState& state, bool* enabled, bool* checked);

// ---- the postal-code batch

// What the batch looks postal codes up in: the postal-code library, or a
// fake in the tests.
class IZipLookup {
 public:
  virtual ~IZipLookup() = default;
  // The codes of an address ("1234567" each), as many as match.
  virtual std::vector<std::string> CodesOf(std::string_view address) = 0;
  // Whether the dictionary knows a stored code (digits, with or without "-").
  virtual bool KnowsCode(std::string_view code) = 0;
};

struct CAddressZipChange {
  bool personal = false;
  bool office = false;
  std::string personalZip;
  std::string officeZip;
  int Count() const { return (personal ? 1 : 0) + (office ? 1 : 0); }
};
// The codes to write for one record: an address with exactly one code
// whose stored code differs from it, unless the stored code is one the
// dictionary does not know (an office's own code is kept).
CAddressZipChange AddressZipChange(IZipLookup& lookup, std::string_view personalAddress,
                                   std::string_view personalZip, std::string_view officeAddress,
                                   std::string_view officeZip);
// The batch's closing text: the codes written and, when some records could
// not be written, how many and what to do (UTF-8).
std::string AddressZipBatchReport(int written, int failedRecords);
