#pragma once
// The planning window's plain decisions, each a table a test reads: which
// pane a change notice or a "records moved" notice reaches, which window a
// new-record request asks for with which properties, the help topic, the
// day lists' time keys and entry hits, and the plan pane's layout.
#include "ChangeList.h"
#include "PIMDayItems.h"
#include "PIMTime.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The settings section the planning window keeps its axis, panes and
// plan choice under.
inline constexpr const char* kPlanningSection = "PlanningFrame";

// A rectangle from its edges, as the panes' layouts give them.
inline QRect WinRect(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// A month as one comparable number: year * 100 + month.
inline int MonthKey(const CPIMTime& t) { return t.GetYear() * 100 + t.GetMonth(); }

// A change list of the planner's own: copies of the kit's items that stay
// valid after the kit's list is handed back.
class CChangeCopy {
 public:
  void Add(const CChkItem& item) {
    m_items.push_back(std::make_unique<CChkItem>(item));
    m_list.Add(m_items.back().get());
  }
  bool Empty() const { return m_items.empty(); }
  const CTipIDList* List() const { return &m_list; }
  int Size() const { return m_list.GetSize(); }

 private:
  std::vector<std::unique_ptr<CChkItem>> m_items;
  CTipIDList m_list;
};

namespace planer {

// ---- the main frame
// A change notice split by folder: 0x3000..0x3005 to the plan pane, 0x300D
// to the picture pane; 0x3007 and 0x3008 only ask both panes to redraw
// their holidays; other folders are dropped. A folder named as a whole (a
// batch too large to list record by record) asks its pane to read
// everything again, as a refresh does.
struct CNoticeSplit {
  CChangeCopy plan;
  CChangeCopy documents;
  bool holidays = false;
  bool planWhole = false;
  bool documentsWhole = false;
};
void SplitNotices(const CTipIDList* list, CNoticeSplit* out);
// Which panes the split goes to in a window mode (the plan pane misses its
// notices in mode 2, the picture pane in mode 1; both reload on coming back).
inline bool PlanPaneListens(int mode) { return mode != 2; }
inline bool PicturePaneListens(int mode) { return mode != 1; }
// Where a "records moved" notice goes from the main frame: the picture pane
// for documents unless it is hidden, the plan pane for all else unless hidden.
enum EPane { kNoPane = 0, kPlanPane = 1, kPicturePane = 2 };
EPane MovedRelay(int32_t folder, int mode);
// The help topic: the plan pane's while it is the one in use.
int HelpTopic(int mode, bool planActive, bool pictureActive);

// ---- the plan pane
// Pages a "records moved" notice reaches (bits), and whether the pane redraws.
enum EPages { kPlanPage = 1, kDayPage = 2, kPeriodPage = 4, kRedraw = 8 };
int MovedRoute(int32_t folder, bool hasIds, int planView, int32_t planFolder);
// The lists a change item goes to: plans for 0x3000..0x3002, else by the
// record's kind (tipFlag; read only for kinds 1 and 2, -1 when unreadable:
// the item is skipped); a deleted record goes to both schedule lists.
enum ELists { kPlanList = 1, kPeriodList = 2, kDayList = 4 };
int ChangeRoute(int changeKind, int32_t folder, int tipFlag);

// What a page's new-record request asks of the host.
struct CNewRecordProps {
  int kind = 0;          // 7 schedule, 17 plan, 20 detail plan
  long startDate = 0;    // yyyymmdd
  long endDate = 0;      // yyyymmdd, 0 for a one-day schedule
  bool times = false;    // start and end time set to 0
  bool createFlag = false;
  int createValue = 0;
  bool parent = false;
  int32_t parentId = 0;
};
// folder 0x3004 period (end 0 takes the start), 0x3005 one-day, 0x3000 plan,
// any other the detail folder of a plan.
CNewRecordProps NewRecordProps(int32_t folder, const CPIMTime& start, const CPIMTime& end, int32_t parent,
                               int createFlag);

// A plan row's request from the plan page: a detail plan asked for outside
// its plan's dates (start 1901-12-31) takes the plan's own dates; display
// rows are 1-based in the request.
struct CPlanRequest {
  CPIMTime start, end;
  int32_t parent = 0;
  int displayRow = 0;
};
CPlanRequest DetailPlanRequest(const CPIMTime& start, const CPIMTime& end, const CPIMTime& planStart,
                               const CPIMTime& planEnd, int32_t planId, int rowPlusOne);

// ---- the day lists
// A one-day schedule's time key: pending x 100000000 + start hour x 1000000
// + start minute x 10000 + end hour x 100 + end minute; hour 99: no time.
struct CTimeKey {
  bool pending = false;
  int startHour = 99, startMinute = 0, endHour = 99, endMinute = 0;
};
CTimeKey DecodeTimeKey(uint32_t key);
// The first line of an entry in draw mode 103: "start-end", "(P)" in front
// when pending, empty when neither time is set. timeMode 1 24-hour, 2 12-hour.
QString TimeLine(uint32_t key, int timeMode);
// The entry (index into day.ids) a click at y hits, -1 for none: slots of
// one line (two in draw mode 103), whole slots only, secret entries
// skipped in secret mode 1. A line height of 0 (nothing drawn yet) hits nothing.
int EntryHit(const CPIMDayItems& day, int y, int lineHeight, int windowHeight, int drawMode, int secretMode);
// Whole slots that fit above the panel's bottom (what the list draws).
int SlotsDrawn(int entries, int lineHeight, int windowHeight, int drawMode);
// The x of a balloon width pixels wide that would stand at wanted on a page
// pageWidth wide: it follows while it fits and stops at the page's edges
// (one pixel over the left one); one wider than the page starts there.
int BalloonXOnPage(int wanted, int width, int pageWidth);

// ---- the plan choice
// The first title at or after from (going round to the top) that begins
// with typed, -1 for none. Case and the width of letters and kana do not
// count, so "ｶｲ" finds "カイギ" and "pl" finds "Plan".
int FindTitle(const std::vector<QString>& titles, const QString& typed, int from);

// ---- the plan pane's layout
struct CPlanPaneLayout {
  int rowHeight = 32;
  int dayHeight = 79;
  QRect leftSpin, rightSpin, grip, ruler, corner, rulerRight, planLabels, lowerLabels;
  QRect planPage, periodPage, dayPage, lowerRight, scrollBar, pointer;
  int pageLeft = 0, pageRight = 0;
  int visibleRows = 0;
  int firstRow = 0;
  int lastFirstRow = 0;
  int minimumHeight = 0;
};
// client: the pane's client area; rowCount 10 (all plans) or 11 (detail plans).
CPlanPaneLayout LayoutPlanPane(const QRect& client, int drawMode, int planView, int rowCount, int firstRow);

}  // namespace planer
