/*
 * Caches a file box's records by day, keeping for each its text, id, secret mark, storage folder
 * and icon. DataInit empties the cache and has ReadRange walk the box; Read1DayData walks it again
 * for a single day. Both work through the one record buffer m_obj: a read fills it, Placement
 * takes the date from it and AppendBuffer copies it out, so these run in that order with no other
 * read between. m_whole tells DataAdd whether the last load came through; one that did not is
 * repeated.
 */
#include "PIMFbData.h"

#include "CodePage.h"
#include "DigestText.h"
#include "DocumentPath.h"
#include "FileIcon.h"
#include "EngineStatus.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "TextBox.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitCursor.h"

#include <new>

namespace {

constexpr int kBoxIconSize = 16;

void ShowBoxInfoFailure(bool wholeBox) {
  ShowTextBox(nullptr, Utf8ToCp932(wholeBox ? "ファイルボックスリストの情報作成ができません。"
                                      : "ファイルボックスの情報作成ができません。"));
}

}  // namespace

CPIMFbData::~CPIMFbData() { RemoveAllData(); }

int32_t CPIMFbData::GetFukuroFlag(uint16_t kind) {
  // The kit's table of storage folders, with the two places where a box
  // sees a kind otherwise: an address stands for the address book, and a
  // document (which no copy may go to) for the documents' folder.
  if (kind == TIPFLAG_DOCUMENT) return FUKURO_DOCUMENT;
  // A kind without a storage folder gives 0 here, which Placement's default case turns into a
  // record left out.
  const int32_t folder = StorageFukuroOf(kind);
  return folder == FUKURO_ADDRESS ? FUKURO_ADDRESSBOOK : folder;
}

int CPIMFbData::GetDocIcon(const std::string& path, QImage& icon) {
  icon = MakeFileIcon(Cp932ToUtf8(path), kBoxIconSize, IsShortcutPath(path));
  return 1;
}

// Writes *day only on success, so a caller's date is untouched when the record has no place.
bool CPIMFbData::Placement(bool wholeLoad, CPIMTime* day) {
  uint16_t kind = 0;
  if (!m_obj->GetTipFlag(&kind)) return false;
  CPIMTime d;
  int mode = 0;
  switch (GetFukuroFlag(kind)) {
    case FUKURO_ACTION: {
      // The whole load replaces the buffer with the item as its own folder holds it, and
      // AppendBuffer then copies that record. An item without a display start is left out here,
      // even if it has a limit day.
      if (wholeLoad) {
        int32_t id = 0;
        m_obj->GetTipID(&id);
        if (m_obj->GetTip(m_db, FUKURO_ACTION, id) != KIT_OK) return false;
        CPIMTime shown;
        if (!m_obj->GetDisplayStart(shown)) return false;
      }
      if (!m_obj->GetLimitDay(d) && !m_obj->GetDisplayStart(d)) return false;
      break;
    }
    case FUKURO_PLAN:
    case FUKURO_DETAILPLAN:
    case FUKURO_PERIODSCHEDULE:
      // The start is read only when there is no end. A plan ending on the 5th at 14:00 is placed
      // on the 5th at 0:00.
      if (!m_obj->GetEndTime(d, &mode) && !m_obj->GetStartTime(d, &mode)) return false;
      d = windowrange::DayStart(d);
      break;
    case FUKURO_DAYSCHEDULE:
      if (wholeLoad) {
        if (!m_obj->GetStartTime(d, &mode)) return false;
      } else {
        if (!m_obj->GetEndTime(d, &mode) && !m_obj->GetStartTime(d, &mode)) return false;
        d = windowrange::DayStart(d);
      }
      break;
    case FUKURO_ADDRESSBOOK:
    case FUKURO_MEMO:
      if (!m_obj->GetEntryDay(d)) return false;
      break;
    case FUKURO_DOCUMENT:
      if (!m_obj->GetFileModifiedTime(d)) return false;
      break;
    case FUKURO_MILESTONE:
      if (!m_obj->GetLimitDay(d)) return false;
      break;
    default:
      return false;
  }
  *day = d;
  return true;
}

// Expects the record that Placement has just accepted to be in the buffer still. Every list gets
// one element per call, so that index i means the same record in all of them.
void CPIMFbData::AppendBuffer(FbData& e) {
  uint16_t kind = 0;
  m_obj->GetTipFlag(&kind);
  const int32_t folder = GetFukuroFlag(kind);
  std::string text;
  m_obj->GetDisplayString(text);
  int32_t id = 0;
  m_obj->GetTipID(&id);
  int secret = 0;
  QImage icon;
  if (folder == FUKURO_DOCUMENT) {
    std::string path, name;
    if (!DocumentFilePath(*m_obj, m_db, &path)) {
      // No file in the document folder: the plain icon of its name.
      m_obj->GetFilename(name);
      path = name;
    }
    GetDocIcon(path, icon);
  } else {
    // Documents skip this and keep the mark 0; the other kinds keep a null icon.
    m_obj->GetSecret(&secret);
  }
  e.ids.Add(static_cast<uint32_t>(id));
  e.texts.push_back(MakeDigestText(text));
  e.secrets.push_back(static_cast<uint32_t>(secret));
  e.folders.push_back(static_cast<uint32_t>(folder));
  e.icons.push_back(std::move(icon));
  ++e.count;
}

int CPIMFbData::DataInit(int32_t db, int32_t folder) {
  m_windowStart = CPIMTime(1901, 1, 1, 0, 0, 0);
  m_windowEnd = CPIMTime(2099, 12, 31, 23, 59, 59);
  m_db = db;
  m_folder = folder;
  m_readPos = 0;
  m_dayCount = 0;
  // ReadRange adds to the list it is given, so the old entries must go first or each record would
  // stand twice.
  RemoveAllData();
  const int done = ReadRange(m_windowStart, m_windowEnd, m_days, true);
  m_dayCount = Size();
  // After a failed read the days gathered so far stay in the list, but m_whole is false and the
  // next DataAdd loads again.
  m_whole = done == 1;
  if (!m_whole) m_readFailed = true;
  return done;
}

int CPIMFbData::ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool) {
  if (!m_obj) return 0;
  CFolderRead read(*m_obj, m_db, m_folder);
  if (!read.IsOpen()) return 0;
  read.Seek(0);
  CWaitCursorScope wait;
  int32_t status = KIT_OK;  // of a record of the box that could not be read whole
  try {
    while (int32_t id = read.Next(1)) {
      // The box may hand out a summary: the whole record, by its id.
      if (status = m_obj->GetTip(m_db, 0, id); status != KIT_OK) break;
      CPIMTime d;
      // A record without a date or outside the range is passed over and the walk goes on: the box
      // is not taken to be in date order.
      if (!Placement(true, &d) || d < from || d > to) continue;
      // An action item was read again from its own folder; its id stays.
      int i = 0;
      // When the day has no entry yet, i is the place where one belongs, so inserting there keeps
      // the list in day order.
      if (!SearchOnMemoryData(d, &i, &list)) {
        auto e = std::make_unique<FbData>();
        e->day = d;
        list.insert(list.begin() + i, std::move(e));
      }
      AppendBuffer(*list[static_cast<size_t>(i)]);
    }
  } catch (const std::bad_alloc&) {
    // The wait cursor is taken back before the message box waits for the user.
    wait.Restore();
    ShowBoxInfoFailure(true);
    return 0;
  }
  return status == KIT_OK && read.ReadStatus() == KIT_OK ? 1 : 0;
}

int CPIMFbData::DataAdd(CPIMTime from, CPIMTime to) {
  m_readPos = 0;
  const CPIMTime f = windowrange::MonthStart(from);
  const CPIMTime t = windowrange::MonthEnd(to);
  // A range inside the window needs no read once the box is held whole. A from of 1900-12-15
  // becomes 1900-12-01, before the window's start, and causes a reload.
  if (m_whole && !(f < m_windowStart) && !(t > m_windowEnd)) return 1;
  return DataInit(m_db, m_folder);
}

int CPIMFbData::GetData(CPIMTime day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
                        std::vector<uint32_t>& secrets, std::vector<uint32_t>& folders, std::vector<QImage>& icons) {
  const FbData* e = CopyDigest(day, count, texts, ids, secrets);
  if (!e) return 0;
  folders = e->folders;
  icons = e->icons;
  return 1;
}

// Returns 1 with *out empty for a day without records, and 0 for a read that failed, so that the
// caller can tell the two apart.
int CPIMFbData::Read1DayData(CPIMTime day, EntryPtr* out) {
  if (!out) return 0;
  out->reset();
  if (!m_obj) return 0;
  try {
    auto entry = std::make_unique<FbData>();
    entry->day = windowrange::DayStart(day);
    CFolderRead read(*m_obj, m_db, m_folder);
    if (!read.IsOpen() || read.Seek(0) != KIT_OK) return 0;
    while (read.Next(1) != 0) {
      CPIMTime d;
      // No date ends this loop early, so the whole box is walked even for one day.
      if (!Placement(false, &d) || !windowrange::SameDay(d, day)) continue;
      AppendBuffer(*entry);
    }
    if (read.ReadStatus() != KIT_OK) return 0;
    read.End();
    if (entry->count > 0) *out = std::move(entry);
    return 1;
  } catch (const std::bad_alloc&) {
    ShowBoxInfoFailure(false);
    return 0;
  }
}

// Gives 1 with *day set, 0 when the record is gone or has no date, and -1 when the box could not
// be opened or read.
int CPIMFbData::StoredPlacement(int32_t id, CPIMTime* day) {
  if (!m_obj) return -1;
  CFukuroScope scope(*m_obj, m_db, m_folder);
  if (!scope.IsOpen()) return -1;
  // No reference: it has left the box.
  if (const int32_t status = m_obj->GetTip(m_db, m_folder, id); status != KIT_OK)
    return status == ENGERR_NOTIP ? 0 : -1;
  return Placement(false, day) ? 1 : 0;
}
