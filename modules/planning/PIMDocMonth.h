#pragma once
// CPIMDocMonth: the picture pane's page, under the date ruler. It owns the
// document cache and one month window (CPIMPictureList) per visible month,
// placed side by side along the pane's axis; windows whose month stays in
// view keep their contents, the others are reused or kept hidden as spares,
// so scrolling reads nothing from the database. Pictures are read for the
// visible range only, limited to what a day column can show.
//
// It lets the user drag a document to another day: a press on a document
// picks it (the month window has selected it), the balloon follows the
// cursor, and a release on another day gives the record that day as its
// display date through CDocRedater. The re-dating notice goes to the owner
// it was given, which hands it back through OnRedated.
//
// Window mode 1 (the pane hidden) stops every load.
#include "PIMCalendarPage.h"
#include "PIMDateAxis.h"
#include "PIMDocData.h"
#include "PIMMoveNotice.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class COstra;
class CPIMBalloon;
class CPIMPictureList;
class CTipIDList;
class CULDAObj;
class QTimer;

class CPIMDocMonth : public CPIMCalendarPage {
 public:
  CPIMDocMonth(int32_t db, CULDAObj* obj, const CPIMAxisRecord& axis, COstra* host, int iconMode, int windowMode,
               QWidget* parent);
  ~CPIMDocMonth() override;

  // The cache, the balloon and the strips; false when one cannot be made.
  bool Create();

  // ---- what the frame calls
  int SetDateRange(int dateScale, int baseWidth, int startOffset, const CPIMTime& start, const CPIMTime& end);
  // Places the month windows along the axis and has them repaint.
  void DrawMonths(bool gesture);
  // The documents of the days in view now, the rest between events (WalkOn).
  void LoadDocuments(const CPIMTime& current);
  // True while documents are still being read between events.
  bool Walking() const { return m_cache && m_cache->Walking(); }
  // True while days are being read whole (the days in view at the opening, a day a change touched).
  bool DaysDue() const { return m_cache && m_cache->DaysDue(); }
  // A test's gate on that reading: while it answers false, each turn of the reading waits for the next.
  // None in the suite.
  static void SetWalkGate(std::function<bool()> gate);
  void Refresh();
  void OnRecordsChanged(int kind, const CTipIDList* list);
  void OnRedated(int32_t folder, const CSelectTips* ids);
  void SetIconMode(int mode);
  void SetScrolling(bool on);
  void SetDatabase(int32_t db);
  void SetWindowMode(int mode) { m_windowMode = mode; }

  // ---- where the page reports (set by the frame)
  CPIMMoveNotice redateNotice;                      // the owner's receiver
  std::function<void(const CPIMTime&)> onDayChosen;  // a day made current
  std::function<void()> onItemPress;                 // a left press on the page
  std::function<void()> onActivated;                 // any press on the page or a month window

  // ---- used by the month windows
  COstra* Host() const { return m_host; }
  int32_t Db() const { return m_db; }
  CULDAObj* Obj() const { return m_obj; }
  int IconMode() const { return m_iconMode; }
  // The day's ids with their icons, or with new cells of mode showing the
  // files' icons and the picture to decode into each (empty for none); 0
  // when the cache cannot give them.
  int DayIcons(const CPIMTime& day, std::vector<uint32_t>& ids, std::vector<QImage>& icons);
  int DayPictures(const CPIMTime& day, std::vector<uint32_t>& ids, CPIMDocData::CellList& cells,
                  std::vector<std::string>& pictures);
  void DayChosen(const CPIMTime& day);
  void Activated() {
    if (onActivated) onActivated();
  }

  // ---- state
  int EffectiveMode() const { return m_effective; }
  int PicturesRead() const { return m_picturesRead; }
  const std::vector<CPIMPictureList*>& MonthWindows() const { return m_windows; }
  int SpareCount() const { return static_cast<int>(m_spares.size()); }
  // The month window under x (day scales) and its left edge; -1 after the last.
  int MonthWindowAt(int x, int* left) const;
  // Sets the cache's read limits for the present height; the picture count.
  int SetReadLimits();
  CPIMDocData& Cache() { return *m_cache; }
  bool Dragging() const { return m_dragId != 0; }
  // The drag balloon's text while it shows (empty otherwise).
  QString BalloonText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool DayScales() const { return (m_scale & 0x10000) != 0; }
  void ReadPictures();
  // True when the days shown want thumbnails that were not read: of another
  // size, of days past the read window, or more of them a day.
  bool PicturesLacking() const;
  // Reads what PicturesLacking finds missing and refills the month windows.
  void ReadLackingPictures();
  // True when a day column now has room for more pictures than were read a day.
  bool MorePicturesADay() const;
  // Every month window forgets its thumbnails before the cache may drop
  // them, so that no paint (a box's event loop included) sees a freed one.
  void DetachPictures();
  void LayoutMonths();
  void FillWindow(CPIMPictureList& window);
  void RefillAll();
  void ShowReadFailure();
  void ReadDocuments();
  // One slice of the walk over the documents; the days in view that it added to are shown again.
  void WalkOn();
  void PlaceBalloon(const QPoint& at, bool start);
  bool DayAt(int x, CPIMTime* day) const;
  int WindowWidth(size_t index) const;
  void EndDrag();

  int32_t m_db;
  CULDAObj* m_obj;
  COstra* m_host;
  int m_iconMode;
  int m_windowMode;
  int m_effective;
  bool m_ask = true;
  bool m_gesture = false;
  bool m_loaded = false;
  bool m_sized = false;
  bool m_readDue = false;  // a read of lacking pictures waits for the loop's next turn
  int m_picturesRead = 0;
  int m_scale;
  int m_base;
  int m_offset;
  CPIMTime m_start, m_end;
  std::unique_ptr<CPIMDocData> m_cache;
  std::unique_ptr<CPIMBalloon> m_balloon;
  std::vector<CPIMPictureList*> m_windows;
  std::vector<int> m_keys;
  std::vector<CPIMPictureList*> m_spares;
  QTimer* m_walkTimer = nullptr;
  // The drag.
  int32_t m_dragId = 0;
  CPIMTime m_dragStart;
  bool m_clickOnly = false;
  QPoint m_balloonOffset;
  // The balloon at the page's edges: 0 fitting, 1 held out at the left, 2 at
  // the right, 3 wider than the page (it stays where it was first shown).
  int m_edgeState = 0;
  int m_edgeX = 0;
  CPIMTime m_from, m_to;
};
