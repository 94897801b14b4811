#include "PIMDocData.h"

#include "CodePage.h"
#include "DigestText.h"
#include "DocumentName.h"
#include "DocumentPath.h"
#include "FileIcon.h"
#include "FilterValue.h"
#include "FolderRead.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "Fukuro.h"
#include "PictureName.h"
#include "RowRemoval.h"
#include "ShellLink.h"
#include "Thumbnail.h"
#include "ThumbnailMaker.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowRange.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <iterator>
#include <new>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr int kDocIconSize = 16;
constexpr int32_t kDocumentLocation = 2;  // the database's document folder
const CPIMTime kNoWindow(1901, 1, 1, 0, 0, 0);

std::string Local(const std::string& cp932) { return Cp932ToUtf8(cp932); }

// The day a day key (YYYYMMDD...) names, at the time given.
CPIMTime DayOfKey(const std::string& key, int h, int m, int s) {
  return CPIMTime(std::atoi(key.substr(0, 4).c_str()), std::atoi(key.substr(4, 2).c_str()),
                  std::atoi(key.substr(6, 2).c_str()), h, m, s);
}

// The documents shown on the day from (YYYYMMDD) or later, and, when last
// (YYYYMMDDhhmmss) is given, not after it.
std::string ShownDayFilter(const std::string& from, const std::string& last) {
  if (last.empty()) return "((DPDY ACSCtime ((>= " + QuoteFilterValue(from) + "))))";
  return "((DPDY ACSCtime ((>= " + QuoteFilterValue(from) + ") && (<= " + QuoteFilterValue(last) + "))))";
}

}  // namespace

CPIMDocData::CPIMDocData() : m_pictEnd(kNoWindow), m_pictStart(kNoWindow) {}

CPIMDocData::~CPIMDocData() = default;

int CPIMDocData::Create(CULDAObj* obj) {
  if (!obj) return 0;
  m_obj = obj;
  return 1;
}

void CPIMDocData::SetReadHeight(int iconLimit, int pictureLimit) {
  m_iconLimit = iconLimit;
  m_pictureLimit = pictureLimit;
}

int CPIMDocData::GetResourceStat() {
  // Windows 9x gated icons and thumbnails on its free system resources;
  // Linux has no such limit, so the test always passes.
  m_lowResource = 0;
  return 1;
}

int CPIMDocData::GetLinkFileAhead(const std::string& linkPath, std::string& target) {
  std::string local;
  if (!ResolveShellLink(Local(linkPath), &local)) return 0;
  target = Utf8ToCp932(local);
  return 1;
}

std::string CPIMDocData::TargetOf(const std::string& path) {
  if (IsShortcutPath(path)) {
    std::string target = path;  // an unreadable shortcut keeps its own path: no picture
    GetLinkFileAhead(path, target);
    return Local(target);
  }
  const QFileInfo info(QString::fromStdString(Local(path)));
  if (info.isSymLink()) return info.symLinkTarget().toStdString();
  return Local(path);
}

bool CPIMDocData::IsPicture(const std::string& localPath) const {
  return IsPictureName(Utf8ToCp932(localPath));
}

struct CPIMDocData::CDocument {
  std::string key;
  int32_t id = 0;
  std::string path;
  std::string title;
};

struct CPIMDocData::CWalk {
  CULDAObj obj;
  std::unique_ptr<CFukuroScope> open;  // after obj: closed before its engine ends
  std::string documentFolder;
  std::set<std::string> days;  // the days the walk made
  // The plain files of the document folder (local names) as listed when the walk began: one listing in
  // place of a look at each document's file. Links, shortcuts and names not listed are looked at one by one.
  std::unordered_set<std::string> plainFiles;
  bool listed = false;
};

// The folder stays open in the read's own database object from turn to turn, its search on the display days
// from the first day due to the last set, so that each turn goes on where the last one stopped.
struct CPIMDocData::CDayRead {
  CULDAObj obj;
  std::unique_ptr<CFukuroScope> open;  // after obj: closed before its engine ends
  std::string documentFolder;
  std::set<std::string> days;  // the keys of the days due
  CPIMTime from, to;           // the first day's start, the last day's end
  std::map<std::string, std::vector<CDocument>> found;
};

int CPIMDocData::DataInit(int32_t db) {
  m_db = db;
  RemoveDocData();
  return ReadDocData(CPIMTime(1901, 1, 1, 0, 0, 0), CPIMTime(2099, 12, 31, 23, 59, 59), false);
}

int CPIMDocData::DataInitFrom(int32_t db, CPIMTime from, CPIMTime to) {
  m_db = db;
  RemoveDocData();
  // Without the walk (no database object of its own, or the folder cannot be opened in it) all is read now,
  // as DataInit reads it.
  if (!BeginWalk()) return ReadDocData(CPIMTime(1901, 1, 1, 0, 0, 0), CPIMTime(2099, 12, 31, 23, 59, 59), false);
  std::set<std::string> days;
  const CPIMTime last = windowrange::DayStart(to);
  for (CPIMTime d = windowrange::DayStart(from); !(last < d); d = d.CalculateDate(1)) days.insert(DayKey(d));
  if (BeginDayRead(std::move(days))) return 1;
  // The days shown now, at once; the walk leaves them alone.
  if (ReadDocData(from, to, true) != 0) return 1;
  EndWalk();
  return 0;
}

// A folder of a hundred thousand documents is read at every opening: a plain file is looked at once (lstat),
// and only a link or a shortcut leads to its target.
bool CPIMDocData::ExistingPicture(CULDAObj& obj, const std::string& documentFolder, std::string* path,
                                  const std::unordered_set<std::string>* plainFiles) {
  std::string name;
  if (!obj.GetFilename(name) || !IsPlainFileName(name)) return false;
  *path = documentFolder + "/" + name;
  const bool shortcut = IsShortcutPath(*path);
  if (!shortcut && plainFiles && plainFiles->count(Local(name))) return IsPictureName(*path);
  const std::string local = Local(*path);
  if (shortcut) {
    std::error_code error;
    if (!std::filesystem::exists(local, error)) return false;
    const std::string target = TargetOf(*path);
    return IsPicture(target) && QFileInfo::exists(QString::fromStdString(target));
  }
  struct stat entry {};
  if (lstat(local.c_str(), &entry) != 0) return false;
  if (!S_ISLNK(entry.st_mode)) return IsPictureName(*path);
  const std::string target = QFileInfo(QString::fromStdString(local)).symLinkTarget().toStdString();
  return IsPicture(target) && QFileInfo::exists(QString::fromStdString(target));
}

bool CPIMDocData::ReadDocument(CULDAObj& obj, int32_t id, const std::string& documentFolder, const CPIMTime& from,
                               const CPIMTime& to, CDocument* doc, const std::unordered_set<std::string>* plainFiles) {
  uint16_t kind = 0;
  CPIMTime shown;
  if (!obj.GetTipFlag(&kind) || kind != TIPFLAG_DOCUMENT) return false;
  if (!obj.GetDisplayDate(shown) || shown < from || shown > to) return false;
  if (!ExistingPicture(obj, documentFolder, &doc->path, plainFiles)) return false;
  std::string text;
  obj.GetDisplayString(text);
  doc->key = DayKey(shown);
  doc->id = id;
  doc->title = MakeDigestText(text);
  return true;
}

void CPIMDocData::Hold(CDocument&& doc) {
  std::unique_ptr<DocDayData>& day = m_docs[doc.key];
  if (!day) day = std::make_unique<DocDayData>(&m_entryLooks);
  ++day->count;
  day->ids.Add(static_cast<uint32_t>(doc.id));
  day->paths.push_back(std::move(doc.path));
  day->titles.push_back(std::move(doc.title));
  // A limit of n gives icons to the first n - 1 documents of a day.
  const bool withIcon = m_iconLimit == 0 || m_iconLimit > day->count;
  day->icons.emplace_back();
  if (withIcon) day->iconsDue = day->icons.size();
}

int CPIMDocData::ReadDocData(CPIMTime from, CPIMTime to) { return ReadDocData(from, to, false); }

// bounded: the search names the last day too, so that the engine hands out only the documents of the days
// asked for (a few days of a folder of a hundred thousand).
int CPIMDocData::ReadDocData(CPIMTime from, CPIMTime to, bool bounded) {
  if (!m_obj) return 0;
  CFolderRead read(*m_obj, m_db, FUKURO_DOCUMENT);
  if (!read.IsOpen()) return 0;
  CWaitCursorScope wait;
  char date[32];
  std::snprintf(date, sizeof date, "%4d%02d%02d", from.GetYear(), from.GetMonth(), from.GetDay());
  char last[32] = "";
  if (bounded)
    std::snprintf(last, sizeof last, "%4d%02d%02d%02d%02d%02d", to.GetYear(), to.GetMonth(), to.GetDay(), to.GetHour(),
                  to.GetMinute(), to.GetSecond());
  const std::string filter = ShownDayFilter(date, last);
  m_obj->TipSearch(m_db, FUKURO_DOCUMENT, filter.c_str(), 1);
  std::string documentFolder;
  if (!m_obj->GetDBLocation(m_db, kDocumentLocation, documentFolder)) return 0;
  try {
    for (;;) {
      if (!GetResourceStat()) return 0;
      const int32_t id = read.Next(1);
      if (id == 0) return 1;
      ++m_documentsRead;
      CDocument doc;
      if (ReadDocument(*m_obj, id, documentFolder, from, to, &doc)) Hold(std::move(doc));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool CPIMDocData::BeginWalk() {
  if (!m_obj) return false;
  auto walk = std::make_unique<CWalk>();
  if (!m_obj->GetDBLocation(m_db, kDocumentLocation, walk->documentFolder)) return false;
  if (!walk->obj.Init(nullptr)) return false;
  walk->open = std::make_unique<CFukuroScope>(walk->obj, m_db, FUKURO_DOCUMENT);
  if (!walk->open->IsOpen()) return false;
  const std::string filter = ShownDayFilter("19010101", "");
  if (walk->obj.TipSearch(m_db, FUKURO_DOCUMENT, filter.c_str(), 1) != KIT_OK) return false;
  m_walk = std::move(walk);
  return true;
}

void CPIMDocData::EndWalk() { m_walk.reset(); }

bool CPIMDocData::DayDue(const std::string& dayKey) const { return m_dayRead && m_dayRead->days.count(dayKey) != 0; }

bool CPIMDocData::BeginDayRead(std::set<std::string> days) {
  m_dayRead.reset();
  if (!m_obj || days.empty()) return false;
  auto read = std::make_unique<CDayRead>();
  if (!m_obj->GetDBLocation(m_db, kDocumentLocation, read->documentFolder)) return false;
  const std::string& first = *days.begin();
  const std::string& last = *days.rbegin();
  if (first.size() < 8 || last.size() < 8) return false;
  read->from = DayOfKey(first, 0, 0, 0);
  read->to = DayOfKey(last, 23, 59, 59);
  if (!read->obj.Init(nullptr)) return false;
  read->open = std::make_unique<CFukuroScope>(read->obj, m_db, FUKURO_DOCUMENT);
  if (!read->open->IsOpen()) return false;
  const std::string filter = ShownDayFilter(first.substr(0, 8), last.substr(0, 8) + "235959");
  if (read->obj.TipSearch(m_db, FUKURO_DOCUMENT, filter.c_str(), 1) != KIT_OK) return false;
  read->days = std::move(days);
  m_dayRead = std::move(read);
  return true;
}

int CPIMDocData::ReadDaysAgain(const std::vector<std::string>& keys) {
  if (keys.empty() && !m_dayRead) return 1;
  std::set<std::string> days = m_dayRead ? m_dayRead->days : std::set<std::string>();
  for (const std::string& key : keys) {
    if (key.size() < 8) continue;
    // A day the walk is still filling is read whole: the walk leaves it alone from now on.
    LeftByWalk(key);
    days.insert(key);
  }
  if (days.empty() || BeginDayRead(days)) return 1;
  // No read of its own can begin: each day at once.
  int done = 1;
  for (const std::string& key : days) {
    m_docs.erase(key);
    const CPIMTime day = DayOfKey(key, 0, 0, 0);
    if (ReadDocData(day, CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59), true) == 0) done = 0;
  }
  return done;
}

int CPIMDocData::DayReadOn(int budgetMs, std::vector<std::string>& days) {
  CDayRead& read = *m_dayRead;
  try {
    int32_t status = KIT_OK;
    const EWalkStep step = WalkSlice(read.obj, m_db, FUKURO_DOCUMENT, budgetMs, [&](int32_t id) {
      ++m_documentsRead;
      CDocument doc;
      if (ReadDocument(read.obj, id, read.documentFolder, read.from, read.to, &doc) && read.days.count(doc.key))
        read.found[doc.key].push_back(std::move(doc));
      return true;
    }, &status);
    if (step == EWalkStep::SliceOver) return 1;
    if (status != KIT_OK) m_readFailed = true;
  } catch (const std::bad_alloc&) {
    m_readFailed = true;
  }
  // Each day due holds what the read found of it (what it held before goes), and the walk leaves it alone.
  const std::unique_ptr<CDayRead> ended = std::move(m_dayRead);
  for (const std::string& key : ended->days) {
    m_docs.erase(key);
    LeftByWalk(key);
    if (auto it = ended->found.find(key); it != ended->found.end())
      for (CDocument& doc : it->second) Hold(std::move(doc));
    days.push_back(key);
  }
  return 0;
}

bool CPIMDocData::TakeReadFailure() { return std::exchange(m_readFailed, false); }

void CPIMDocData::RestartWalk() {
  if (!m_walk) return;
  for (const std::string& key : m_walk->days) m_docs.erase(key);
  EndWalk();
  if (BeginWalk()) return;
  // The folder cannot be walked again: what is held stays, as after a failed read.
}

void CPIMDocData::LeftByWalk(const std::string& dayKey) {
  if (m_walk) m_walk->days.erase(dayKey);
}

int CPIMDocData::ReadOn(int budgetMs, std::vector<std::string>& days) {
  if (m_dayRead) {
    // The days due take the turn; the walk goes on at the next.
    if (DayReadOn(budgetMs, days) == 1) return 1;
    return m_walk ? 1 : 0;
  }
  if (!m_walk) return 0;
  QElapsedTimer clock;
  clock.start();
  const CPIMTime from(1901, 1, 1, 0, 0, 0), to(2099, 12, 31, 23, 59, 59);
  CULDAObj& obj = m_walk->obj;
  try {
    if (!m_walk->listed) {
      // The listing is a turn of its own.
      m_walk->listed = true;
      // The entries' types as the directory gives them; an entry of unknown type is looked at when a
      // document names it.
      if (DIR* dir = opendir(Local(m_walk->documentFolder).c_str())) {
        while (const dirent* entry = readdir(dir))
          if (entry->d_type == DT_REG) m_walk->plainFiles.insert(entry->d_name);
        closedir(dir);
      }
      return 1;
    }
    for (;;) {
      obj.SetTipID(0);
      int32_t id = 0;
      if (obj.ReadTip(m_db, FUKURO_DOCUMENT, 1) != KIT_OK || !obj.GetTipID(&id) || id == 0) {
        EndWalk();
        return 0;
      }
      CDocument doc;
      if (ReadDocument(obj, id, m_walk->documentFolder, from, to, &doc, &m_walk->plainFiles)) {
        // A day held already came from the first read or was read whole since: the walk leaves it alone.
        const bool mine = m_walk->days.count(doc.key) != 0;
        if (mine || (m_docs.find(doc.key) == m_docs.end() && !DayDue(doc.key))) {
          if (!mine) m_walk->days.insert(doc.key);
          if (days.empty() || days.back() != doc.key) days.push_back(doc.key);
          Hold(std::move(doc));
        }
      }
      if (clock.elapsed() >= budgetMs) return 1;
    }
  } catch (const std::bad_alloc&) {
    EndWalk();
    return 0;
  }
}

int CPIMDocData::GetDocData(CPIMTime day, int& count, std::vector<std::string>& titles, CDWordArray& ids,
                            std::vector<QImage>& icons) {
  auto it = m_docs.find(DayKey(day));
  if (it == m_docs.end()) return 0;
  DocDayData& d = *it->second;
  FetchDueIcons(d);
  titles = d.titles;
  ids = d.ids.Tips();
  icons = d.icons;
  count = d.count;
  return 1;
}

void CPIMDocData::FillIcons(DocDayData& day, size_t from, size_t to) {
  for (size_t i = from; i < to && i < day.paths.size(); ++i)
    day.icons[i] = MakeFileIcon(Local(day.paths[i]), kDocIconSize, IsShortcutPath(day.paths[i]));
}

void CPIMDocData::FetchDueIcons(DocDayData& day) {
  size_t start = 0;
  while (start < day.iconsDue && start < day.icons.size() && !day.icons[start].isNull()) ++start;
  FillIcons(day, start, day.iconsDue);
}

void CPIMDocData::ReadIconData() {
  for (auto& [key, day] : m_docs) {
    size_t end = day->paths.size();
    if (m_iconLimit > 0) end = std::min(end, static_cast<size_t>(m_iconLimit));
    day->iconsDue = std::max(day->iconsDue, end);
  }
}

int CPIMDocData::Get1DayIconData(CPIMTime day, std::vector<QImage>& icons) {
  if (!GetResourceStat()) return 0;
  auto it = m_docs.find(DayKey(day));
  if (it == m_docs.end()) return 1;
  DocDayData& d = *it->second;
  size_t start = 0;
  while (start < d.icons.size() && !d.icons[start].isNull()) ++start;
  FillIcons(d, start, d.paths.size());
  d.iconsDue = d.paths.size();
  icons.insert(icons.end(), d.icons.begin(), d.icons.end());
  return 1;
}

int CPIMDocData::Read1DayDocData(CPIMTime day, int32_t id) { return Read1DayDocData(DayKey(day), id); }

int CPIMDocData::Read1DayDocData(const std::string& dayKey, int32_t id) {
  CWaitCursorScope wait;
  // A day the walk is still filling has only some of its documents: it is read whole.
  if (m_walk && m_walk->days.count(dayKey)) id = 0;
  auto it = m_docs.find(dayKey);
  if (id == 0) {
    if (dayKey.size() < 8) return 0;
    return ReadDaysAgain({dayKey});
  }
  if (it == m_docs.end()) return 0;
  DocDayData& day = *it->second;
  for (int i = 0; i < day.ids.GetSize(); ++i) {
    if (static_cast<int32_t>(day.ids[i]) != id) continue;
    if (day.count <= 1) {
      // The day's only document: the day goes with it.
      m_docs.erase(it);
      return 1;
    }
    day.ids.RemoveAt(i);
    day.titles.erase(day.titles.begin() + i);
    day.paths.erase(day.paths.begin() + i);
    day.icons.erase(day.icons.begin() + i);
    if (static_cast<size_t>(i) < day.iconsDue) --day.iconsDue;
    --day.count;
    break;
  }
  ReadIconData();
  return 1;
}

std::unique_ptr<QImage> CPIMDocData::MakeCell(const std::string& path, int mode) {
  const std::string target = TargetOf(path);
  if (!IsPicture(target)) return nullptr;
  std::optional<QImage> cell = ThumbnailCellOf(DecodeThumbnail(target, mode), Local(path), mode, IsShortcutPath(path));
  if (!cell) return nullptr;
  return std::make_unique<QImage>(std::move(*cell));
}

void CPIMDocData::AskPictures(const std::string& dayKey, const std::vector<std::string>& paths, int mode) {
  const auto day = m_picts.find(dayKey);
  if (day == m_picts.end()) return;
  if (!m_maker) m_maker = std::make_unique<CThumbnailMaker>();
  for (size_t index = 0; index < day->second.size() && index < paths.size(); ++index) {
    if (!day->second[index]) continue;
    const std::string path = paths[index];
    const std::string target = TargetOf(path);
    const std::string key = std::to_string(mode) + "|" + dayKey + "|" + std::to_string(index) + "|" + path;
    m_maker->Ask(
        key, [target, mode] { return DecodeThumbnail(target, mode); },
        [this, dayKey, index, path, mode](const QImage& thumbnail) {
          // The picture goes into the cell only while the cell still stands
          // for the same document at the same size; a day read again or left
          // behind since has cells of its own.
          if (thumbnail.isNull()) return;
          const auto cells = m_picts.find(dayKey);
          const auto docs = m_docs.find(dayKey);
          if (cells == m_picts.end() || docs == m_docs.end()) return;
          if (index >= cells->second.size() || index >= docs->second->paths.size()) return;
          QImage* cell = cells->second[index].get();
          if (!cell || cell->width() != ThumbnailCellSize(mode) || docs->second->paths[index] != path) return;
          PutThumbnailInCell(*cell, thumbnail);
          if (m_picturesReady) m_picturesReady();
        });
  }
}

int CPIMDocData::ReadPictData(const std::string& dayKey, const std::vector<std::string>& paths, int mode) {
  if (m_picts.count(dayKey)) return 0;
  if (ThumbnailCellSize(mode) == 0) return 0;
  size_t n = paths.size();
  if (m_pictureLimit > 0) n = std::min(n, static_cast<size_t>(m_pictureLimit));
  CellList cells;
  try {
    for (size_t i = 0; i < n; ++i) {
      if (!GetResourceStat()) return 0;
      // The file's icon until the picture is decoded (AskPictures).
      const std::string target = TargetOf(paths[i]);
      std::optional<QImage> cell;
      if (IsPicture(target)) cell = ThumbnailCellOf(QImage(), Local(paths[i]), mode, IsShortcutPath(paths[i]));
      cells.push_back(cell ? std::make_unique<QImage>(std::move(*cell)) : nullptr);
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_picts[dayKey] = std::move(cells);
  AskPictures(dayKey, paths, mode);
  return 1;
}

int CPIMDocData::SearchCondition(CPIMTime from, CPIMTime to, int mode) {
  if (ThumbnailCellSize(mode) == 0) return 0;
  if (PicturesCover(from, to, mode)) return m_lowResource == 1 ? 0 : 1;
  // A window moved or widened in the same mode (a zoom step, a scroll)
  // keeps the days it still holds and reads only the new ones; the days
  // left behind go.
  if (m_pictMode != mode) RemovePictData();
  m_pictMode = mode;
  m_pictStart = from - CPIMTimeSpan(3, 0, 0, 0);
  m_pictEnd = to + CPIMTimeSpan(3, 0, 0, 0);
  const std::string first = DayKey(m_pictStart), last = DayKey(m_pictEnd);
  for (auto it = m_picts.begin(); it != m_picts.end();) {
    it = it->first < first || it->first > last ? m_picts.erase(it) : std::next(it);
  }
  CWaitCursorScope wait;
  const CPIMTime stop = m_pictEnd + CPIMTimeSpan(1, 0, 0, 0);
  for (CPIMTime d = m_pictStart; d < stop; d = d + CPIMTimeSpan(1, 0, 0, 0)) {
    auto it = m_docs.find(DayKey(d));
    if (it == m_docs.end() || m_picts.count(it->first)) continue;
    if (ReadPictData(it->first, it->second->paths, mode) != 1) return 0;
  }
  return 1;
}

bool CPIMDocData::PicturesCover(CPIMTime from, CPIMTime to, int mode) const {
  return m_pictMode == mode && m_pictStart <= from && m_pictEnd >= to;
}

int CPIMDocData::GetPictData(CPIMTime day, std::vector<const QImage*>& cells) {
  auto it = m_picts.find(DayKey(day));
  if (it == m_picts.end()) return 0;
  cells.clear();
  for (const auto& c : it->second) cells.push_back(c.get());
  return 1;
}

int CPIMDocData::Read1DayPictData(CPIMTime from, CPIMTime to, CPIMTime day, int mode) {
  if (mode == 1) return 1;
  if (m_pictMode != mode || m_pictStart > from || m_pictEnd < to) return 2;
  CWaitCursorScope wait;
  const std::string key = DayKey(day);
  auto doc = m_docs.find(key);
  if (doc == m_docs.end()) return 1;
  m_picts.erase(key);
  return ReadPictData(key, doc->second->paths, mode) == 1 ? 1 : 2;
}

int CPIMDocData::Get1DayPictData(CPIMTime day, CellList& cells, int mode, std::vector<std::string>* pictures) {
  if (mode == 1) return 0;
  CWaitCursorScope wait;
  auto it = m_docs.find(DayKey(day));
  if (it == m_docs.end()) return 1;
  try {
    for (const std::string& path : it->second->paths) {
      if (!GetResourceStat()) return 0;
      const std::string target = TargetOf(path);
      if (!IsPicture(target)) {
        cells.push_back(nullptr);
        if (pictures) pictures->emplace_back();
        continue;
      }
      std::unique_ptr<QImage> cell;
      if (pictures) {
        std::optional<QImage> icon = ThumbnailCellOf(QImage(), Local(path), mode, IsShortcutPath(path));
        if (icon) cell = std::make_unique<QImage>(std::move(*icon));
        pictures->push_back(target);
      } else {
        cell = MakeCell(path, mode);
      }
      if (!cell) return 0;
      cells.push_back(std::move(cell));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

long CPIMDocData::Insert(const CTipIDList* list) {
  if (!m_obj || !list) return 0;
  RestartWalk();
  // Each day the list touches is read again once, in the order the list
  // first names it.
  std::vector<std::string> keys;
  std::unordered_set<std::string> seen;
  for (const CChkItem* item : *list) {
    CPIMTime shown;
    if (!item || m_obj->GetTip(m_db, FUKURO_DOCUMENT, item->m_tipId) != KIT_OK || !m_obj->GetDisplayDate(shown))
      continue;
    std::string key = DayKey(shown);
    if (seen.insert(key).second) keys.push_back(std::move(key));
  }
  // Also when the list touches no day held: a read of days due under way begins again, past the change.
  ReadDaysAgain(keys);
  return 0;
}

long CPIMDocData::Delete(const CTipIDList* list) {
  if (!list) return 0;
  RestartWalk();
  // The listed ids are looked up in a set, and a day that holds any of them
  // is read again once: seeking each held id in the list, and reading its
  // day again for every hit, made a delete of many documents of one day cost
  // the list times the day.
  rowremoval::IdSet pending;
  for (const CChkItem* item : *list)
    if (item) pending.insert(static_cast<uint32_t>(item->m_tipId));
  std::vector<std::string> touched;
  for (const auto& [key, day] : m_docs) {
    if (pending.empty()) break;
    bool hit = false;
    for (uint32_t id : day->ids.Tips())
      if (pending.erase(id) != 0) hit = true;
    if (hit) touched.push_back(key);
  }
  ReadDaysAgain(touched);
  return 0;
}

long CPIMDocData::UpDate(const CTipIDList* list) {
  Delete(list);
  Insert(list);
  return 0;
}

void CPIMDocData::RemoveDocData() {
  EndWalk();
  m_dayRead.reset();
  m_docs.clear();
}

void CPIMDocData::RemovePictData() {
  if (m_maker) m_maker->DropAll();
  m_picts.clear();
  m_pictMode = 0;
  m_pictStart = kNoWindow;
  m_pictEnd = kNoWindow;
}

void CPIMDocData::Destroy() {
  RemoveDocData();
  RemovePictData();
}
