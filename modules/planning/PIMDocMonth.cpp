/*
 * Shows the documents of a date range as month windows side by side, with pictures in the day
 * scales, and lets a document be dragged to another day. LoadDocuments reads the days near the
 * range, leaves the rest to a timer that works in short slices, and sets m_loaded, without which
 * SetDateRange stops after storing the range. Windows hold pointers to the cache's pictures, so
 * DetachPictures comes before a change that frees them and a refill after it. m_windows and m_keys
 * pair by index; m_effective can be lower than the asked m_iconMode.
 */
#include "PIMDocMonth.h"

#include "ChangeList.h"
#include "CodePage.h"
#include "DocRedater.h"
#include "FolderReadFailure.h"
#include "Ostra.h"
#include "PIMBalloon.h"
#include "PIMPictureList.h"
#include "PageMouse.h"
#include "PictureRules.h"
#include "PlanerRules.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

}  // namespace

CPIMDocMonth::CPIMDocMonth(int32_t db, CULDAObj* obj, const CPIMAxisRecord& axis, COstra* host, int iconMode,
                           int windowMode, QWidget* parent)
    : CPIMCalendarPage(parent),
      m_db(db),
      m_obj(obj),
      m_host(host),
      m_iconMode(iconMode),
      m_windowMode(windowMode),
      m_effective(iconMode),
      m_scale(axis.dateScale),
      m_base(axis.baseWidth),
      m_offset(axis.startOffset),
      m_start(axis.rangeStart),
      m_end(axis.rangeEnd) {
  setObjectName("PIMDocPage");
  // Moves without a button held are wanted too, since mouseMoveEvent passes them to the parent.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  SetDate(axis.currentDate);
  SetHeaderHeight(15);
  SetPageStyle(m_scale);
}

CPIMDocMonth::~CPIMDocMonth() {
  if (m_cache) m_cache->Destroy();
}

bool CPIMDocMonth::Create() {
  m_cache = std::make_unique<CPIMDocData>();
  if (m_cache->Create(m_obj) != 1) return false;
  // Pictures are decoded off the window's thread; each one ready is painted.
  m_cache->SetPicturesReady([this] {
    for (CPIMPictureList* w : m_windows) w->update();
  });
  m_walkTimer = new QTimer(this);
  m_walkTimer->setSingleShot(true);
  // With interval 0 it fires once the waiting events are handled; being single-shot, it goes on
  // just as long as it is started again.
  m_walkTimer->setInterval(0);
  connect(m_walkTimer, &QTimer::timeout, this, [this] { WalkOn(); });
  m_balloon = std::make_unique<CPIMBalloon>();
  if (!m_balloon->Create(this, nullptr)) return false;
  // Placed by its lower left corner, so that it stays between its own height and the page's bottom.
  m_balloon->SetOffset(QPoint(), 0);
  BarStrip() = MakeBarBitmap();
  if (BarStrip().isNull()) return false;
  SetGridWidth(m_base);
  RecalcLayout();
  return true;
}

int CPIMDocMonth::SetDateRange(int dateScale, int baseWidth, int startOffset, const CPIMTime& start,
                               const CPIMTime& end) {
  m_scale = dateScale;
  m_base = baseWidth;
  m_offset = startOffset;
  m_start = CPIMDateAxis::DateOnly(start);
  m_end = CPIMDateAxis::DateOnly(end);
  SetPageStyle(m_scale);
  if (!m_loaded) return 0;
  if (m_scale == CPIMDateAxis::kWideMonth) {
    SetGridWidth(m_base);
    RecalcLayout();
  }
  LayoutMonths();
  // A zoom into a picture size reads the pictures the days now show, as the
  // opening does: the few a day column has room for, of the days in view.
  // The read waits for the loop's next turn: a run of wheel steps reads
  // once, and a refresh the caller makes at once (a jump, a spin) leaves it
  // nothing to do. While a gesture runs the page shows outlines and reads
  // once at its end.
  if (!m_readDue && PicturesLacking()) {
    m_readDue = true;
    QTimer::singleShot(0, this, [this] { ReadLackingPictures(); });
  }
  return 1;
}

void CPIMDocMonth::ReadLackingPictures() {
  m_readDue = false;
  // Tested again because a gesture may have begun, or the pictures been read, since this read was
  // queued.
  if (m_gesture || !PicturesLacking()) return;
  DetachPictures();
  // Days read with fewer pictures than now fit are read again whole.
  if (MorePicturesADay()) m_cache->RemovePictData();
  ReadPictures();
  RefillAll();
}

// A count of 0 means no limit. After a read of 3 a day, 5 or 0 now is more; with m_picturesRead at
// 0, from an unlimited read or none yet, nothing counts as more.
bool CPIMDocMonth::MorePicturesADay() const {
  const int count = PictureReadLimits(height(), m_base, m_iconMode).pictures;
  return m_picturesRead != 0 && (count == 0 || count > m_picturesRead);
}

bool CPIMDocMonth::PicturesLacking() const {
  // The month scales show counts, never pictures.
  if (m_windowMode == 1 || !m_cache || !m_loaded || !DayScales()) return false;
  const int mode = WidthLoweredMode(m_iconMode, m_base);
  if (mode == 1) return false;
  // Three reasons to read: the width now calls for another size, more pictures fit into a day, or
  // the range has days the cache does not cover in this mode.
  return mode != m_effective || MorePicturesADay() || !m_cache->PicturesCover(m_start, m_end, mode);
}

// In the day scales the first window starts at m_start, and the last ends at m_end if that falls
// in its month. For the 5th to the 12th of one month at 30 pixels a day this gives 12 - 5 + 1 = 8
// days, 240 pixels. Later windows are asked for FirstShown(), so their month must be set before.
int CPIMDocMonth::WindowWidth(size_t index) const {
  if (!DayScales()) return m_base;
  const CPIMTime& first = index == 0 ? m_start : CPIMDateAxis::FirstOfMonth(m_windows[index]->FirstShown());
  const int daysInMonth = CPIMTime::GetDaysInMonth(first.GetYear(), first.GetMonth());
  int last = daysInMonth;
  if (index + 1 == m_windows.size() && MonthKey(m_end) == MonthKey(first)) last = m_end.GetDay();
  return std::max(last - first.GetDay() + 1, 0) * m_base;
}

void CPIMDocMonth::DrawMonths(bool gesture) {
  int x = m_offset;
  for (size_t i = 0; i < m_windows.size(); ++i) {
    CPIMPictureList* w = m_windows[i];
    const int width = WindowWidth(i);
    w->setGeometry(x, 0, width, height());
    w->SetToday(Date());
    w->SetGesture(gesture);
    w->UpdateCellSize();
    w->update();
    x += width;
  }
}

// There is no test on the left, so an x before the first window counts as in it; -1 comes back for
// an x past the last. With offset -10 and widths 240 and 300, x = 235 is in window 1, whose left
// is 230.
int CPIMDocMonth::MonthWindowAt(int x, int* left) const {
  int at = m_offset;
  for (size_t i = 0; i < m_windows.size(); ++i) {
    const int width = WindowWidth(i);
    if (x < at + width) {
      if (left) *left = at;
      return static_cast<int>(i);
    }
    at += width;
  }
  return -1;
}

bool CPIMDocMonth::DayAt(int x, CPIMTime* day) const {
  int left = 0;
  const int index = MonthWindowAt(x, &left);
  if (index < 0) return false;
  *day = m_windows[static_cast<size_t>(index)]->DateAtX(x - left);
  return true;
}

int CPIMDocMonth::SetReadLimits() {
  const CPictureReadLimits limits = PictureReadLimits(height(), m_base, m_iconMode);
  m_cache->SetReadHeight(limits.lines, limits.pictures);
  return limits.pictures;
}

void CPIMDocMonth::ShowReadFailure() { ShowFolderReadFailure(m_host, this); }

namespace {
// What one turn of the walk may take: the window answers between turns.
constexpr int kWalkSliceMs = 15;

std::function<bool()>& WalkGate() {
  static std::function<bool()> gate;
  return gate;
}
}  // namespace

void CPIMDocMonth::SetWalkGate(std::function<bool()> gate) { WalkGate() = std::move(gate); }

void CPIMDocMonth::ReadDocuments() {
  // The days of the picture window (the days in view and three each side) are read first, the folder's other
  // documents after them, both between events: each is found by its display day, which the engine finds by
  // passing the whole folder.
  const CPIMTime from = m_start - CPIMTimeSpan(3, 0, 0, 0);
  // The last second of the third day after the end: for an end on the 10th at 0:00 this is the
  // 13th, 23:59:59.
  const CPIMTime to = m_end + CPIMTimeSpan(4, 0, 0, 0) - CPIMTimeSpan(0, 0, 0, 1);
  if (m_cache->DataInitFrom(m_db, from, to) == 0) ShowReadFailure();
  if (m_cache->Walking()) m_walkTimer->start();
}

void CPIMDocMonth::WalkOn() {
  if (!m_cache || !m_cache->Walking()) return;
  if (WalkGate() && !WalkGate()()) {
    m_walkTimer->start();
    return;
  }
  std::vector<std::string> days;
  const bool more = m_cache->ReadOn(kWalkSliceMs, days) == 1;
  // Started before the returns below, so a turn with nothing to show does not end the walk.
  if (more) m_walkTimer->start();
  // A read of days that failed is said once the days show what it read.
  struct CSayFailure {
    // The destructor runs when WalkOn returns, by whichever path, so a failure is reported even
    // when no day in view changed.
    CPIMDocMonth& page;
    ~CSayFailure() {
      if (page.m_cache->TakeReadFailure()) page.ShowReadFailure();
    }
  } say{*this};
  if (!m_loaded) return;
  // Keys of the form yyyymmdd compare as text in date order, 20240229 before 20240301. The bounds
  // match the days ReadDocuments reads first.
  const std::string first = (m_start - CPIMTimeSpan(3, 0, 0, 0)).Format("%Y%m%d");
  const std::string last = (m_end + CPIMTimeSpan(3, 0, 0, 0)).Format("%Y%m%d");
  std::vector<std::string> shown;
  for (const std::string& key : days)
    if (key >= first && key <= last) shown.push_back(key);
  if (shown.empty()) return;
  // Days that came into view before the walk reached them: their pictures are read again with the documents
  // the walk added.
  DetachPictures();
  if (m_effective != 1) {
    for (const std::string& key : shown) {
      const CPIMTime day(key);
      // On an answer of 2 the page drops the pictures and reads the range whole, which covers the
      // remaining days as well.
      if (m_cache->Read1DayPictData(m_start, m_end, day, m_effective) == 2) {
        m_cache->RemovePictData();
        ReadPictures();
        break;
      }
    }
  }
  RefillAll();
}

// Reads before it builds: limits, documents, pictures, then the windows. The old windows are
// deleted so that LayoutMonths finds none to keep and fills every month from the new data.
// m_loaded must be set before that call, which otherwise returns at once. In window mode 1 just
// the date is kept.
void CPIMDocMonth::LoadDocuments(const CPIMTime& current) {
  SetDate(current);
  if (m_windowMode == 1 || !m_cache) return;
  SetReadLimits();
  ReadDocuments();
  DetachPictures();
  m_cache->RemovePictData();
  ReadPictures();
  for (CPIMPictureList* w : m_windows) delete w;
  m_windows.clear();
  m_keys.clear();
  m_loaded = true;
  LayoutMonths();
}

// Makes the windows let go of the cells FillWindow gave them, before the cache drops or replaces
// the images behind them.
void CPIMDocMonth::DetachPictures() {
  for (CPIMPictureList* w : m_windows) w->DropCells();
}

// Leaves the windows without cells, so a refill has to follow. The mode used is the asked one
// unless the column width lowers it.
void CPIMDocMonth::ReadPictures() {
  if (m_windowMode == 1 || !m_cache) return;
  DetachPictures();
  m_effective = WidthLoweredMode(m_iconMode, m_base);
  if (m_effective == 1) {
    m_cache->RemovePictData();
  } else {
    m_picturesRead = SetReadLimits();
    // The cache answers 0 only when memory runs out mid-read (a picture
    // that does not decode still gets its cell), so this question is rare.
    if (m_cache->SearchCondition(m_start, m_end, m_effective) == 0) {
      // Once the user has agreed to the list, m_ask is false and a later shortage switches without
      // a question; SetIconMode sets it again. A no keeps the picture mode with what was read.
      bool toList = !m_ask;
      if (m_ask) {
        std::unique_ptr<CModalBracket> bracket;
        if (m_host) bracket = std::make_unique<CModalBracket>(*m_host, this);
        toList = VAVARaraze(this).TmpWarnMessageBox(
                     Utf8ToCp932("画像を表示するリソースが足りません、一覧表示モードに変更しますか?"),
                     MB_YESNO) == IDYES;
      }
      if (toList) {
        m_cache->RemovePictData();
        m_effective = 1;
        m_ask = false;
      }
    }
  }
  for (CPIMPictureList* w : m_windows) w->SetDisplayMode(m_effective);
}

void CPIMDocMonth::FillWindow(CPIMPictureList& window) {
  window.ClearDays();
  // Starts at the 1st even if the window shows later days, because LayoutMonths keeps a window's
  // contents when its first day moves.
  const CPIMTime first = CPIMDateAxis::FirstOfMonth(window.FirstShown());
  const int days = CPIMTime::GetDaysInMonth(first.GetYear(), first.GetMonth());
  for (int d = 1; d <= days; ++d) {
    const CPIMTime day = CPIMDateAxis::Date(first.GetYear(), first.GetMonth(), d);
    int count = 0;
    std::vector<std::string> titles;
    CDWordArray ids;
    std::vector<QImage> icons;
    if (m_cache->GetDocData(day, count, titles, ids, icons) != 1 || ids.GetSize() == 0) continue;
    std::vector<const QImage*> cells;
    if (m_effective != 1) m_cache->GetPictData(day, cells);
    window.AddDay(d, titles, std::vector<uint32_t>(ids.begin(), ids.end()), icons, cells);
  }
  window.update();
}

void CPIMDocMonth::RefillAll() {
  for (CPIMPictureList* w : m_windows) FillWindow(*w);
  DrawMonths(m_gesture);
}

void CPIMDocMonth::LayoutMonths() {
  if (!m_loaded) return;
  // 1. The months in view.
  std::vector<int> keys;
  for (CPIMTime m = CPIMDateAxis::FirstOfMonth(m_start); m <= m_end; m = m.CalculateMonth(1)) {
    keys.push_back(MonthKey(m));
  }
  // 2. Windows whose month stays keep their contents; the rest are reused.
  std::vector<CPIMPictureList*> placed(keys.size(), nullptr);
  std::vector<bool> kept(keys.size(), false);
  std::vector<CPIMPictureList*> free;
  for (size_t i = 0; i < m_windows.size(); ++i) {
    const auto at = std::find(keys.begin(), keys.end(), m_keys[i]);
    if (at != keys.end() && !placed[static_cast<size_t>(at - keys.begin())]) {
      placed[static_cast<size_t>(at - keys.begin())] = m_windows[i];
      kept[static_cast<size_t>(at - keys.begin())] = true;
    } else {
      free.push_back(m_windows[i]);
    }
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    if (placed[i]) continue;
    CPIMPictureList* w = nullptr;
    if (!free.empty()) {
      w = free.back();
      free.pop_back();
      w->ClearDays();
    } else if (!m_spares.empty()) {
      w = m_spares.back();
      m_spares.pop_back();
      w->show();
    } else {
      w = new CPIMPictureList(m_iconMode, this);
      w->show();
    }
    w->SetDatabase(m_db, m_obj);
    w->SetGesture(m_gesture);
    placed[i] = w;
  }
  for (CPIMPictureList* w : free) {
    w->hide();
    w->ClearDays();
    m_spares.push_back(w);
  }
  // 3. Mode and month.
  for (size_t i = 0; i < keys.size(); ++i) {
    CPIMPictureList* w = placed[i];
    // Worked out from the width and not taken from m_effective, which still describes the last
    // picture read; SetDateRange queues a new read after this layout if one is needed.
    w->SetDisplayMode(WidthLoweredMode(m_iconMode, m_base));
    const CPIMTime first = i == 0 ? m_start : CPIMDateAxis::Date(keys[i] / 100, keys[i] % 100, 1);
    w->SetPictureMonth(m_scale, m_base, first);
  }
  m_windows = placed;
  m_keys = keys;
  // 4. Only months new in view are read from the cache.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!kept[i]) FillWindow(*m_windows[i]);
  }
  DrawMonths(m_gesture);
}

void CPIMDocMonth::Refresh() {
  ReadPictures();
  RefillAll();
}

void CPIMDocMonth::OnRecordsChanged(int kind, const CTipIDList* list) {
  if (!m_cache || !list) return;
  DetachPictures();
  switch (kind) {
    case ADVISE_CHANGED: m_cache->UpDate(list); break;
    case ADVISE_ADDED: m_cache->Insert(list); break;
    case ADVISE_REMOVED: m_cache->Delete(list); break;
    default: return;
  }
  // After a change of records the pictures are thrown away whole, not replaced day by day as
  // OnRedated first tries.
  m_cache->RemovePictData();
  ReadPictures();
  RefillAll();
  // The days the change touched are read again between events.
  if (m_cache->Walking()) m_walkTimer->start();
}

void CPIMDocMonth::OnRedated(int32_t folder, const CSelectTips* ids) {
  if (m_windowMode == 1 || !m_cache) return;
  DetachPictures();
  if (folder == 0 && (!ids || ids->IsEmpty())) {
    ReadDocuments();
    m_cache->RemovePictData();
    ReadPictures();
  } else {
    const auto first = ids && !ids->IsEmpty() ? static_cast<int32_t>(ids->GetAt(0)) : 0;
    const int mode = WidthLoweredMode(m_iconMode, m_base);
    // m_from and m_to are the days of the last drag, stored by mouseReleaseEvent before the
    // re-date starts. The second day is read just when the first read succeeded, and the pictures
    // follow just when both did.
    bool ok = m_cache->Read1DayDocData(m_from, first) == 1 && m_cache->Read1DayDocData(m_to, 0) == 1;
    if (ok) {
      int result = m_cache->Read1DayPictData(m_start, m_end, m_from, mode);
      if (result == 1) result = m_cache->Read1DayPictData(m_start, m_end, m_to, mode);
      if (result == 2) {
        m_cache->RemovePictData();
        ReadPictures();
      }
    }
    if (!ok) ShowReadFailure();
  }
  RefillAll();
  // The day the document went to is read again between events.
  if (m_cache->Walking()) m_walkTimer->start();
}

void CPIMDocMonth::SetIconMode(int mode) {
  m_ask = true;
  m_effective = mode;
  m_iconMode = mode;
  for (CPIMPictureList* w : m_windows) w->SetDisplayMode(mode);
  DetachPictures();
  if (m_cache) m_cache->RemovePictData();
  ReadPictures();
  RefillAll();
}

void CPIMDocMonth::SetScrolling(bool on) {
  m_gesture = on;
  // Spares get the flag from LayoutMonths when they are taken. Nothing is read here when a gesture
  // ends.
  for (CPIMPictureList* w : m_windows) w->SetGesture(on);
}

void CPIMDocMonth::SetDatabase(int32_t db) {
  m_db = db;
  for (CPIMPictureList* w : m_windows) w->SetDatabase(db, m_obj);
  for (CPIMPictureList* w : m_spares) w->SetDatabase(db, m_obj);
}

int CPIMDocMonth::DayIcons(const CPIMTime& day, std::vector<uint32_t>& ids, std::vector<QImage>& icons) {
  int count = 0;
  std::vector<std::string> titles;
  CDWordArray list;
  std::vector<QImage> cached;
  if (!m_cache || m_cache->GetDocData(day, count, titles, list, cached) != 1) return 0;
  ids.assign(list.begin(), list.end());
  return m_cache->Get1DayIconData(day, icons);
}

int CPIMDocMonth::DayPictures(const CPIMTime& day, std::vector<uint32_t>& ids, CPIMDocData::CellList& cells,
                              std::vector<std::string>& pictures) {
  int count = 0;
  std::vector<std::string> titles;
  CDWordArray list;
  std::vector<QImage> icons;
  if (!m_cache || m_cache->GetDocData(day, count, titles, list, icons) != 1) return 0;
  ids.assign(list.begin(), list.end());
  // Takes the asked mode, not m_effective, so a narrow column does not lower the size of the
  // pictures handed out here.
  return m_cache->Get1DayPictData(day, cells, m_iconMode, &pictures);
}

void CPIMDocMonth::DayChosen(const CPIMTime& day) {
  if (onDayChosen) onDayChosen(day);
}

void CPIMDocMonth::resizeEvent(QResizeEvent* event) {
  CPIMCalendarPage::resizeEvent(event);
  RecalcLayout();
  if (m_sized && m_cache && m_loaded && m_windowMode != 1) {
    const int count = SetReadLimits();
    // A larger page may fit more pictures a day, and 0 means no limit; when fewer fit, those
    // already read are enough.
    if ((count > m_picturesRead || count == 0) && WidthLoweredMode(m_iconMode, m_base) != 1) {
      DetachPictures();
      m_cache->RemovePictData();
      ReadPictures();
    }
    m_cache->ReadIconData();
    m_picturesRead = count;
    RefillAll();
  }
  m_sized = true;
}

void CPIMDocMonth::PlaceBalloon(const QPoint& at, bool start) {
  const int cx = std::clamp(at.x(), 0, std::max(width() - 1, 0));
  CPIMTime day;
  if (!DayAt(cx, &day)) return;
  // Another day under the pointer makes the gesture a drag, and coming back does not turn it into
  // a click again.
  if (day != m_dragStart) m_clickOnly = false;
  if (PickedText().isEmpty()) {
    m_balloon->ShowBalloon(std::string(), QPoint());
    return;
  }
  char number[8];
  std::snprintf(number, sizeof number, "%2d(", day.GetDay());
  const std::string text =
      number + day.Format("%PIMDAYOFWEEK") + ")  " + Utf8ToCp932(PickedText().toStdString());
  const QFontMetrics metrics(m_balloon->font());
  const int w = metrics.horizontalAdvance(QString::fromStdString(Cp932ToUtf8(text))) + 4;
  const int h = metrics.height() + 4;
  // y is the balloon's lower edge. With a height of 16 on a page of 200, a pointer at 5 gives 16
  // and one at 199 gives 200; the inner max keeps the bounds in order on a page lower than the
  // balloon.
  const int y = std::clamp(at.y() + 3, h, std::max(height(), h));
  const int W = width();
  const int p = cx + m_balloonOffset.x();
  int x = p;
  if (start) {
    // Shown where it belongs; one that does not fit is remembered as such.
    m_edgeState = w > W + 1 ? 3 : p < -1 ? 1 : p > W - w ? 2 : 0;
  } else if (m_edgeState == 3) {
    x = m_edgeX;
  } else if (m_edgeState == 1 || m_edgeState == 2) {
    // Held while the cursor goes further out, following it back in.
    const bool back = m_edgeState == 1 ? p > m_edgeX : p < m_edgeX;
    x = back ? p : m_edgeX;
    if (-1 < p && p < W - w) m_edgeState = 0;
  } else {
    x = std::clamp(p, -1, std::max(W - w, -1));
  }
  m_edgeX = x;
  m_balloon->ShowBalloon(text, QPoint(x, y));
}

void CPIMDocMonth::mousePressEvent(QMouseEvent* event) {
  Activated();
  if (event->button() != Qt::LeftButton) {
    ForwardMouseToParent(this, *event);
    return;
  }
  if (onItemPress) onItemPress();
  SetPicked(false, QString());
  m_dragId = 0;
  m_clickOnly = false;
  if (!DayScales()) return;
  setFocus();
  const QPoint at = event->position().toPoint();
  int left = 0;
  const int index = MonthWindowAt(at.x(), &left);
  CPIMPictureList* w = index >= 0 ? m_windows[static_cast<size_t>(index)] : nullptr;
  // Without a selected document no drag starts, and m_dragId stays 0.
  if (!w || w->SelectedId() == 0) return;
  m_dragId = w->SelectedId();
  m_dragStart = w->SelectedDate();
  SetPicked(true, QString::fromStdString(Cp932ToUtf8(w->SelectedText())));
  // From the pointer to the left edge of the document's column: 230 + 60 - 300 = -10, so with the
  // pointer at x = 300 the balloon starts at 290.
  m_balloonOffset = QPoint(left + w->SelectedColumnLeft() - at.x(), 3);
  m_clickOnly = true;
  PlaceBalloon(at, true);
  ForwardMouseToParent(this, *event);
}

void CPIMDocMonth::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragId != 0 && (event->buttons() & Qt::LeftButton)) PlaceBalloon(event->position().toPoint(), false);
  ForwardMouseToParent(this, *event);
}

QString CPIMDocMonth::BalloonText() const {
  return m_balloon && m_balloon->isVisible() ? m_balloon->text() : QString();
}

void CPIMDocMonth::EndDrag() {
  m_dragId = 0;
  m_edgeState = 0;
  SetPicked(false, QString());
  if (m_balloon) m_balloon->ShowBalloon(std::string(), QPoint());
}

void CPIMDocMonth::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_dragId == 0) {
    ForwardMouseToParent(this, *event);
    return;
  }
  const int32_t id = m_dragId;
  const bool clickOnly = m_clickOnly;
  const CPIMTime start = m_dragStart;
  // Clears m_dragId, hence the copy above; the balloon is emptied before the re-date begins.
  EndDrag();
  const int x = std::clamp(event->position().toPoint().x(), 0, std::max(width() - 1, 0));
  CPIMTime day;
  if (DayAt(x, &day)) {
    if (day != start) {
      // Stored before Redate so that OnRedated, if it comes during that call, finds the two days
      // to read again.
      m_from = start;
      m_to = day;
      CWaitCursorScope wait;
      CDocRedater(m_host, m_db, m_obj, redateNotice, this).Redate(id, day);
    } else if (clickOnly) {
      // Reached when the pointer stayed on its day the whole time; a drag out and back picks
      // nothing.
      DayChosen(day);
    }
  }
  ForwardMouseToParent(this, *event);
}

void CPIMDocMonth::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && Picked()) EndDrag();
  if (QWidget* parent = parentWidget()) {
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(parent, &copy);
  }
}
