#include "DocTipTreat.h"

#include "CodePage.h"
#include "DocFileName.h"
#include "DocumentName.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PictureName.h"
#include "ShellLink.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WorkFiles.h"

#include <QMimeDatabase>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kDocumentLocation = 2;
// Files we are still writing into the document folder; never taken for documents.
constexpr const char* kPartPrefix = kDocumentWorkPrefix;

// A CP932 record name for a local base name: characters without a CP932
// form become '_' ('?' cannot be a trail byte, so the scan is safe).
std::string RecordNameOf(const std::string& localName) {
  std::string name = Utf8ToCp932(localName);
  std::replace(name.begin(), name.end(), '?', '_');
  return name;
}

// A copy of src written into folder under a work name, synced, and held
// (locked: no other suite takes it for a crash's remains) until it is
// given its own name or dropped. Placing it is one link, so that a caller
// can place it inside the batch that writes its record.
class CHeldCopy {
 public:
  CHeldCopy(const std::string& src, const std::string& folder) : m_folder(folder) {
    // O_NONBLOCK: a FIFO by the name is refused below instead of waited on.
    const int in = ::open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(in);
      return;
    }
    m_part = DocFileName::Join(folder, std::string(kPartPrefix) + "XXXXXX");
    m_out = WorkFiles::Make(m_part, 0);
    if (m_out < 0) {
      ::close(in);
      return;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(in, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        ok = false;
        break;
      }
      if (got == 0) break;
      for (ssize_t done = 0; done < got;) {
        const ssize_t put = ::write(m_out, buffer + done, static_cast<size_t>(got - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
          ok = false;
          break;
        }
        done += put;
      }
      if (!ok) break;
    }
    ::close(in);
    m_made = ok && ::fchmod(m_out, 0600) == 0 && ::fsync(m_out) == 0;
  }
  ~CHeldCopy() {
    if (m_out < 0) return;
    ::unlink(m_part.c_str());
    WorkFiles::Release(m_out);
  }
  CHeldCopy(const CHeldCopy&) = delete;
  CHeldCopy& operator=(const CHeldCopy&) = delete;

  bool Made() const { return m_made; }
  // Gives the whole copy the name in folder; link() refuses an existing
  // name, so nothing of the folder is ever overwritten.
  bool Place(const std::string& name) {
    if (!m_made || !WorkFiles::GiveNewName(m_part, DocFileName::Join(m_folder, name))) return false;
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }

 private:
  std::string m_folder;
  std::string m_part;
  int m_out = -1;
  bool m_made = false;
};

// Copies src to folder/name through a work file beside it, synced before
// it takes the name, so a crash never leaves a half file under the name.
// The name must not exist yet; it is never replaced.
bool CopySynced(const std::string& src, const std::string& folder, const std::string& name) {
  CHeldCopy copy(src, folder);
  return copy.Made() && copy.Place(name);
}

// Removes the partial files a copy cut short by a crash left in folder:
// only those the suite's record shows a copy made, still as made, and that
// no running copy holds (WorkFiles.h), however long ago a running copy last
// wrote. A user's file of a like name stays.
void RemoveStalePartFiles(const std::string& folder) { WorkFiles::RemoveStale(folder, kPartPrefix, ""); }

CPIMTime FileTimeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return CPIMTime::GetTickCount();
  return CPIMTime(static_cast<int64_t>(st.st_mtime));
}

}  // namespace

CDocTipTreat::CDocTipTreat(CULDAObj* obj, int32_t db, QWidget* owner) : m_pObj(obj), m_lDBID(db), m_pOwner(owner) {}

std::string CDocTipTreat::DocumentFolder() const {
  std::string folder;
  if (!m_pObj || !m_pObj->GetDBLocation(m_lDBID, kDocumentLocation, folder)) return {};
  return Cp932ToUtf8(folder);
}

bool CDocTipTreat::ReadDocName(int32_t db, int32_t id, std::string& name) {
  name.clear();
  if (m_pObj->GetTip(db, 0, id) != KIT_OK) return false;
  uint16_t kind = 0;
  if (!m_pObj->GetTipFlag(&kind) || (kind & TIPFLAG_GROUPMASK) != TIPFLAG_DOCUMENT) return false;
  return m_pObj->GetFilename(name) && DocFileName::IsSafeCp932BaseName(name);
}

std::string CDocTipTreat::DocTipOpen(int32_t id) {
  std::string path;
  DocTipOpen(path, id);
  return path;
}

int32_t CDocTipTreat::DocTipOpen(std::string& path, int32_t id) {
  path.clear();
  if (!m_pObj) return KITERR_BADARG;
  std::string name;
  if (!ReadDocName(m_lDBID, id, name)) return DOCERR_FILE;
  std::string folder;
  if (!m_pObj->GetDBLocation(m_lDBID, kDocumentLocation, folder)) return KITERR_MEMORY;
  path = DocFileName::Join(folder, name);
  return KIT_OK;
}

bool CDocTipTreat::IsDocOnly(const CSelectTips& ids) {
  if (!m_pObj || ids.IsEmpty()) return false;
  for (const uint32_t tip : ids) {
    const auto id = static_cast<int32_t>(tip);
    if (m_pObj->GetTip(m_lDBID, 0, id) != KIT_OK) return false;
    uint16_t kind = 0;
    if (!m_pObj->GetTipFlag(&kind) || (kind & TIPFLAG_GROUPMASK) != TIPFLAG_DOCUMENT) return false;
  }
  return true;
}

int32_t CDocTipTreat::GetTipsFromCopyFile(const CSelectTips& ids, const std::string& folder,
                                          std::vector<std::string>& names) {
  names.clear();
  const std::string docs = DocumentFolder();
  if (docs.empty() || folder.empty()) return DOCERR_FILE;
  for (const uint32_t tip : ids) {
    const auto id = static_cast<int32_t>(tip);
    std::string name;
    if (!ReadDocName(m_lDBID, id, name)) return DOCERR_FILE;
    const std::string local = Cp932ToUtf8(name);
    const std::string placed = DocFileName::UniqueName(folder, local);
    if (!CopySynced(DocFileName::Join(docs, local), folder, placed)) return DOCERR_FILE;
    names.push_back(placed);
  }
  return KIT_OK;
}

int32_t CDocTipTreat::PutDocRecord(const std::string& name, int32_t* newId) {
  *newId = 0;
  const std::string path = DocFileName::Join(DocumentFolder(), Cp932ToUtf8(name));
  const CPIMTime modified = FileTimeOf(path);
  CFukuroScope docs(*m_pObj, m_lDBID, FUKURO_DOCUMENT, CFukuroScope::kLock);
  if (!docs.IsOpen()) return docs.Status();
  if (!m_pObj->SetTipFlag(TIPFLAG_DOCUMENT) || !m_pObj->SetTipID(0) || !m_pObj->SetFilename(name) ||
      !m_pObj->SetFileModifiedTime(modified)) {
    return KITERR_MEMORY;
  }
  if (IsPictureName(name) && !m_pObj->SetDisplayDate(modified)) return KITERR_MEMORY;
  int32_t id = 0;
  const int32_t status = m_pObj->PutTip(m_lDBID, FUKURO_DOCUMENT, &id);
  const int32_t closed = docs.Close();
  if (status != KIT_OK) return status;
  if (closed != KIT_OK) return closed;
  *newId = id;
  return KIT_OK;
}

int32_t CDocTipTreat::CopyIntoFolder(const std::string& src, const RecordWriter& writeRecord, int32_t* newId,
                                     bool* copied) {
  *newId = 0;
  *copied = false;
  const std::string docs = DocumentFolder();
  if (docs.empty()) return DOCERR_FILE;
  std::error_code error;
  fs::create_directories(fs::path(docs), error);
  const std::string base = DocFileName::BaseName(src);
  if (!DocFileName::IsSafeBaseName(base)) return DOCERR_FILE;
  // The name on disk is the record name's own form, so the record finds it again.
  const std::string wanted = Cp932ToUtf8(RecordNameOf(base));
  if (!DocFileName::IsSafeBaseName(wanted)) return DOCERR_FILE;
  // The long part, the copy, comes before the batch; the file takes its
  // name inside the batch that writes its record, so that no other suite's
  // reconciliation finds it without one and makes it a second.
  CHeldCopy copy(src, docs);
  if (!copy.Made()) return DOCERR_FILE;
  CFukuroScope batch(*m_pObj, m_lDBID, FUKURO_DOCUMENT, CFukuroScope::kLock);
  if (!batch.IsOpen()) {
    *copied = true;  // made, only its record could not be
    return batch.Status();
  }
  const std::string placed = DocFileName::UniqueName(docs, wanted);
  if (!copy.Place(placed)) return DOCERR_FILE;
  *copied = true;
  int32_t id = 0;
  int32_t status = writeRecord(Utf8ToCp932(placed), &id);
  if (status == KIT_OK) status = batch.Close();
  if (status != KIT_OK) {
    // No record names the copy: take it away again (it is ours, not the user's file).
    ::unlink(DocFileName::Join(docs, placed).c_str());
    return status;
  }
  *newId = id;
  return KIT_OK;
}

int32_t CDocTipTreat::DropCreateTips(const std::vector<std::string>& paths, CSelectTips* created, int /*mode*/,
                                     std::vector<CDocDropRefusal>* refused) {
  if (!m_pObj) return KITERR_BADARG;
  int32_t first = KIT_OK;
  const auto refuse = [&](const std::string& src, CDocDropRefusal::Reason reason, int32_t status) {
    if (first == KIT_OK) first = status;
    if (refused) refused->push_back(CDocDropRefusal{src, reason, status});
  };
  for (const std::string& src : paths) {
    std::error_code error;
    const fs::file_status type = fs::status(fs::path(src), error);
    if (fs::is_directory(type)) continue;
    if (!fs::is_regular_file(type)) {
      refuse(src, fs::exists(type) ? CDocDropRefusal::kNotAFile : CDocDropRefusal::kNotCopied, DOCERR_FILE);
      continue;
    }
    const std::string base = DocFileName::BaseName(src);
    if (!DocFileName::IsSafeBaseName(base) || !DocFileName::IsSafeBaseName(Cp932ToUtf8(RecordNameOf(base)))) {
      refuse(src, CDocDropRefusal::kBadName, DOCERR_FILE);
      continue;
    }
    int32_t id = 0;
    bool copied = false;
    const int32_t status =
        CopyIntoFolder(src, [this](const std::string& name, int32_t* newId) { return PutDocRecord(name, newId); },
                       &id, &copied);
    if (status != KIT_OK) {
      refuse(src, copied ? CDocDropRefusal::kNotRecorded : CDocDropRefusal::kNotCopied,
             copied ? status : DOCERR_FILE);
      continue;
    }
    if (created) created->Add(static_cast<uint32_t>(id));
  }
  return first;
}

std::string DocDropRefusalText(const std::vector<CDocDropRefusal>& refused) {
  constexpr size_t kShown = 20;
  std::string text = "次のファイルは書類にできませんでした。";
  for (size_t i = 0; i < refused.size() && i < kShown; ++i) {
    // A name may hold a line break or another control character: shown as "?".
    std::string name = DocFileName::BaseName(refused[i].path);
    for (char& c : name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    text += "\n「" + name + "」: ";
    switch (refused[i].reason) {
      case CDocDropRefusal::kNotAFile: text += "通常のファイルではありません。"; break;
      case CDocDropRefusal::kBadName:
        text += "ファイル名に改行などの使えない文字が含まれているか、名前が長すぎます。";
        break;
      case CDocDropRefusal::kNotCopied: text += "ファイルを読み込めないか、書類フォルダーに書き込めません。"; break;
      case CDocDropRefusal::kNotRecorded: text += "書類のデータを書き込めませんでした。"; break;
    }
  }
  if (refused.size() > kShown) text += "\nほか " + std::to_string(refused.size() - kShown) + " 個のファイル";
  return text;
}

namespace {

// The fields of a document record that travel with a copy.
struct DocFields {
  std::string name;
  int secret = 0;
  bool hasSecret = false;
  CPIMTime modified;
  bool hasModified = false;
  CPIMTime display;
  bool hasDisplay = false;
  CPIMTime entry;
  bool hasEntry = false;
  std::string machine;
  std::string path;
  std::string application;
};

DocFields ReadDocFields(CULDAObj& obj) {
  DocFields f;
  obj.GetFilename(f.name);
  f.hasSecret = obj.GetSecret(&f.secret);
  f.hasModified = obj.GetFileModifiedTime(f.modified);
  f.hasDisplay = obj.GetDisplayDate(f.display);
  f.hasEntry = obj.GetEntryDay(f.entry);
  obj.GetMachineName(f.machine);
  obj.GetPathName(f.path);
  obj.GetApplication(f.application);
  return f;
}

bool SetDocFields(CULDAObj& obj, const DocFields& f) {
  if (!obj.SetTipFlag(TIPFLAG_DOCUMENT) || !obj.SetTipID(0) || !obj.SetFilename(f.name)) return false;
  if (f.hasSecret && !obj.SetSecret(f.secret)) return false;
  if (f.hasModified && !obj.SetFileModifiedTime(f.modified)) return false;
  if (f.hasDisplay && !obj.SetDisplayDate(f.display)) return false;
  if (f.hasEntry && !obj.SetEntryDay(f.entry)) return false;
  if (!f.machine.empty() && !obj.SetMachineName(f.machine)) return false;
  if (!f.path.empty() && !obj.SetPathName(f.path)) return false;
  return f.application.empty() || obj.SetApplication(f.application);
}

}  // namespace

int32_t CDocTipTreat::DropCopyTips(int32_t srcDb, const CSelectTips& ids, CSelectTips* created, int /*mode*/,
                                   std::vector<std::string>* copiedFiles) {
  if (!m_pObj) return KITERR_BADARG;
  std::string srcFolder;
  if (!m_pObj->GetDBLocation(srcDb, kDocumentLocation, srcFolder)) return KITERR_MEMORY;
  for (const uint32_t tip : ids) {
    const auto id = static_cast<int32_t>(tip);
    if (const int32_t read = m_pObj->GetTip(srcDb, 0, id); read != KIT_OK) {
      if (read == ENGERR_NOTIP) continue;
      return read;
    }
    uint16_t kind = 0;
    if (!m_pObj->GetTipFlag(&kind) || (kind & TIPFLAG_GROUPMASK) != TIPFLAG_DOCUMENT) continue;
    DocFields fields = ReadDocFields(*m_pObj);
    if (!DocFileName::IsSafeCp932BaseName(fields.name)) return DOCERR_FILE;
    int32_t newId = 0;
    bool copied = false;
    std::string copyPath;
    const int32_t status = CopyIntoFolder(
        DocFileName::Join(Cp932ToUtf8(srcFolder), Cp932ToUtf8(fields.name)),
        [&](const std::string& name, int32_t* id) {
          fields.name = name;  // the copy names its own file (a number added when the name was taken here)
          copyPath = DocFileName::Join(DocumentFolder(), Cp932ToUtf8(name));
          if (!SetDocFields(*m_pObj, fields)) return KITERR_MEMORY;
          return fields.hasEntry ? m_pObj->PutTipNoEntryDay(m_lDBID, FUKURO_DOCUMENT, id)
                                 : m_pObj->PutTip(m_lDBID, FUKURO_DOCUMENT, id);
        },
        &newId, &copied);
    if (status != KIT_OK) return status;
    if (created) created->Add(static_cast<uint32_t>(newId));
    if (copiedFiles) copiedFiles->push_back(copyPath);
  }
  return KIT_OK;
}

int32_t CDocTipTreat::ReadDocNames(std::vector<std::pair<int32_t, std::string>>* out) {
  out->clear();
  CSelectTips records;
  CFukuroScope read(*m_pObj, m_lDBID, FUKURO_DOCUMENT);
  if (!read.IsOpen()) return read.Status();
  if (const int32_t status = m_pObj->GetTipList(m_lDBID, FUKURO_DOCUMENT, records); status != KIT_OK) return status;
  for (const uint32_t tip : records) {
    const auto id = static_cast<int32_t>(tip);
    // A record that cannot be read is no record without a file: the
    // decision waits for a read that works.
    if (const int32_t status = m_pObj->GetTip(m_lDBID, 0, id); status != KIT_OK) return status;
    std::string name;
    if (m_pObj->GetFilename(name)) out->emplace_back(id, std::move(name));
  }
  return KIT_OK;
}

namespace {

// The document folder's files a record could name; false when the folder
// cannot be listed.
bool ListDocFiles(const std::string& docs, std::set<std::string>* files) {
  files->clear();
  std::error_code error;
  fs::directory_iterator it(fs::path(docs), error);
  if (error) return false;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    std::error_code e;
    if (!entry.is_regular_file(e) || name.rfind(kPartPrefix, 0) == 0) continue;
    if (DocFileName::IsSafeBaseName(name)) files->insert(name);
  }
  return true;
}

}  // namespace

int32_t CDocTipTreat::Reconcile(const std::string& docs, std::vector<std::string>* unnamed, CSelectTips* gone) {
  unnamed->clear();
  gone->RemoveAll();
  std::set<std::string> files;
  if (!ListDocFiles(docs, &files)) return DOCERR_FILE;
  std::vector<std::pair<int32_t, std::string>> named;
  if (const int32_t status = ReadDocNames(&named); status != KIT_OK) return status;
  for (const auto& [id, name] : named) {
    if (files.erase(Cp932ToUtf8(name)) == 0 && DocFileName::IsSafeCp932BaseName(name))
      gone->Add(static_cast<uint32_t>(id));
  }
  for (const std::string& local : files) {
    const std::string name = Utf8ToCp932(local);
    if (Cp932ToUtf8(name) == local) unnamed->push_back(name);  // else a name no record could hold
  }
  return KIT_OK;
}

int32_t CDocTipTreat::InitalDocTips(CSelectTips* created, CSelectTips* removed) {
  if (!m_pObj) return KITERR_BADARG;
  const std::string docs = DocumentFolder();
  if (docs.empty()) return DOCERR_FILE;
  std::error_code error;
  fs::create_directories(fs::path(docs), error);
  RemoveStalePartFiles(docs);
  // Most passes find every file with its record: that look takes no batch.
  std::vector<std::string> unnamed;
  CSelectTips gone;
  if (const int32_t status = Reconcile(docs, &unnamed, &gone); status != KIT_OK) return status;
  if (!unnamed.empty()) {
    // The records are made from a look taken again inside the batch that
    // writes them: another suite may have made them meanwhile (a drop
    // names its file inside its record's batch, a rename moves it there).
    CFukuroScope batch(*m_pObj, m_lDBID, FUKURO_DOCUMENT, CFukuroScope::kLock);
    if (!batch.IsOpen()) return batch.Status();
    if (const int32_t status = Reconcile(docs, &unnamed, &gone); status != KIT_OK) return status;
    CSelectTips made;
    for (const std::string& name : unnamed) {
      int32_t id = 0;
      if (const int32_t status = PutDocRecord(name, &id); status != KIT_OK) {
        batch.Abandon();
        return status;
      }
      made.Add(static_cast<uint32_t>(id));
    }
    if (const int32_t status = batch.Close(); status != KIT_OK) return status;
    if (created) {
      for (uint32_t id : made) created->Add(id);
    }
  }
  // A record whose file is not there now is only reported: a folder on a
  // share that is briefly away must not cost the records their dates and
  // links. The list asks the user before anything is deleted.
  if (removed) {
    for (uint32_t id : gone) removed->Add(id);
  }
  return KIT_OK;
}

int CDocTipTreat::DeleteDocTips(const CSelectTips& ids, int32_t* failure, int* goneAlready) {
  int32_t none = KIT_OK;
  int goneNone = 0;
  int32_t& status = failure ? *failure : none;
  int& gone = goneAlready ? *goneAlready : goneNone;
  status = KIT_OK;
  gone = 0;
  if (!m_pObj || ids.IsEmpty()) {
    status = KITERR_BADARG;
    return 0;
  }
  const std::string docs = DocumentFolder();
  std::vector<std::string> unlinked;
  {
    // Which records go, the files they name, and whether another record
    // still names one of them, all read inside the batch that removes
    // them: another suite may have renamed a file, or given a freed name
    // to a document of its own, since the list was read.
    CFukuroScope batch(*m_pObj, m_lDBID, FUKURO_DOCUMENT, CFukuroScope::kLock);
    if (!batch.IsOpen()) {
      status = batch.Status();
      return 0;
    }
    std::vector<int32_t> stored;
    if (const int32_t found = m_pObj->FindTips(m_lDBID, ids, &stored); found != KIT_OK) {
      status = found;
      return 0;
    }
    CSelectTips present;
    std::set<std::string> names;
    for (const int32_t id : stored) {
      present.Add(static_cast<uint32_t>(id));
      // A record that cannot be read leaves its file unknown: nothing goes.
      if (const int32_t read = m_pObj->GetTip(m_lDBID, 0, id); read != KIT_OK) {
        status = read;
        return 0;
      }
      std::string name;
      uint16_t kind = 0;
      if (m_pObj->GetTipFlag(&kind) && (kind & TIPFLAG_GROUPMASK) == TIPFLAG_DOCUMENT && m_pObj->GetFilename(name) &&
          DocFileName::IsSafeCp932BaseName(name))
        names.insert(name);
    }
    // Those deleted already, by another window or program.
    gone = static_cast<int>(std::set<uint32_t>(ids.begin(), ids.end()).size()) - present.GetSize();
    // Files to remove and no folder to find them in: nothing goes.
    if (!names.empty() && docs.empty()) {
      status = DOCERR_FILE;
      return 0;
    }
    if (!present.IsEmpty()) {
      if (const int32_t removed = m_pObj->RemoveTip(m_lDBID, FUKURO_DOCUMENT, present); removed != KIT_OK) {
        status = removed;
        batch.Abandon();
        return 0;
      }
      // The records left: a name one of them holds keeps its file.
      std::vector<std::pair<int32_t, std::string>> left;
      if (const int32_t read = ReadDocNames(&left); read != KIT_OK) {
        status = read;
        batch.Abandon();
        return 0;
      }
      for (const auto& held : left) names.erase(held.second);
    }
    if (const int32_t closed = batch.Close(); closed != KIT_OK) {
      status = closed;
      return 0;
    }
    for (const std::string& name : names) unlinked.push_back(DocFileName::Join(docs, Cp932ToUtf8(name)));
  }
  bool ok = true;
  for (const std::string& path : unlinked) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ok = false;
  }
  if (!ok) status = DOCERR_FILE;
  return ok ? 1 : 0;
}

int CDocTipTreat::GetLinkFileAhead(const std::string& linkPath, std::string& target) const {
  std::string local;
  if (!ResolveShellLink(Cp932ToUtf8(linkPath), &local)) return 0;
  target = Utf8ToCp932(local);
  return 1;
}

std::string CDocTipTreat::GetRegName(const std::string& extension) const {
  std::string ext = extension;
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  if (ext.empty()) return "\x83\x74\x83\x40\x83\x43\x83\x8B";  // "ファイル"
  const QMimeDatabase mimes;
  const QMimeType type = mimes.mimeTypeForFile(QStringLiteral("x.") + QString::fromStdString(ext),
                                               QMimeDatabase::MatchExtension);
  if (type.isValid() && !type.isDefault() && !type.comment().isEmpty()) return ToCp932(type.comment());
  std::string upper = ext;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper + " \x83\x74\x83\x40\x83\x43\x83\x8B";  // "XYZ ファイル"
}

int CDocTipTreat::FileInfoCheck(const std::string& path) const {
  std::error_code error;
  if (!fs::is_regular_file(fs::path(path), error)) return 0;
  if (!DocFileName::IsSafeBaseName(DocFileName::BaseName(path))) return 0;
  return ::access(path.c_str(), R_OK) == 0 ? 1 : 0;
}

int32_t CDocTipTreat::AddNewTips(const std::vector<std::string>& names, CSelectTips& ids, int /*mode*/, int /*flags*/) {
  if (!m_pObj) return KITERR_BADARG;
  const std::string docs = DocumentFolder();
  if (docs.empty()) return DOCERR_FILE;
  // Whether a record names a file already is read inside the batch that
  // makes the records: another suite's reconciliation may have made one.
  CFukuroScope batch(*m_pObj, m_lDBID, FUKURO_DOCUMENT, CFukuroScope::kLock);
  if (!batch.IsOpen()) return batch.Status();
  std::vector<std::pair<int32_t, std::string>> named;
  if (const int32_t status = ReadDocNames(&named); status != KIT_OK) return status;
  CSelectTips made;
  for (const std::string& name : names) {
    if (!DocFileName::IsSafeCp932BaseName(name)) return DOCERR_FILE;
    std::error_code error;
    if (!fs::is_regular_file(fs::path(DocFileName::Join(docs, Cp932ToUtf8(name))), error)) return DOCERR_FILE;
    const auto held = std::find_if(named.begin(), named.end(), [&](const auto& record) { return record.second == name; });
    if (held != named.end()) {
      made.Add(static_cast<uint32_t>(held->first));
      continue;
    }
    int32_t id = 0;
    if (const int32_t status = PutDocRecord(name, &id); status != KIT_OK) {
      batch.Abandon();
      return status;
    }
    named.emplace_back(id, name);
    made.Add(static_cast<uint32_t>(id));
  }
  if (const int32_t status = batch.Close(); status != KIT_OK) return status;
  for (uint32_t id : made) ids.Add(id);
  return KIT_OK;
}
