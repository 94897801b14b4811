/*
 * Turns the document folder's records into list rows, and keeps a record and its file in step when
 * either changes. The record buffer in m_obj carries the data: a method loads a record with
 * ReadTip or GetTip, and BuildRow or a setter then works on whatever was loaded last, so nothing
 * else may load a record in between. ReadAll and ReadSome open a CFukuroScope on the folder; the
 * writing methods open it with kLock and count their work as stored only after its Close returned
 * KIT_OK. Kit failures leave through Report, file failures through Say.
 */
#include "RivmelData.h"

#include "CodePage.h"
#include "DocFileName.h"
#include "DocTipTreat.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PictureName.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSection = "Document";
// Marks a key as absent: no stored setting takes this value.
constexpr int32_t kAbsent = INT32_MIN;

// A file the list may show: a regular file that can be read.
bool FileReadable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

int DocRenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean the flag is not supported here, so the link way is tried; another error,
  // such as EEXIST for a taken name, is the answer itself.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without the flag: a hard link fails on a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  // For a moment the file has both names. If the old one cannot be removed, the new one is taken
  // away again so that the caller finds the file as it was.
  if (::unlink(from.c_str()) != 0) {
    // Saved first, because the second unlink may set errno itself.
    const int e = errno;
    ::unlink(to.c_str());
    return e;
  }
  return 0;
}

bool DocFileBirthDay(const std::string& path, CPIMTime& day) {
  int64_t seconds = 0;
#ifdef STATX_BTIME
  struct statx sx {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) return false;
  // The mask tells what the file system really filled in; without the birth time bit the
  // modification time is used.
  seconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  seconds = st.st_mtime;
#endif
  const CPIMTime when(seconds);
  day = CPIMTime(when.GetYear(), when.GetMonth(), when.GetDay(), 0, 0, 0);
  return true;
}

CRivmelData::CRivmelData(CULDAObj& obj, int32_t db)
    : m_obj(obj), m_db(db), m_treat(new CDocTipTreat(&obj, db, nullptr)) {}

CRivmelData::~CRivmelData() { delete m_treat; }

std::string CRivmelData::Folder() const { return m_treat->DocumentFolder(); }

void CRivmelData::Report(int message, int context, int32_t status) const {
  if (m_sink) m_sink(message, context, status);
}

void CRivmelData::Say(const std::string& utf8) const {
  if (m_textSink) m_textSink(utf8);
}

// Each value starts as kAbsent and kAbsent is also the default handed to EstFileReadLong, so a key
// that is not stored is told apart from a stored 0, which is a valid filter and a valid mode.
CDocViewSettings CRivmelData::ReadSettings() {
  int32_t state = kAbsent, all = kAbsent, picture = kAbsent;
  m_obj.EstFileReadLong(m_db, kSection, "ViewState", kAbsent, &state);
  m_obj.EstFileReadLong(m_db, kSection, "ViewAllItemType", kAbsent, &all);
  m_obj.EstFileReadLong(m_db, kSection, "ViewPictureType", kAbsent, &picture);
  return DocSettingsFromStored(state != kAbsent, state, all != kAbsent, all, picture != kAbsent, picture);
}

void CRivmelData::WriteSettings(const CDocViewSettings& s) {
  m_obj.EstFileWriteLong(m_db, kSection, "ViewState", s.filter);
  m_obj.EstFileWriteLong(m_db, kSection, "ViewAllItemType", s.allMode);
  m_obj.EstFileWriteLong(m_db, kSection, "ViewPictureType", s.pictureMode);
}

std::string CRivmelData::TypeName(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  // The extension keeps its dot and its case, so .BMP and .bmp are two entries; a name without a
  // dot uses the empty key. GetRegName is asked once for each, and the answer is kept as long as
  // this object lives.
  const std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot);
  auto found = m_typeNames.find(ext);
  if (found == m_typeNames.end()) found = m_typeNames.emplace(ext, m_treat->GetRegName(ext)).first;
  return found->second;
}

// Builds the row of the record in the buffer.
bool CRivmelData::BuildRow(int32_t id, const std::string& folder, CDocRow& row) {
  // Record id must be the one loaded in m_obj: the getters below read the buffer, and id is only
  // copied into the row.
  row = CDocRow();
  row.id = id;
  m_obj.GetFilename(row.fileName);
  CDocRecordFacts facts;
  facts.fileName = row.fileName;
  facts.typeName = TypeName(row.fileName);
  CPIMTime when;
  if (m_obj.GetFileModifiedTime(when)) {
    facts.hasUpdate = true;
    facts.updateText = DocDateText(when);
  }
  if (m_obj.GetDisplayDate(when)) {
    facts.hasDisplay = true;
    facts.displayText = DocDateText(when);
  }
  // The name comes from the database, so it is checked before it is joined to the folder; one that
  // fails leaves localPath empty, which makes the row missing below.
  const bool safe = !folder.empty() && DocFileName::IsSafeCp932BaseName(row.fileName);
  if (safe) {
    const std::string path = DocFileName::Join(folder, Cp932ToUtf8(row.fileName));
    if (FileReadable(path)) {
      row.localPath = path;
      row.picturePath = path;
      if (DocIsShortcut(row.fileName)) {
        std::string target;
        // A shortcut's thumbnail comes from its target, not from the .lnk file, so the path is
        // cleared first and set again only when the target is found and is a picture.
        row.picturePath.clear();
        if (m_treat->GetLinkFileAhead(Utf8ToCp932(path), target)) {
          facts.targetName = target;
          if (IsPictureName(target)) row.picturePath = Cp932ToUtf8(target);
        }
      }
    }
  }
  row.missing = row.localPath.empty();
  row.texts = DocTexts(facts);
  return true;
}

bool CRivmelData::ReadAll(int secretMode, std::vector<CDocRow>& rows) {
  rows.clear();
  CFukuroScope scope(m_obj, m_db, FUKURO_DOCUMENT);
  if (!scope.IsOpen()) {
    Report(785, 2103, scope.Status());
    return false;
  }
  const std::string folder = Folder();
  // Tip 0 starts the walk at the beginning; ReadTip then moves on record by record, and a tip id
  // of 0 after a good read marks the end.
  m_obj.SetTipID(0);
  for (;;) {
    const int32_t status = m_obj.ReadTip(m_db, FUKURO_DOCUMENT, 1);
    if (status != KIT_OK) {
      // Closed before the report, since the sink may put up a message box and the folder should
      // not stay open behind it.
      scope.Close();
      Report(785, 2104, status);
      return false;
    }
    int32_t id = 0;
    m_obj.GetTipID(&id);
    if (id == 0) break;
    uint16_t kind = 0;
    if (!m_obj.GetTipFlag(&kind) || kind != TIPFLAG_DOCUMENT) continue;
    int secret = 0;
    if (secretMode == 1 && m_obj.GetSecret(&secret) && secret == 1) continue;
    CDocRow row;
    BuildRow(id, folder, row);
    rows.push_back(std::move(row));
  }
  return true;
}

bool CRivmelData::ReadOne(int32_t id, CDocRow& row) {
  const int32_t status = m_obj.GetTip(m_db, 0, id);
  if (status != KIT_OK) {
    Report(785, 2104, status);
    return false;
  }
  return BuildRow(id, Folder(), row);
}

bool CRivmelData::ReadSome(const CSelectTips& ids, std::vector<CDocRow>& rows) {
  CFukuroScope scope(m_obj, m_db, FUKURO_DOCUMENT);
  if (!scope.IsOpen()) {
    Report(785, 2103, scope.Status());
    return false;
  }
  for (const uint32_t id : ids) {
    CDocRow row;
    if (!ReadOne(static_cast<int32_t>(id), row)) return false;
    rows.push_back(std::move(row));
  }
  return true;
}

int CRivmelData::Rename(int32_t id, const std::string& typed, CDocRow* out) {
  if (const int refusal = DocNameCheck(typed)) return refusal;
  const std::string folder = Folder();
  std::string oldName, newName, oldPath, newPath;
  int32_t status = KIT_OK;
  int message = 758, context = 2100;
  {
    // The old name is read, the file renamed and the record written in one
    // batch of the document folder: the name is the record's as stored
    // now, never the list's, and no other suite's delete or rename of the
    // document comes between the file and its record.
    CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(758, 2122, lock.Status());
      return 758;
    }
    status = m_obj.GetTip(m_db, 0, id);
    if (status != KIT_OK) {
      Report(785, 2122, status);
      return 785;
    }
    m_obj.GetFilename(oldName);
    newName = DocCutName(typed, Utf8ToCp932(folder).size());
    // The list shows a shortcut without its extension, so the typed name lacks it: memo.lnk
    // renamed to plan becomes plan.LNK.
    if (DocIsShortcut(oldName)) newName += ".LNK";
    // "." and ".." pass the character test but name no file of their own.
    if (newName.empty() || !DocFileName::IsSafeCp932BaseName(newName) || folder.empty() ||
        !DocFileName::IsSafeCp932BaseName(oldName))
      return 787;
    oldPath = DocFileName::Join(folder, Cp932ToUtf8(oldName));
    newPath = DocFileName::Join(folder, Cp932ToUtf8(newName));
    if (oldPath == newPath) return 0;
    if (const int e = DocRenameNoReplace(oldPath, newPath)) {
      Say(e == EEXIST ? "その名前のファイルはすでにあります: " + Cp932ToUtf8(newName)
                      : "名前を変更できませんでした: " + Cp932ToUtf8(oldName));
      return e == EEXIST ? 2 : 1;
    }
    // The record follows the file; when it cannot, the file goes back.
    message = 758;
    const bool picture = DocIsPictureDocument(newName, std::string());
    // From here the file already has its new name, so a failure must not return directly; it goes
    // into ok and status and reaches the move back below.
    bool ok = m_obj.SetFilename(newName);
    if (ok && picture) {
      // A picture keeps the date the list shows; one without gets the
      // file's birth day.
      CPIMTime shown;
      if (!m_obj.GetDisplayDate(shown) && DocFileBirthDay(newPath, shown)) ok = m_obj.SetDisplayDate(shown);
    } else if (ok) {
      CPIMTime none;
      // DocTexts shows a display date for pictures only, so a date left over from the old name is
      // cleared from the record.
      if (m_obj.GetDisplayDate(none)) ok = m_obj.SetDisplayDate();
    }
    int32_t put = id;
    status = ok ? m_obj.PutTip(m_db, FUKURO_DOCUMENT, &put) : KITERR_BADARG;
    // The record lands whole with the rename or not at all: a failed write
    // leaves nothing of itself behind the file that goes back.
    if (status != KIT_OK) lock.Abandon();
    // Close can fail as well, and then the file has to go back just as after a failed PutTip.
    if (status == KIT_OK) status = lock.Close();
  }
  if (status != KIT_OK) {
    // The way back does not overwrite either: if the old name has been taken meanwhile, the file
    // keeps its new name and the user is told both names.
    if (DocRenameNoReplace(newPath, oldPath) != 0)
      Say("書類の記録を書けず、ファイル名も戻せませんでした。今のファイル名: " + Cp932ToUtf8(newName) +
          "、記録の名前: " + Cp932ToUtf8(oldName));
    Report(message, context, status);
    return message;
  }
  if (out) ReadOne(id, *out);
  return 0;
}

bool CRivmelData::SetDisplayDates(const CSelectTips& ids, const CPIMTime& date, CSelectTips& written) {
  CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
  if (!lock.IsOpen()) {
    Report(758, 2113, lock.Status());
    return false;
  }
  // The records share one batch but are not all or nothing: with three ids and a failure at the
  // third, the first two stay stored and are returned in written, provided that Close succeeds.
  for (const uint32_t tip : ids) {
    const auto id = static_cast<int32_t>(tip);
    int32_t status = m_obj.GetTip(m_db, FUKURO_DOCUMENT, id);
    if (status == KIT_OK && !m_obj.SetDisplayDate(date)) status = KITERR_BADARG;
    int32_t put = id;
    if (status == KIT_OK) status = m_obj.PutTip(m_db, FUKURO_DOCUMENT, &put);
    if (status != KIT_OK) {
      // What was written before the failure stays (it is shown).
      const int32_t closed = lock.Close();
      // Without a good Close nothing counts as stored, so no id may be handed back as written.
      if (closed != KIT_OK) written.RemoveAll();
      Report(758, 2113, status);
      return false;
    }
    written.Add(tip);
  }
  const int32_t closed = lock.Close();
  if (closed != KIT_OK) {
    written.RemoveAll();
    Report(758, 2113, closed);
    return false;
  }
  return true;
}

CSelectTips CRivmelData::WithFiles(const CSelectTips& ids, int* missing) {
  CSelectTips out;
  int gone = 0;
  bool unread = false;
  for (const uint32_t id : ids) {
    CDocRow row;
    // An unreadable record is neither returned nor counted as missing. Of five ids with three
    // files there, one file gone and one record unreadable, out holds three, *missing is 1 and
    // there is one report.
    if (m_obj.GetTip(m_db, 0, static_cast<int32_t>(id)) != KIT_OK) {
      unread = true;
      continue;
    }
    BuildRow(static_cast<int32_t>(id), Folder(), row);
    if (row.missing)
      ++gone;
    else
      out.Add(id);
  }
  if (unread) Report(785, 2114, KITERR_BADARG);
  if (missing) *missing = gone;
  return out;
}

bool CRivmelData::DeleteRecords(const CSelectTips& ids, CSelectTips* deleted) {
  if (deleted) deleted->RemoveAll();
  if (ids.IsEmpty()) return true;
  CFukuroScope lock(m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
  int32_t status = lock.Status();
  if (status != KIT_OK) {
    Report(785, 2102, status);
    return false;
  }
  // Whether each record's file is still missing is looked at again inside
  // the batch that deletes it: another window or program may have renamed
  // the record to a file that is there, put its file back, or deleted it.
  const std::string folder = Folder();
  CSelectTips doomed;
  for (const uint32_t tip : ids) {
    status = m_obj.GetTip(m_db, FUKURO_DOCUMENT, static_cast<int32_t>(tip));
    if (status == ENGERR_NOTIP) continue;
    if (status != KIT_OK) {
      Report(785, 2102, status);
      return false;
    }
    std::string name;
    m_obj.GetFilename(name);
    if (!folder.empty() && DocFileName::IsSafeCp932BaseName(name) &&
        FileReadable(DocFileName::Join(folder, Cp932ToUtf8(name))))
      continue;
    doomed.Add(tip);
  }
  if (!doomed.IsEmpty()) status = m_obj.RemoveTip(m_db, FUKURO_DOCUMENT, doomed);
  if (status == KIT_OK) status = lock.Close();
  if (status != KIT_OK) {
    Report(784, 2102, status);
    return false;
  }
  if (deleted) *deleted = doomed;
  return true;
}
