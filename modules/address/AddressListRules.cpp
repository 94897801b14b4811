/*
 * Makes the address list's decisions without touching a window or the database: which field a
 * column shows, which kana row a tab or menu item means, what a change notice does to the list,
 * which commands are enabled and which postal codes change. Settings come through a store and
 * postal codes through a lookup, both handed in by the caller. Reading settings lays the stored
 * values over the defaults and ends in validation, which fits the kana bounds to the row number.
 * The tables are UTF-8; titles and the bounds in the settings are converted to code page 932
 * before they are compared or stored.
 */
#include "AddressListRules.h"

#include "AddressPages.h"
#include "CodePage.h"

#include <algorithm>

namespace {

// Column titles (UTF-8) and the page slot each names.
struct CTitleSlot {
  const char* title;
  int slot;
};
// The slot is the index into a page's columns. Slots 1 and 20 have no title, so no column can show
// them. The name is left out as well, because it comes from the page's names.
constexpr CTitleSlot kTitleSlots[] = {
    {"会社名", 0},          {"部署", 2},            {"役職", 3},           {"(会)ＴＥＬ１", 4},
    {"(会)ＴＥＬ２", 5},    {"(会)携帯ＴＥＬ", 6},  {"(会)ポケベル", 7},   {"(会)ＦＡＸ", 8},
    {"(会)郵便番号", 9},    {"(会)住所", 10},       {"(会)備考", 11},      {"(会)Ｅ－Ｍａｉｌ", 12},
    {"(個)ＴＥＬ", 13},     {"(個)ＦＡＸ", 14},     {"(個)郵便番号", 15},  {"(個)住所", 16},
    {"(個)備考", 17},       {"(個)携帯ＴＥＬ", 18}, {"(個)Ｅ－Ｍａｉｌ", 19}, {"(個)ポケベル", 21},
};

constexpr const char* kNameTitle = "名前";
// Indexed by list column: 0 and 1 have no title, 2 must be the name, and 3 to 7 must each be a
// title from kTitleSlots or validation would find no valid default to fall back on.
constexpr const char* kPersonalDefaults[kAddressListColumns] = {
    "", "", "名前", "(個)ＴＥＬ", "(個)ＦＡＸ", "(個)住所", "会社名", "(会)ＴＥＬ１"};
constexpr const char* kBusinessDefaults[kAddressListColumns] = {
    "", "", "名前", "(会)ＴＥＬ１", "(会)ＦＡＸ", "部署", "役職", "(会)住所"};
constexpr int kNarrowWidth = 18;

// Up to row 9 a row's upper bound is the next row's lower: row 1 runs from あ to か, where row 2
// starts. Row 11 closes at ぁ, the first hiragana in code page 932. The last number is the menu
// item a click on the tab jumps to, so for rows 1 to 10 it must be the id of the row's first kana
// in kKana; rows 11 and 12 have no kana menu and use their tab id.
constexpr CAddressKanaRow kRows[12] = {
    {1003, "あ", "か", "カ", 40127}, {1006, "か", "さ", "サ", 40137}, {1009, "さ", "た", "タ", 40065},
    {1011, "た", "な", "ナ", 40142}, {1013, "な", "は", "ハ", 40146}, {1016, "は", "ま", "マ", 40070},
    {1018, "ま", "や", "ヤ", 40075}, {1021, "や", "ら", "ラ", 40078}, {1024, "ら", "わ", "ワ", 40083},
    {1026, "わ", "Α", "Α", 40085},  {1030, "Ａ", "ぁ", "ぁ", 1030},  {1032, "", "", "", 1032},
};

// Each row runs from its last kana to its first, so in the menu that opens above the tab the first
// kana is lowest, nearest the tab.
const std::vector<CAddressKanaItem> kKana[10] = {
    {{40148, "お"}, {40147, "え"}, {40130, "う"}, {40128, "い"}, {40127, "あ"}},
    {{40150, "こ"}, {40134, "け"}, {40028, "く"}, {40136, "き"}, {40137, "か"}},
    {{40143, "そ"}, {40144, "せ"}, {40145, "す"}, {40064, "し"}, {40065, "さ"}},
    {{40138, "と"}, {40139, "て"}, {40140, "つ"}, {40141, "ち"}, {40142, "た"}},
    {{40058, "の"}, {40061, "ね"}, {40062, "ぬ"}, {40063, "に"}, {40146, "な"}},
    {{40066, "ほ"}, {40067, "へ"}, {40068, "ふ"}, {40069, "ひ"}, {40070, "は"}},
    {{40071, "も"}, {40072, "め"}, {40073, "む"}, {40074, "み"}, {40075, "ま"}},
    {{40076, "よ"}, {40077, "ゆ"}, {40078, "や"}},
    {{40079, "ろ"}, {40080, "れ"}, {40081, "る"}, {40082, "り"}, {40083, "ら"}},
    {{40084, "ん"}, {40085, "わ"}},
};

// Reduces a code to its ASCII digits, so "123-4567" and "1234567" compare equal. No byte of a
// two-byte character in code page 932 lies in the range of '0' to '9', so full-width digits add
// nothing.
std::string Digits(std::string_view code) {
  std::string d;
  for (const char c : code)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

}  // namespace

// ---- columns

int AddressColumnSlot(std::string_view title) {
  // Converted once, at the first call, because the titles asked for are in code page 932 and are
  // compared byte for byte. The name, an empty title and an unknown one all give -1.
  static const std::vector<std::pair<std::string, int>> table = [] {
    std::vector<std::pair<std::string, int>> t;
    for (const CTitleSlot& s : kTitleSlots) t.emplace_back(Utf8ToCp932(s.title), s.slot);
    return t;
  }();
  for (const auto& [text, slot] : table)
    if (text == title) return slot;
  return -1;
}

// Each title here must also stand in kTitleSlots with the same spelling. Otherwise a column chosen
// from the menu would stay blank, and validation would put its default back at the next read.
const std::vector<CAddressColumnChoice>& AddressColumnMenu() {
  static const std::vector<CAddressColumnChoice> menu = [] {
    const std::pair<UINT, const char*> items[] = {
        {108, "(個)ＴＥＬ"},     {109, "(個)ＦＡＸ"},        {110, "(個)携帯ＴＥＬ"}, {111, "(個)ポケベル"},
        {112, "(個)Ｅ－Ｍａｉｌ"}, {114, "(個)郵便番号"},      {116, "(個)住所"},       {149, "(個)備考"},
        {118, "会社名"},         {119, "部署"},             {121, "役職"},           {125, "(会)ＴＥＬ１"},
        {126, "(会)ＴＥＬ２"},    {128, "(会)ＦＡＸ"},        {130, "(会)携帯ＴＥＬ"}, {132, "(会)ポケベル"},
        {135, "(会)Ｅ－Ｍａｉｌ"}, {137, "(会)郵便番号"},      {140, "(会)住所"},       {150, "(会)備考"},
    };
    std::vector<CAddressColumnChoice> m;
    for (const auto& [id, title] : items) m.push_back({id, Utf8ToCp932(title)});
    return m;
  }();
  return menu;
}

// The index must lie within the page. A title without a slot still adds an empty text, so later
// texts keep their column. With the personal defaults, column 3 is (個)ＴＥＬ, slot 13, and its text
// is page.columns[13][index].
std::vector<std::string> AddressRowTexts(const AddressListPage& page, int index,
                                         const std::array<std::string, kAddressListColumns>& titles) {
  const auto i = static_cast<size_t>(index);
  std::vector<std::string> texts{page.names[i], std::string(), page.names[i]};
  for (int column = 3; column < kAddressListColumns; ++column) {
    const int slot = AddressColumnSlot(titles[static_cast<size_t>(column)]);
    texts.push_back(slot >= 0 ? page.columns[static_cast<size_t>(slot)][i] : std::string());
  }
  return texts;
}

// ---- settings

CAddressListSettings DefaultAddressListSettings() {
  // Row and category are not set here and keep the values the struct starts with; the bounds and
  // label are those of row 1.
  CAddressListSettings s;
  for (int c = 0; c < kAddressListColumns; ++c) {
    const auto i = static_cast<size_t>(c);
    s.personalTitles[i] = Utf8ToCp932(kPersonalDefaults[c]);
    s.businessTitles[i] = Utf8ToCp932(kBusinessDefaults[c]);
    s.personalWidths[i] = s.businessWidths[i] = c < 2 ? kNarrowWidth : kAddressDefaultWidth;
  }
  const CAddressKanaRow& first = AddressKanaRow(1);
  s.lower = Utf8ToCp932(first.lower);
  s.upper = Utf8ToCp932(first.upper);
  s.label = Utf8ToCp932(first.label);
  return s;
}

// Column 2 gives "private1" and column 7 "private6", the same keys the settings are read and
// written under. The number is a single character, so the column must stay within 1 to 10.
std::string AddressColumnKey(bool personal, int column) {
  return std::string(personal ? "private" : "business") + static_cast<char>('0' + (column - 1));
}

// The order matters: defaults first, so that a missing value leaves something usable, and
// validation last, once the row, its bounds and the category are all in and can be checked against
// each other.
CAddressListSettings ReadAddressListSettings(IAddressSettingsStore& store) {
  CAddressListSettings s = DefaultAddressListSettings();
  // A stored empty string counts as missing here and leaves the default in place, unlike in
  // readBound below.
  const auto readStr = [&](const std::string& key, std::string& into) {
    std::string value;
    if (store.ReadStr(key.c_str(), value) && !value.empty()) into = value;
  };
  const auto readLong = [&](const std::string& key, int32_t& into) {
    int32_t value = 0;
    if (store.ReadLong(key.c_str(), value)) into = value;
  };
  // Key number n belongs to column n + 1, since columns 0 and 1 are fixed and never stored.
  for (int n = 1; n <= 6; ++n) {
    const auto column = static_cast<size_t>(n + 1);
    const std::string digit(1, static_cast<char>('0' + n));
    readStr("private" + digit, s.personalTitles[column]);
    readStr("business" + digit, s.businessTitles[column]);
    readLong("pWidth" + digit, s.personalWidths[column]);
    readLong("bWidth" + digit, s.businessWidths[column]);
  }
  readLong("selectCategory", s.category);
  readStr("CompanyYomi", s.companyReading);
  readStr("CompanyName", s.companyName);
  // Empty bounds are row 他's: read as stored, not as missing.
  s.lower.clear();
  s.upper.clear();
  s.label.clear();
  // Only a failed read brings in the default. An empty value that was read stays empty, so row 12
  // comes back as it was written.
  const auto readBound = [&](const char* key, const char* def, std::string& into) {
    if (!store.ReadStr(key, into)) into = Utf8ToCp932(def);
  };
  readBound("NameYomiKaishi", "あ", s.lower);
  readBound("NameYomiSyurRyou", "か", s.upper);
  readBound("NameYomiKana", "カ", s.label);
  readLong("NameMcro", s.row);
  ValidateAddressListSettings(s);
  return s;
}

// Repairs the settings in place, value by value: a bad title or width falls back alone and leaves
// its neighbours as they are. Only a bad row also resets something else, the category.
void ValidateAddressListSettings(CAddressListSettings& s) {
  const CAddressListSettings defaults = DefaultAddressListSettings();
  for (int c = 2; c < kAddressListColumns; ++c) {
    const auto i = static_cast<size_t>(c);
    // Column 2 is always the name; the others must name a field.
    const auto valid = [&](const std::string& title) {
      return c == 2 ? title == Utf8ToCp932(kNameTitle) : AddressColumnSlot(title) >= 0;
    };
    if (!valid(s.personalTitles[i])) s.personalTitles[i] = defaults.personalTitles[i];
    if (!valid(s.businessTitles[i])) s.businessTitles[i] = defaults.businessTitles[i];
    if (s.personalWidths[i] <= 0) s.personalWidths[i] = kAddressDefaultWidth;
    if (s.businessWidths[i] <= 0) s.businessWidths[i] = kAddressDefaultWidth;
  }
  // The two leading columns keep no title and a fixed width, whatever was in the settings.
  for (int c = 0; c < 2; ++c) {
    const auto i = static_cast<size_t>(c);
    s.personalTitles[i].clear();
    s.businessTitles[i].clear();
    s.personalWidths[i] = s.businessWidths[i] = kNarrowWidth;
  }
  if (s.category < 0 || s.category > 99) s.category = 0;
  // Row 12 is excused from the empty test because its own bounds are empty. Row 5 with an empty
  // label, or row 1 with a lower bound other than あ, goes back to row 1 and category 0. Stored
  // bounds serve only for this test; afterwards they are replaced by the table's.
  bool reset = s.row < 1 || s.row > 12;
  if (!reset && s.row != 12 && (s.label.empty() || s.upper.empty() || s.lower.empty())) reset = true;
  if (!reset && s.row == 1 && s.lower != Utf8ToCp932("あ")) reset = true;
  if (reset) {
    s.row = 1;
    s.category = 0;
  }
  // The tab shown and the records read always agree.
  const CAddressKanaRow& row = AddressKanaRow(s.row);
  s.lower = Utf8ToCp932(row.lower);
  s.upper = Utf8ToCp932(row.upper);
  s.label = Utf8ToCp932(row.label);
}

// Each call stands before "&& ok", so it runs even after an earlier one failed. One failed value
// does not keep the rest from being written, and the result is true only when all were.
bool WriteAddressListSettings(IAddressSettingsStore& store, const CAddressListSettings& s) {
  bool ok = store.WriteLong("privatecnt", 6);
  for (int n = 1; n <= 6; ++n) {
    const auto column = static_cast<size_t>(n + 1);
    const std::string digit(1, static_cast<char>('0' + n));
    ok = store.WriteStr(("private" + digit).c_str(), s.personalTitles[column]) && ok;
    ok = store.WriteLong(("pWidth" + digit).c_str(), s.personalWidths[column]) && ok;
  }
  ok = store.WriteLong("businesscnt", 6) && ok;
  for (int n = 1; n <= 6; ++n) {
    const auto column = static_cast<size_t>(n + 1);
    const std::string digit(1, static_cast<char>('0' + n));
    ok = store.WriteStr(("business" + digit).c_str(), s.businessTitles[column]) && ok;
    ok = store.WriteLong(("bWidth" + digit).c_str(), s.businessWidths[column]) && ok;
  }
  ok = store.WriteLong("selectCategory", s.category) && ok;
  ok = store.WriteStr("CompanyYomi", s.companyReading) && ok;
  ok = store.WriteStr("CompanyName", s.companyName) && ok;
  ok = store.WriteStr("NameYomiKaishi", s.lower) && ok;
  ok = store.WriteStr("NameYomiSyurRyou", s.upper) && ok;
  ok = store.WriteStr("NameYomiKana", s.label) && ok;
  ok = store.WriteLong("NameMcro", s.row) && ok;
  return ok;
}

// ---- kana rows

const CAddressKanaRow& AddressKanaRow(int row) { return kRows[std::clamp(row, 1, 12) - 1]; }

// 0 means that the tab belongs to no row; the callers stop there. It must be tested before
// AddressKanaRow, which would clamp 0 to row 1.
int AddressRowOfTab(int tabId) {
  for (int r = 1; r <= 12; ++r)
    if (kRows[r - 1].tabId == tabId) return r;
  return 0;
}

// Rows 11 and 12, like any number out of range, give the shared empty list. The reference stays
// valid because both lists are static.
const std::vector<CAddressKanaItem>& AddressKanaItems(int row) {
  static const std::vector<CAddressKanaItem> none;
  return row >= 1 && row <= 10 ? kKana[row - 1] : none;
}

// Answers the row 1 to 12 of a menu item, or 0 for an unknown id, and then leaves kana untouched.
// Row 12 answers with an empty kana, which JumpToKana takes as the top of the list. The kana may
// be null when only the row is wanted.
int AddressKanaOfItem(UINT id, std::string* kana) {
  if (id == 1030 || id == 1032) {
    if (kana) *kana = id == 1030 ? Utf8ToCp932("Ａ") : std::string();
    return id == 1030 ? 11 : 12;
  }
  for (int r = 1; r <= 10; ++r) {
    for (const CAddressKanaItem& item : kKana[r - 1]) {
      if (item.id != id) continue;
      if (kana) *kana = Utf8ToCp932(item.kana);
      return r;
    }
  }
  return 0;
}

// ---- change notices

CAddressNoticeStep AddressChangeStep(int code, bool personal, int shownRow, int row, int pos,
                                     int companyPos, int newRow) {
  // The code holds two answers: the ones digit for the kana rows and the tens for the company
  // page. Take code 13 in the personal list with shownRow 2, row 2, pos 5 and newRow 4: kana is 3
  // and company 10, so row 5 is cleared, item 5 is deleted and the company page is marked not
  // current.
  CAddressNoticeStep step;
  const int kana = code % 10;
  const int company = code - kana;
  // Rows here are 0-based like the data's; the step's are 1..12.
  const auto clear = [&](int r) {
    if (r >= 0 && r < 12) step.clearRows.push_back(r + 1);
  };
  switch (kana) {
    case 1:
      // The shown list can be mended in place only when it is this row and the record's position
      // is known; otherwise the row is cleared.
      if (personal && shownRow == newRow && pos >= 0)
        step.updateItem = pos;
      else
        clear(newRow);
      break;
    case 2:
      if (personal && shownRow == row && pos >= 0) step.deleteItem = pos;
      // A record from a row not loaded may now belong to a loaded one.
      if (newRow >= 0 && newRow != row) {
        clear(newRow);
        if (personal && shownRow == newRow) step.refill = true;
      }
      break;
    case 3:
      // The row the record goes to is cleared even when it is not shown. The shown list then
      // either loses the item or, when it is the new row, is filled again.
      clear(newRow);
      if (personal && shownRow == row && pos >= 0)
        step.deleteItem = pos;
      else if (personal && shownRow == newRow)
        step.refill = true;
      break;
    default: break;
  }
  // The kana part sets an item only in the personal list and this part only in the company list,
  // so neither overwrites the other's updateItem or deleteItem.
  if (company == 10) {
    if (!personal && companyPos >= 0)
      step.updateItem = companyPos;
    else
      step.companyNotCurrent = true;
  } else if (company == 20 && !personal && companyPos >= 0) {
    step.deleteItem = companyPos;
  }
  std::sort(step.clearRows.begin(), step.clearRows.end());
  step.clearRows.erase(std::unique(step.clearRows.begin(), step.clearRows.end()), step.clearRows.end());
  return step;
}

// The rows are 0-based and may repeat: {4, 2, 4} with row 2 shown in the personal list gives
// clearRows 3 and 5 and a refill.
CAddressNoticeStep AddressAddedStep(const std::vector<int>& rows, bool personal, int shownRow) {
  CAddressNoticeStep step;
  for (const int r : rows) {
    if (r < 0 || r >= 12) continue;
    if (std::find(step.clearRows.begin(), step.clearRows.end(), r + 1) == step.clearRows.end())
      step.clearRows.push_back(r + 1);
    if (personal && r == shownRow) step.refill = true;
  }
  // Tests the rows handed in, not those kept, so an added record whose row is out of range still
  // makes the company page not current.
  if (!rows.empty()) {
    step.companyNotCurrent = true;
    if (!personal) step.refill = true;
  }
  std::sort(step.clearRows.begin(), step.clearRows.end());
  return step;
}

// ---- command states

bool AddressSendAllowed(const CAddressSendSettings& send) {
  // Without line information nothing may be sent, whatever the target. After that each target has
  // its own refusals: with sendMode 1 and lineType 1, targets 0, 2 and 4 refuse while any other
  // target allows. Target 2 is the strictest, allowing only sendMode 0 with lineType 1.
  if (send.lineInfo == 0) return false;
  const int m = send.sendMode, l = send.lineType;
  switch (send.target) {
    case 0: return m != 1 || (l != m && l != 2);
    case 2: return m == 0 && l == 1;
    case 4: return !(m == 1 && l == 1) && (m != 0 || l != 4);
    default: return !(m == 1 && l == 4);
  }
}

const CListCommandTable& AddressListCommandTable() {
  static const CListCommandTable table = [] {
    CListCommandTable t;
    // The two lists must not share an id with the switch in AddressListCommandState: the table is
    // asked first, and its answer is final.
    t.selection = {40040, 40043, 40246, 40049, 41074, 41075, 40108, 40109, 32797, 32782, 32807};
    t.always = {32778, 40037, 32810, 32790, 40013, 41052, 32809, 40103, 32789, 40131, 40132, 32787, 40129, 32798};
    return t;
  }();
  return table;
}

// Returns false for an id it does not know, leaving enabled as it was but checked already false. A
// caller must not use enabled then.
bool AddressListCommandState(UINT id, const CAddressListState& s, bool* enabled, bool* checked) {
  *checked = false;
  CListCommandFacts facts;
  facts.selected = s.selection;
  if (const std::optional<bool> on = ListCommandEnabled(AddressListCommandTable(), id, facts)) {
    *enabled = *on;
    return true;
  }
  switch (id) {
    case 42066: *enabled = s.selection && AddressSendAllowed(s.send); return true;
    case 42067: *enabled = s.anySendable && AddressSendAllowed(s.send); return true;
    case 32783: *enabled = s.bookSize > 0; return true;
    case 32806: *enabled = s.storeSize > 0; return true;
    // The two list commands act as a pair: exactly one is checked, following the list shown. 40090
    // and 40094 do the same for addressMode, and keep their check mark even while targetOfApp
    // disables them.
    case 40026: *enabled = true; *checked = s.personal; return true;
    case 40149: *enabled = true; *checked = !s.personal; return true;
    case 41029: *enabled = !s.personal; return true;
    case 40055: *enabled = s.personal; return true;
    case 40090: *enabled = s.targetOfApp == 0; *checked = s.addressMode == 0; return true;
    case 40094: *enabled = s.targetOfApp == 0; *checked = s.addressMode != 0; return true;
    // The tool bar's list and store buttons belong to the card.
    case 32808: case 32811: *enabled = false; return true;
    // The batch needs records to convert.
    case 32795: *enabled = s.storeSize > 0; return true;
    default: return false;
  }
}

// ---- the postal-code batch

CAddressZipChange AddressZipChange(IZipLookup& lookup, std::string_view personalAddress,
                                   std::string_view personalZip, std::string_view officeAddress,
                                   std::string_view officeZip) {
  // Only works out the change and writes nothing. The personal and office addresses are decided
  // separately, so one may change while the other is kept; an empty address leaves its side unset.
  CAddressZipChange change;
  const auto decide = [&](std::string_view address, std::string_view stored, bool& set, std::string& zip) {
    if (address.empty()) return;
    std::vector<std::string> codes = lookup.CodesOf(address);
    std::vector<std::string> distinct;
    for (const std::string& c : codes) {
      const std::string d = Digits(c);
      // Codes are compared by digits, so "123-4567" and "1234567" from the lookup count as one
      // candidate. Anything that does not come to seven digits is dropped before the count.
      if (d.size() == 7 && std::find(distinct.begin(), distinct.end(), d) == distinct.end()) distinct.push_back(d);
    }
    // Several candidates are a guess: writing the first would be a wrong code.
    if (distinct.size() != 1) return;
    const std::string storedDigits = Digits(stored);
    // Equal digits mean no change, even if the stored code is written without its hyphen.
    if (storedDigits == distinct.front()) return;
    // A code the dictionary does not know (an office's own) is kept.
    if (!storedDigits.empty() && !lookup.KnowsCode(storedDigits)) return;
    set = true;
    // The new code is always written with a hyphen after the third digit: 1234567 becomes
    // 123-4567.
    zip = distinct.front().substr(0, 3) + "-" + distinct.front().substr(3);
  };
  decide(personalAddress, personalZip, change.personal, change.personalZip);
  decide(officeAddress, officeZip, change.office, change.officeZip);
  return change;
}

// The count is reported even when it is 0; the sentence about records that could not be written
// follows only when there are some. The text stays UTF-8, unlike the column titles.
std::string AddressZipBatchReport(int written, int failedRecords) {
  std::string text = "変換された件数は、" + std::to_string(written) + "　件です。";
  if (failedRecords > 0)
    text += "\n" + std::to_string(failedRecords) +
            "　件のデータは書き込めませんでした。ほかのウィンドウかプログラムでの書き込みが終わってから、もう一度変換してください。";
  return text;
}
