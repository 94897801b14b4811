// The database object's record digest (GetDisplayString), the board's link
// list (NotePut) and the document file check (IsFileExist), built on the
// field accessors.
#include "ULDAObj.h"

#include "CodePage.h"
#include "DocumentName.h"
#include "FieldForms.h"
#include "FieldSlots.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "PIMTime.h"
#include "StoredTips.h"

#include <filesystem>
#include <system_error>

using namespace FieldSlots;

namespace {

constexpr int kBoardLinkMax = 90;
constexpr int32_t kDocumentLocation = 2;  // the database's document folder

// CP932 texts of the digest.
constexpr const char kUntil[] = "\x82\xDC\x82\xC5";  // "まで"
constexpr const char kOpenBracket[] = "\x81\x79";    // "【"
constexpr const char kCloseBracket[] = "\x81\x7A";   // "】"

// The marks of the action priorities 1 to 4; other priorities show none.
const char* PriorityMark(int priority) {
  switch (priority) {
    case 1: return "(\x8B\xD9)";  // "(緊)"
    case 2: return "(\x82\x60)";  // "(Ａ)"
    case 3: return "(\x82\x61)";  // "(Ｂ)"
    case 4: return "(\x82\x62)";  // "(Ｃ)"
    default: return "";
  }
}

std::string ShortDate(const CPIMTime& when) { return when.Format("%y/%m/%d"); }

}  // namespace

bool CULDAObj::GetDisplayString(std::string& text) {
  text.clear();
  const uint16_t kind = Kind();
  CPIMTime when;
  int mode = 0;
  std::string part;
  if (kind == TIPFLAG_DAYSCHEDULE || kind == TIPFLAG_PERIODSCHEDULE) {
    if (GetStartTime(when, &mode)) text += ShortDate(when) + " ";
    int pending = 0;
    if (GetPending(&pending) && pending == 1) text += "(P)";
    GetListMemo(part);
    text += part;
  } else if (kind == TIPFLAG_PLAN || kind == TIPFLAG_DETAILPLAN) {
    if (GetStartTime(when, &mode)) {
      text += ShortDate(when) + "-";
      GetEndTime(when, &mode);  // no end: the start again
      text += ShortDate(when) + " ";
    }
    GetMemo(part);
    text += part;
  } else if (kind == TIPFLAG_MILESTONE) {
    if (GetLimitDay(when)) text += ShortDate(when) + " ";
    GetMemo(part);
    text += part;
  } else if (kind == TIPFLAG_ACTION) {
    if (GetLimitDay(when)) text += ShortDate(when) + kUntil + " ";
    int priority = 0;
    GetPriority(&priority);
    text += PriorityMark(priority);
    GetListMemo(part);
    text += part;
  } else if (kind >= TIPFLAG_ADDRESS && kind <= TIPFLAG_ADDRESS_LAST) {
    if (GetOfficeName(part)) text += part + " ";
    GetName(part);
    text += part;
  } else if (kind >= TIPFLAG_MEMO && kind <= TIPFLAG_MEMO_LAST) {
    if (GetFilename(part)) text += kOpenBracket + part + kCloseBracket;
    if (kind == 0x501 || kind == 0x505) {
      GetListMemo(part);
      text += part;
    }
  } else if (kind == TIPFLAG_DOCUMENT) {
    GetFilename(part);
    // A shortcut shows the name of what it points to.
    text = part.substr(0, FieldForms::FindNoCase(part, ".lnk"));
  } else {
    return false;
  }
  return true;
}

int32_t CULDAObj::NotePut(int32_t db, int32_t tipId) {
  int32_t status = GetTip(db, 0, tipId);
  if (status != KIT_OK) return status;
  // A refused lock-open is closed by the scope too: the engine counts it.
  CFukuroScope board(*this, db, FUKURO_BOARD, CFukuroScope::kLock);
  if (!board.IsOpen()) return board.Status();

  // The first board record of the folder holds the list; without one a new
  // board record is started. The read starts at the folder's first record
  // even when the board was open already (a command's batch of pins holds
  // it open around each of them).
  int32_t first = 0;
  status = FukuroSeek(db, FUKURO_BOARD, 0, 0, &first);
  if (status != KIT_OK) return status;
  CSelectTips links;
  for (;;) {
    status = ReadTip(db, FUKURO_BOARD, 1);
    if (status != KIT_OK) return status;
    int32_t id = 0;
    uint16_t kind = 0;
    if (!GetTipID(&id) || !GetTipFlag(&kind)) return KITERR_MEMORY;
    if (id == 0) {
      SetTipID(0);
      if (!SetTipFlag(TIPFLAG_BOARD)) return KITERR_MEMORY;
      break;
    }
    if (kind != TIPFLAG_BOARD) continue;
    if (!GetLinkData(links)) return KITERR_MEMORY;
    // Only records still stored count against the limit: the ids of
    // deleted ones leave the list as it is written (StoredTips.h).
    DropGoneTips(*this, db, links, kBoardLinkMax);
    if (links.GetSize() >= kBoardLinkMax) return KITERR_BOARDFULL;
    break;
  }

  links.Add(static_cast<uint32_t>(tipId));
  if (!SetLinkData(links)) return KITERR_MEMORY;
  int32_t boardId = 0;
  const int32_t written = PutTipNoEntryDay(db, FUKURO_BOARD, &boardId);
  const int32_t closed = board.Close();
  return written == KIT_OK ? closed : written;
}

bool CULDAObj::IsFileExist(int32_t db) {
  std::string folder;
  return GetDBLocation(db, kDocumentLocation, folder) && IsFileExistIn(folder);
}

bool CULDAObj::IsFileExistIn(const std::string& documentFolder) {
  std::string name;
  if (!GetFilename(name) || !IsPlainFileName(name)) return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(Cp932ToUtf8(documentFolder)) / Cp932ToUtf8(name), error);
}
