// The importers of memos, plans and documents: lines that store more than
// one record (attached memos, picture documents, a plan's own folder with its
// detail plans and milestones, a document's file).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "AddressText.h"
#include "CodePage.h"
#include "DocumentName.h"
#include "Fukuro.h"
#include "KcfDocumentFiles.h"
#include "Kcf3To4.h"
#include "KcfReader.h"
#include "KcfReaderColumns.h"
#include "KcfTables.h"
#include "KcfValues.h"
#include "PlanRows.h"
#include "SoundConverter.h"
#include "TempFiles.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WholeWrite.h"
#include "WorkFiles.h"

namespace {

// Picture bytes that are none as the database holds them: nothing, or the
// one zero byte that stands for no data.
bool NoPictureBytes(const std::string& bytes) { return KcfNoPictureBytes(bytes.size()); }

constexpr int kKcfImgf = 100;  // the GIF field: a picture stored as a document

// A document name from a file is a bare file name: no folder part, no drive,
// no way up, no control characters. Empty when it cannot be one.
std::string SafeDocumentName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return {};
  for (size_t at = 0; at < name.size(); at += Cp932CharLength(name, at)) {
    if (Cp932CharLength(name, at) != 1) continue;
    const unsigned char c = static_cast<unsigned char>(name[at]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return {};
  }
  if (name.rfind("..", 0) == 0) return {};
  return name;
}

// Splits a name at its last dot (outside double-byte characters).
void SplitName(const std::string& name, std::string& base, std::string& ext) {
  size_t dot = std::string::npos;
  for (size_t at = 0; at < name.size(); at += Cp932CharLength(name, at))
    if (Cp932CharLength(name, at) == 1 && name[at] == '.') dot = at;
  base = dot == std::string::npos ? name : name.substr(0, dot);
  ext = dot == std::string::npos ? std::string() : name.substr(dot);
}

// An item a detail plan and a milestone store alike (secret, entry and check
// days, mark, text, colour); false when it cannot be stored, true for an
// item of any other key.
bool SetPlanChildItem(CULDAObj& db, const std::string& key, const std::string& value) {
  CPIMTime t;
  if (key == "SCRT") return db.SetSecret(KcfReadFlag(value) ? 1 : 0);
  if (key == "TCDY") return value.empty() || (CKcfReader::ReadDate(value, &t) && db.SetEntryDay(t));
  if (key == "FNDY") return value.empty() || (CKcfReader::ReadDate(value, &t) && db.SetCheckDate(t));
  int n = 0;
  if (key == "MARK") return value.empty() || (KcfReadCount(value, &n) && db.SetCheck(n));
  if (key == "MEM1") return db.SetMemo(value);
  uint32_t colour = 0;
  if (key == "CLOR") return value.empty() || (KcfReadHex(value, &colour) && db.SetColor(colour));
  return true;
}

bool WriteAll(int fd, const std::string& bytes, bool* diskFull) {
  if (!WriteWhole(fd, bytes)) {
    *diskFull = errno == ENOSPC;
    return false;
  }
  return ::fsync(fd) == 0;
}

bool WriteWave(int fd, const std::string& bytes, bool* diskFull) {
  FILE* raw = std::tmpfile();
  if (!raw) return false;
  const int outFd = ::dup(fd);
  FILE* out = outFd >= 0 ? ::fdopen(outFd, "wb") : nullptr;
  if (!out && outFd >= 0) ::close(outFd);
  bool ok = out && WriteAll(::fileno(raw), bytes, diskFull) && std::fseek(raw, 0, SEEK_SET) == 0 &&
            ConvertSoundToWave(raw, out) != 0 && std::fflush(out) == 0;
  if (!ok && out && std::ferror(out) && errno == ENOSPC) *diskFull = true;
  if (out && std::fclose(out) != 0) ok = false;
  std::fclose(raw);
  return ok && ::fsync(fd) == 0;
}

}  // namespace

int32_t CKcfReader::StoreAttachedMemo(int code, const std::string& name, const std::string& bytes) {
  CULDAObj& db = *m_database;
  if (code == kKcfImgf) return StoreDocumentFile(name + ".GIF", bytes);
  const bool ink = code == KCF_HTXT;
  int32_t id = 0;
  const bool ok = db.SetTipID(0) && db.SetTipFlag(ink ? 0x504 : 0x503) && db.SetFilename(name) &&
                  (ink ? db.SetInkData(bytes.data(), bytes.size()) : db.SetImageData(bytes.data(), bytes.size())) &&
                  db.PutNewTip(m_databaseId, FUKURO_MEMO, &id) == 0;
  if (!ok) return 0;
  m_lineStored.Add(static_cast<uint32_t>(id));
  return id;
}

CKcfReader::Imported CKcfReader::ImportMemo() {
  CULDAObj& db = *m_database;
  struct {
    uint16_t type = TIPFLAG_MEMO;
    int secret = -1, check = -1;
    CPIMTime entry = CPIMTime::GetTickCount(), checkDate;
    bool hasCheckDate = false;
    std::string title, heading, text, image, ink, bitmap, gif, jpeg;
    bool hasText = false, hasImage = false, hasInk = false, hasBitmap = false, hasGif = false, hasJpeg = false;
    bool badType = false;
  } r;
  Imported out;
  CSelectTips links;
  // A 3-to-4 value: empty sets nothing; false when it does not decode, or
  // decodes to a picture of nothing (which no writer writes).
  auto decoded = [](const std::string& v, std::string& bytes, bool& has) {
    if (v.empty()) return true;
    if (!Decode3To4(v, bytes) || NoPictureBytes(bytes)) return false;
    has = true;
    return true;
  };
  const bool ok = ReadColumns([&](int field, const std::string& v) {
    const std::string& c = KcfFieldCode(field);
    if (c == "CLAS" || c == "DMY2") {
      r.title = v;
    } else if (c == "TTL1") {
      r.heading = v;
    } else if (c == "MEM1" || c == "DMY3") {
      if (!v.empty()) {
        r.hasText = true;
        if (v.size() > r.text.size()) r.text = v;
      }
    } else if (c == "TCDY" || c == "TIM1") {
      return ReadOptionalDate(v, r.entry, nullptr);
    } else if (c == "FNDY") {
      return ReadOptionalDate(v, r.checkDate, &r.hasCheckDate);
    } else if (c == "MARK") {
      if (!v.empty()) return KcfReadCount(v, &r.check);
    } else if (c == "SCRT") {
      r.secret = KcfReadFlag(v);
    } else if (c == "MTYP") {
      return !v.empty() && v[0] == 'M';
    } else if (c == "IMG1") {
      if (v.empty()) return true;
      if (!KcfReadHexBytes(v, r.image) || NoPictureBytes(r.image)) return false;
      r.type = 0x503;
      r.hasImage = true;
    } else if (c == "HTXT") {
      if (v.empty()) return true;
      if (!decoded(v, r.ink, r.hasInk)) return false;
      r.type = 0x504;
      r.title = Utf8ToCp932("インクワープロ");
    } else if (c == "BMP1") {
      if (v.empty()) return true;
      if (!decoded(v, r.bitmap, r.hasBitmap)) return false;
      r.type = 0x502;
      r.title = Utf8ToCp932("ビットマップ");
    } else if (c == "IMGF") {
      return decoded(v, r.gif, r.hasGif);
    } else if (c == "IMJG") {
      return decoded(v, r.jpeg, r.hasJpeg);
    } else {
      return ReadLinkColumn(c, v, &links, out);
    }
    return true;
  });
  if (!ok) return {};
  // The kit counts picture bytes in 16 bits.
  if (r.image.size() > 0xFFFF || r.ink.size() > 0xFFFF || r.bitmap.size() > 0xFFFF) return {};
  if (!r.heading.empty()) {
    r.text = r.heading + "\r\n" + r.text;
    r.type = TIPFLAG_MEMO;
    r.hasText = true;
  }
  bool gifStep = true;
  if (r.hasText) {
    if (r.hasImage || r.hasInk) {
      const int32_t attached = r.hasImage ? StoreAttachedMemo(KCF_IMG1, Utf8ToCp932("手書きメモ"), r.image)
                                          : StoreAttachedMemo(KCF_HTXT, Utf8ToCp932("インクワープロ"), r.ink);
      if (attached == 0) return {};
      links = CSelectTips{static_cast<uint32_t>(attached)};
    }
    r.type = TIPFLAG_MEMO;
  } else if (r.hasImage) {
    if (r.title.empty()) r.title = Utf8ToCp932("手書きメモ");
  } else if (r.hasInk || r.hasBitmap) {
    gifStep = false;
  } else {
    // Only a picture: it becomes a document of its own.
    if (!r.hasGif && !r.hasJpeg) return {};
    const int32_t doc = StoreDocumentFile(r.title + (r.hasGif ? ".GIF" : ".JPG"), r.hasGif ? r.gif : r.jpeg);
    if (doc == 0) return {};
    if (db.FukuroLockOpen(m_databaseId, FUKURO_DOCUMENT) != 0) {
      db.FukuroClose(m_databaseId, FUKURO_DOCUMENT);
      return {};
    }
    // A secret picture is never stored as an open one: a mark that could
    // not be written refuses the line, which takes the document back.
    int32_t same = doc;
    const bool marked = db.GetTip(m_databaseId, FUKURO_DOCUMENT, doc) == 0 && db.SetSecret(r.secret == 1 ? 1 : 0) &&
                        db.PutTip(m_databaseId, FUKURO_DOCUMENT, &same) == 0;
    const bool closed = db.FukuroClose(m_databaseId, FUKURO_DOCUMENT) == 0;
    if (!marked || !closed) return {};
    Imported picture;
    picture.id = doc;
    return picture;
  }
  if (gifStep && r.hasImage && r.hasGif) {
    r.type = 0x503;
    const int32_t doc = StoreAttachedMemo(kKcfImgf, r.title, r.gif);
    if (doc == 0) return {};
    links = CSelectTips{static_cast<uint32_t>(doc)};
  }
  if (!HasColumn("SKIX")) out.number = 0;
  if (r.type == TIPFLAG_MEMO && AddressText::ReadsAsNoText(r.text)) {
    // A memo is its text: one without any (or with only the first byte of
    // a character, which no one reads) is no memo.
    RefuseValue("MEM1");
    return {};
  }
  const bool set = db.SetTipID(0) && db.SetTipFlag(r.type) && (r.secret < 0 || db.SetSecret(r.secret)) &&
                   db.SetEntryDay(r.entry) && (r.check < 0 || db.SetCheck(r.check)) &&
                   (!r.hasCheckDate || db.SetCheckDate(r.checkDate)) && (r.title.empty() || db.SetFilename(r.title)) &&
                   (r.type != TIPFLAG_MEMO || db.SetMemo(r.text)) &&
                   (!r.hasImage || db.SetImageData(r.image.data(), r.image.size())) &&
                   (!r.hasInk || db.SetInkData(r.ink.data(), r.ink.size())) &&
                   (!r.hasBitmap || db.SetBitmapData(r.bitmap.data(), r.bitmap.size())) &&
                   (links.IsEmpty() || db.SetLinkData(links));
  if (!set || db.PutNewTipNoEntryDay(m_databaseId, FUKURO_MEMO, &out.id) != 0) return {};
  return out;
}

CKcfReader::Imported CKcfReader::ImportPlan() {
  CULDAObj& db = *m_database;
  struct {
    std::string name, details, milestones;
    CPIMTime start, end, entry = CPIMTime::GetTickCount(), checkDate;
    bool hasStart = false, hasEnd = false, hasCheckDate = false;
    int secret = -1, check = -1;
    uint32_t colour = 0xFF0000;
  } r;
  Imported out;
  const bool ok = ReadColumns([&](int field, const std::string& v) {
    const std::string& c = KcfFieldCode(field);
    if (c == "MEM1") r.name = v;
    else if (c == "TIM1") return ReadOptionalDate(v, r.start, &r.hasStart);
    else if (c == "TIM2") return ReadOptionalDate(v, r.end, &r.hasEnd);
    else if (c == "TCDY") return ReadOptionalDate(v, r.entry, nullptr);
    else if (c == "FNDY") return ReadOptionalDate(v, r.checkDate, &r.hasCheckDate);
    else if (c == "MARK") { if (!v.empty()) return KcfReadCount(v, &r.check); }
    else if (c == "SCRT") r.secret = KcfReadFlag(v);
    else if (c == "CLOR") return v.empty() || KcfReadHex(v, &r.colour);  // empty: the default
    else if (c == "DPLN") r.details = v;
    else if (c == "MSTN") r.milestones = v;
    else return ReadLinkColumn(c, v, nullptr, out);
    return true;
  });
  if (!ok) return {};
  // A plan is its name and its period.
  if (r.name.empty()) RefuseMissing({"MEM1"});
  else if (!r.hasStart) RefuseMissing({"TIM1"});
  else if (!r.hasEnd) RefuseMissing({"TIM2"});
  if (r.name.empty() || !r.hasStart || !r.hasEnd || r.end < r.start) return {};
  // A plan needs a free row in its period; without one it is refused
  // rather than stored at a position no view can show. The rows are read
  // once a text and kept as its plans are stored; plans that cannot be read
  // refuse this one rather than have it share their row.
  if (!m_planRows->IsLoaded() && m_planRows->Load(db, m_databaseId) != 0) return {};
  const int row = m_planRows->FindFree(r.start, r.end);
  if (row <= 0) return {};
  if (!HasColumn("SKIX")) out.number = 0;
  int32_t folder = 0;
  if (db.FukuroCreate(m_databaseId, &folder, r.name, 0) != 0) return {};
  m_lineFolders.push_back(folder);
  int32_t id = 0;
  const bool set = db.SetTipID(0) && db.SetTipFlag(TIPFLAG_PLAN) && db.SetMemo(r.name) &&
                   db.SetStartTime(r.start, 1) && db.SetEndTime(r.end, 1) && (r.secret < 0 || db.SetSecret(r.secret)) &&
                   db.SetEntryDay(r.entry) && (r.check < 0 || db.SetCheck(r.check)) &&
                   (!r.hasCheckDate || db.SetCheckDate(r.checkDate)) && db.SetDisplayPosition(row - 1) &&
                   db.SetColor(r.colour) && db.SetParentPlanFukuro(folder) &&
                   db.PutNewTipNoEntryDay(m_databaseId, FUKURO_PLAN, &id) == 0;
  if (!set) return {};
  m_lineStored.Add(static_cast<uint32_t>(id));
  // The plan's folder holds the plan and its children.
  auto putIntoFolder = [&](int32_t child) {
    const bool opened = db.FukuroLockOpen(m_databaseId, folder) == 0;
    const bool put = opened && db.PutTipToFukuro(m_databaseId, folder, CSelectTips{static_cast<uint32_t>(child)}) == 0;
    const bool closed = db.FukuroClose(m_databaseId, folder) == 0;
    return put && closed;
  };
  if (!putIntoFolder(id)) return {};
  auto children = [&](const std::string& text, int32_t childFolder, bool details) {
    if (text.empty()) return true;
    if (db.FukuroLockOpen(m_databaseId, childFolder) != 0) {
      db.FukuroClose(m_databaseId, childFolder);
      return false;
    }
    size_t pos = 0;
    bool good = true;
    while (pos < text.size()) {
      const int32_t child = details ? ImportDetailPlan(text, pos, folder, r.start, r.end)
                                    : ImportMilestone(text, pos, folder, r.start, r.end);
      if (child != 0) m_lineStored.Add(static_cast<uint32_t>(child));
      if (child == 0 || !putIntoFolder(child)) {
        good = false;
        break;
      }
      if (pos < text.size() && text[pos] == 0x1E) ++pos;
      if (pos < text.size() && text[pos] == 0x0C) ++pos;
    }
    db.FukuroClose(m_databaseId, childFolder);
    return good;
  };
  if (!children(r.details, FUKURO_DETAILPLAN, true)) return {};
  if (!children(r.milestones, FUKURO_MILESTONE, false)) return {};
  m_planRows->Hold(r.start, r.end, row);
  out.id = id;
  return out;
}

int32_t CKcfReader::ImportDetailPlan(std::string_view text, size_t& pos, int32_t planFolder, const CPIMTime& start,
                                     const CPIMTime& end) {
  CULDAObj& db = *m_database;
  if (!db.SetTipID(0) || !db.SetTipFlag(TIPFLAG_DETAILPLAN)) return 0;
  CPIMTime s, e;
  bool hasS = false, hasE = false;
  const bool read = ReadSubRecordItems(text, pos, [&](const std::string& key, const std::string& value) {
    if (key == "TIM1") return value.empty() || (hasS = ReadDate(value, &s));
    if (key == "TIM2") return value.empty() || (hasE = ReadDate(value, &e));
    int position = 0;
    if (key == "POSN") return value.empty() || (KcfReadCount(value, &position) && db.SetDisplayPosition(position));
    return SetPlanChildItem(db, key, value);
  });
  // A detail plan it cannot take is told as its plan's detail-plan value.
  if (!read || !hasS || !hasE || e < s || s < start || end < e) {
    RefuseValue("DPLN");
    return 0;
  }
  int32_t id = 0;
  if (!db.SetStartTime(s, 1) || !db.SetEndTime(e, 1) || !db.SetParentPlanFukuro(planFolder) ||
      db.PutNewTipNoEntryDay(m_databaseId, FUKURO_DETAILPLAN, &id) != 0)
    return 0;
  return id;
}

int32_t CKcfReader::ImportMilestone(std::string_view text, size_t& pos, int32_t planFolder, const CPIMTime& start,
                                    const CPIMTime& end) {
  CULDAObj& db = *m_database;
  if (!db.SetTipID(0) || !db.SetTipFlag(TIPFLAG_MILESTONE)) return 0;
  CPIMTime day;
  bool hasDay = false;
  const bool read = ReadSubRecordItems(text, pos, [&](const std::string& key, const std::string& value) {
    if (key == "LTDY") return value.empty() || (hasDay = ReadDate(value, &day));
    return SetPlanChildItem(db, key, value);
  });
  if (!read || !hasDay || day < start || end < day) {
    RefuseValue("MSTN");
    return 0;
  }
  int32_t id = 0;
  if (!db.SetLimitDay(day) || !db.SetParentPlanFukuro(planFolder) ||
      db.PutNewTipNoEntryDay(m_databaseId, FUKURO_MILESTONE, &id) != 0)
    return 0;
  return id;
}

CKcfReader::Imported CKcfReader::ImportDocument() {
  CULDAObj& db = *m_database;
  std::string name, data, extension;
  int secret = 0, check = 0;
  CPIMTime checkDate, display, entry;
  bool hasCheckDate = false, hasDisplay = false, hasEntry = false;
  Imported out;
  const bool ok = ReadColumns([&](int field, const std::string& v) {
    const std::string& c = KcfFieldCode(field);
    extension.clear();
    if (c == "CLAS" || c == "FLNM") name = v;
    else if (c == "TCDY") return ReadOptionalDate(v, entry, &hasEntry);
    else if (c == "FNDY") return ReadOptionalDate(v, checkDate, &hasCheckDate);
    else if (c == "DPTM") return ReadOptionalDate(v, display, &hasDisplay);
    else if (c == "MARK") {
      int mark = 0;
      if (!v.empty() && !KcfReadCount(v, &mark)) return false;
      check = mark == 1 ? 1 : 0;
    }
    else if (c == "SCRT") secret = KcfReadFlag(v) ? 1 : 0;
    else if (c == "FILE" || c == "SOND" || c == "OXLS" || c == "ORTF") {
      data.clear();
      if (!v.empty()) {
        if (!Decode3To4(v, data)) return false;
        extension = c == "SOND" ? ".WAV" : c == "OXLS" ? ".XLS" : c == "ORTF" ? ".RTF" : "";
      }
    } else if (c == "tPID") {
      return v.empty() || KcfReadHex(v, &out.number);
    }
    return true;
  });
  if (!ok) return {};
  if (name.empty() && extension.empty()) {
    RefuseMissing({"FLNM", "CLAS"});
    return {};
  }
  const int32_t doc = StoreDocumentFile(name + extension, data);
  if (doc == 0) return {};
  if (db.FukuroLockOpen(m_databaseId, FUKURO_DOCUMENT) != 0) {
    db.FukuroClose(m_databaseId, FUKURO_DOCUMENT);
    return {};
  }
  int32_t id = doc;
  // The day the document was entered is the text's, as every kind's is.
  const bool set = db.GetTip(m_databaseId, FUKURO_DOCUMENT, doc) == 0 && db.SetSecret(secret) && db.SetCheck(check) &&
                   (!hasEntry || db.SetEntryDay(entry)) && (!hasCheckDate || db.SetCheckDate(checkDate)) &&
                   (!hasDisplay || db.SetDisplayDate(display)) &&
                   db.PutTipNoEntryDay(m_databaseId, FUKURO_DOCUMENT, &id) == 0;
  const bool closed = db.FukuroClose(m_databaseId, FUKURO_DOCUMENT) == 0;
  if (!set || !closed) return {};
  out.id = doc;
  return out;
}

int32_t CKcfReader::StoreDocumentFile(const std::string& given, const std::string& bytes) {
  CULDAObj& db = *m_database;
  // A name from the file must not lead out of the document folder.
  const std::string name = SafeDocumentName(given);
  if (name.empty()) return 0;
  std::string folder = m_documentFolder;
  if (folder.empty() && !db.GetDBLocation(m_databaseId, kKcfDocumentLocation, folder)) return 0;
  std::string base, ext;
  SplitName(name, base, ext);
  const bool sound = ext == ".WAV";
  // Written whole under a work name of the folder (locked while it lives:
  // what a killed reading left is removed the next time the folder is
  // opened, and never taken for a document), then given the first free
  // name: never over an existing document, never a cut file under a
  // document's name.
  std::string part = folder + "/" + kDocumentWorkPrefix + "XXXXXX";
  const int fd = WorkFiles::Make(part, 0);
  if (fd < 0) return 0;
  bool diskFull = false;
  const bool written = sound ? WriteWave(fd, bytes, &diskFull) : WriteAll(fd, bytes, &diskFull);
  const std::string path =
      written ? WorkFiles::GiveFirstFreeName(
                    part, 10001, [&](int n) { return folder + "/" + (n < 0 ? name : base + std::to_string(n) + ext); })
              : std::string();
  const bool named = !path.empty();
  const std::string fileName = named ? path.substr(folder.size() + 1) : std::string();
  ::unlink(part.c_str());
  WorkFiles::Release(fd);
  if (diskFull) m_diskFull = true;
  if (!named) return 0;
  m_lineFiles.push_back(path);
  // The document record for the file.
  if (db.FukuroLockOpen(m_databaseId, FUKURO_DOCUMENT) != 0) {
    db.FukuroClose(m_databaseId, FUKURO_DOCUMENT);
    return 0;
  }
  int32_t id = 0;
  const bool ok = db.SetTipID(0) && db.SetTipFlag(TIPFLAG_DOCUMENT) && db.SetFilename(fileName) &&
                  db.PutNewTip(m_databaseId, FUKURO_DOCUMENT, &id) == 0;
  const bool closed = db.FukuroClose(m_databaseId, FUKURO_DOCUMENT) == 0;
  if (ok) m_lineStored.Add(static_cast<uint32_t>(id));
  return ok && closed ? id : 0;
}
