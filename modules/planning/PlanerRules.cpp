/*
 * Makes the planning window's decisions as functions that work on their arguments alone: where a
 * change notice goes, what a new record carries, how a time key reads, which entry a click hits
 * and where each part of the plan pane lies. Routes are returned as flags for the caller to act
 * on. SlotsDrawn and EntryHit must keep the same slot arithmetic, or clicks would miss what was
 * drawn.
 */
#include "PlanerRules.h"

#include "Fukuro.h"
#include "PIMTimeFormat.h"
#include "TipFlag.h"
#include "CodePage.h"

#include <algorithm>

namespace planer {

// Adds to what out already holds and never clears it; a null list changes nothing. Tip id 0 also
// raises the folder group's whole flag. Holiday folders set only a flag, their items are not
// copied. The first test needs the folder ids from plan to day schedule to stay in one numeric
// run.
void SplitNotices(const CTipIDList* list, CNoticeSplit* out) {
  if (!list) return;
  for (const CChkItem* item : *list) {
    if (!item) continue;
    const int32_t f = item->m_folderId;
    if (f >= FUKURO_PLAN && f <= FUKURO_DAYSCHEDULE) {
      out->plan.Add(*item);
      out->planWhole = out->planWhole || item->m_tipId == 0;
    } else if (f == FUKURO_DOCUMENT) {
      out->documents.Add(*item);
      out->documentsWhole = out->documentsWhole || item->m_tipId == 0;
    } else if (f == FUKURO_CALENDAREXTRA || f == FUKURO_ANNIVERSARY) {
      out->holidays = true;
    }
  }
}

EPane MovedRelay(int32_t folder, int mode) {
  if (folder == FUKURO_DOCUMENT) return mode == 1 ? kNoPane : kPicturePane;
  return mode == 2 ? kNoPane : kPlanPane;
}

int HelpTopic(int mode, bool planActive, bool pictureActive) {
  // An active plan pane wins in any mode. With neither pane active, mode 3 falls to the plan topic
  // and mode 2 to the picture topic.
  const bool plan = mode == 1 || planActive || (!pictureActive && mode == 3);
  return plan ? 289 : 306;
}

int MovedRoute(int32_t folder, bool hasIds, int planView, int32_t planFolder) {
  // Folder 0 without ids means anything may have moved, so all pages are redrawn; with ids it asks
  // for nothing.
  if (folder == 0) return hasIds ? 0 : kPlanPage | kDayPage | kPeriodPage | kRedraw;
  if (folder == FUKURO_SCHEDULE) return kDayPage | kPeriodPage | kRedraw;
  if (folder == FUKURO_PERIODSCHEDULE) return kPeriodPage | kRedraw;
  if (folder == FUKURO_DAYSCHEDULE) return kDayPage | kRedraw;
  if (folder == FUKURO_CALENDAREXTRA || folder == FUKURO_ANNIVERSARY) return kRedraw;
  if (folder >= FUKURO_PLAN && folder <= FUKURO_MILESTONE) return kPlanPage | kRedraw;
  if (planView == 2 && planFolder != 0 && folder == planFolder) return kPlanPage | kRedraw;
  return 0;
}

// The order matters: a plan folder touches only the plan list, even for change kind 3, and kind 3
// reaches both schedule lists before a negative flag can stop it. A non-negative flag of another
// value also refreshes both.
int ChangeRoute(int changeKind, int32_t folder, int tipFlag) {
  if (folder >= FUKURO_PLAN && folder <= FUKURO_MILESTONE) return kPlanList;
  if (changeKind == 3) return kPeriodList | kDayList;
  if (tipFlag < 0) return 0;
  if (tipFlag == TIPFLAG_PERIODSCHEDULE) return kPeriodList;
  if (tipFlag == TIPFLAG_DAYSCHEDULE) return kDayList;
  return kPeriodList | kDayList;
}

CNewRecordProps NewRecordProps(int32_t folder, const CPIMTime& start, const CPIMTime& end, int32_t parent,
                               int createFlag) {
  CNewRecordProps p;
  p.startDate = start.PIMTimeToLong();
  if (folder == FUKURO_PERIODSCHEDULE) {
    p.kind = 7;
    // An empty end makes the period a single day.
    p.endDate = end.GetTime() == 0 ? p.startDate : end.PIMTimeToLong();
    p.times = true;
  } else if (folder == FUKURO_DAYSCHEDULE) {
    p.kind = 7;
    p.endDate = 0;
    p.times = true;
  } else {
    p.kind = folder == FUKURO_PLAN ? 17 : 20;
    p.endDate = end.PIMTimeToLong();
    p.createFlag = true;
    p.createValue = createFlag;
    p.parent = folder != FUKURO_PLAN;
    p.parentId = parent;
  }
  return p;
}

CPlanRequest DetailPlanRequest(const CPIMTime& start, const CPIMTime& end, const CPIMTime& planStart,
                               const CPIMTime& planEnd, int32_t planId, int rowPlusOne) {
  CPlanRequest r;
  // 1901-12-31 as the start means the request has no range of its own; start and end are then both
  // taken from the plan.
  const bool outside = start.GetYear() == 1901 && start.GetMonth() == 12 && start.GetDay() == 31;
  r.start = outside ? planStart : start;
  r.end = outside ? planEnd : end;
  r.parent = planId;
  r.displayRow = rowPlusOne - 1;
  return r;
}

// The key is read as decimal digits, pending mark first, then two digits each for start hour,
// start minute, end hour and end minute: 109301045 is pending, 9:30 to 10:45.
CTimeKey DecodeTimeKey(uint32_t key) {
  CTimeKey k;
  k.pending = key / 100000000u == 1;
  k.startHour = static_cast<int>(key % 100000000u / 1000000u);
  k.startMinute = static_cast<int>(key % 1000000u / 10000u);
  k.endHour = static_cast<int>(key % 10000u / 100u);
  k.endMinute = static_cast<int>(key % 100u);
  return k;
}

QString TimeLine(uint32_t key, int timeMode) {
  const CTimeKey k = DecodeTimeKey(key);
  auto part = [timeMode](int hour, int minute) {
    // Hour 99 means no time on that side. Key 109309999 gives "(P)", the 9:30 text and a bare
    // dash.
    if (hour == 99) return QString();
    return FromCp932(PIMTimeFormat("%#PIMTIME", CPIMTime(1970, 1, 1, hour, minute, 0), timeMode));
  };
  const QString start = part(k.startHour, k.startMinute);
  const QString end = part(k.endHour, k.endMinute);
  QString line;
  if (!start.isEmpty() || !end.isEmpty()) line = start + QStringLiteral("-") + end;
  if (k.pending) line.prepend(QStringLiteral("(P)"));
  return line;
}

// Mode 103 gives each entry two lines. With line height 12 and window height 79, three entries fit
// in that mode (3 + 72 = 75) and six in the others.
int SlotsDrawn(int entries, int lineHeight, int windowHeight, int drawMode) {
  const int c = drawMode == 103 ? 2 : 1;
  if (lineHeight <= 0) return 0;
  int n = 0;
  while (n < entries && 3 + (n + 1) * c * lineHeight <= windowHeight) ++n;
  return n;
}

// The result indexes the full day list, hidden entries included. With line height 12 in mode 103,
// y 30 is slot 1; if the second of three entries is secret and secretMode is 1, that slot is index
// 2.
int EntryHit(const CPIMDayItems& day, int y, int lineHeight, int windowHeight, int drawMode, int secretMode) {
  // Nothing has been drawn yet: no slot can be told from another.
  if (lineHeight <= 0 || y < 2) return -1;
  const int c = drawMode == 103 ? 2 : 1;
  const int t = ((y - 2) / lineHeight) / c;
  const int fits = (windowHeight - 3) / lineHeight / c;
  const int n = static_cast<int>(day.ids.size());
  int hidden = 0;
  if (secretMode == 1)
    for (uint32_t s : day.secrets) hidden += s != 0;
  if (!(t <= n - hidden - 1 && t < fits)) return -1;
  int seen = -1;
  for (int i = 0; i < n; ++i) {
    const bool secret = i < static_cast<int>(day.secrets.size()) && day.secrets[static_cast<size_t>(i)] != 0;
    if (secretMode == 1 && secret) continue;
    if (++seen == t) return i;
  }
  return -1;
}

namespace {
QString FoldedTitle(const QString& text) { return text.normalized(QString::NormalizationForm_KC).toCaseFolded(); }
}  // namespace

int FindTitle(const std::vector<QString>& titles, const QString& typed, int from) {
  const int n = static_cast<int>(titles.size());
  if (n == 0 || typed.isEmpty()) return -1;
  const QString wanted = FoldedTitle(typed);
  // Brings a negative start into range: -1 with five titles becomes 4. The search includes this
  // title and wraps round.
  const int start = ((from % n) + n) % n;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    if (FoldedTitle(titles[static_cast<size_t>(i)].trimmed()).startsWith(wanted)) return i;
  }
  return -1;
}

int BalloonXOnPage(int wanted, int width, int pageWidth) {
  // The inner max keeps the upper bound from falling below -1, which std::clamp requires; a
  // balloon wider than the page lands at -1.
  return std::clamp(wanted, -1, std::max(-1, pageWidth - width));
}

CPlanPaneLayout LayoutPlanPane(const QRect& client, int drawMode, int planView, int rowCount, int firstRow) {
  constexpr int g = 16, r = 16, c = 32, s = 32;
  CPlanPaneLayout l;
  const int L = client.left(), T = client.top(), R = client.left() + client.width();
  int B = client.top() + client.height();
  const int m = drawMode == 102 ? g + r + 32 : g + r + 136;
  l.minimumHeight = m;
  const int rows = planView == 2 ? 320 : 288;
  if (B - T < m) {
    B = T + m;
  } else if (B - T > m + rows) {
    // Height beyond the full rows goes to the day page: at 500 with 288 for rows, 500 - 456 + 79 =
    // 123, and the plan page stays at 320.
    l.dayHeight = (B - T) - (m + rows) + 79;
  }
  const int xs = R - s / 2;
  int yd = B - l.dayHeight;
  int yp = yd - 25;
  const int yr = T + g;
  const int yc = yr + r;
  const int xl = L + c;
  // QRect includes both corner points, so the far edges are reduced by one; equal edges give an
  // empty box.
  auto box = [](int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)); };
  l.lowerRight = box(xs, yp, R, B);
  l.dayPage = box(xl, yd, xs, B);
  if (drawMode == 102) {
    if (B > g + r + (planView == 2 ? 352 : 320)) l.rowHeight = (B - T - g - r) / rowCount;
    // Moving both edges to the bottom empties the period strip and lower labels. The day page and
    // lower right box were set from the old edges and must be set again.
    yd = yp = B;
    l.dayPage = box(xl, B, xs, B);
    l.lowerRight = box(xs, B, R, B);
  } else if (drawMode == 103) {
    yd = yc + 25;
    l.dayPage = box(xl, yd, xs, B);
    l.lowerRight = box(xs, yc, R, B);
    yp = yc;
  }
  l.leftSpin = box(L, T, L + s, yr);
  l.rightSpin = box(R - s, T, R, yr);
  l.scrollBar = box(xs, yc, R, yp);
  l.rulerRight = box(xs, yr, R, yc);
  l.grip = box(L + s, T, R - s, yr);
  l.ruler = box(xl, yr, xs, yc);
  l.planLabels = box(L, yc, xl, yp);
  l.lowerLabels = box(L, yp, xl, B);
  l.corner = box(L, yr, xl, yc);
  l.planPage = box(xl, yc, xs, yp);
  l.periodPage = box(xl, yp, xs, yd);
  l.pageLeft = xl;
  l.pageRight = xs;
  l.pointer = box(xl, yr, xs, B);
  l.visibleRows = l.rowHeight > 0 ? std::max(0, yp - yc) / l.rowHeight : 0;
  l.firstRow = firstRow;
  // Pulls the scroll position back so the last row ends the page: 10 rows, 6 visible, first 7
  // becomes 4. Fewer rows than fit give a negative value, which the next line lifts to 0.
  if (rowCount < l.visibleRows + l.firstRow) l.firstRow = rowCount - l.visibleRows;
  if (l.firstRow < 0) l.firstRow = 0;
  l.lastFirstRow = std::max(0, rowCount - l.visibleRows);
  return l;
}

}  // namespace planer
