#pragma once
// CViewMDIFrame: the picture pane of the planning window ("画像の時系列表示"):
// documents and pictures on their display days along a date axis. The pane
// draws its caption strip (the title), the month strip with its grip and
// two pairs of scroll buttons, the day ruler and the label column, and
// places its page (CPIMDocMonth) under the ruler. Mouse, wheel, key and
// timer input moves and zooms the axis through CPIMAxisGesture; the axis is
// the planning core's CPIMDateAxis, kept in step with the plan pane by the
// owner (PictureAxisMoved out, SyncDateScale in).
//
// Settings (per database, section "PlanningFrame"): iconMode always; the
// axis keys only while this pane is shown alone (window mode 2), since the
// plan pane writes the same keys otherwise.
#include "PIMAxisGesture.h"
#include "PIMDateAxis.h"
#include "PictureRules.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>

class CPIMDocMonth;
class CPIMSmoothMoveGrip;
class CTipIDList;
class CSelectTips;
class CULDAObj;
class COstra;
class IPicturePaneOwner;
class QTimer;
class QToolButton;

class CViewMDIFrame : public QWidget {
 public:
  static constexpr int kCaptionHeight = 18;
  static constexpr const char* kTitlePrefix = "画像の時系列表示";

  explicit CViewMDIFrame(IPicturePaneOwner& owner, QWidget* parent = nullptr);
  ~CViewMDIFrame() override;

  // Reads the settings, lays out, makes the page and loads it unless the
  // pane is hidden (window mode 1). False when the page cannot be made.
  bool CreatePane(CULDAObj* obj, int windowMode);

  // ---- what the main frame calls
  void GoToDate(int year, int month, int day, int mode);
  void ShowDateRange(int y1, int m1, int d1, int y2, int m2, int d2);
  void OnStartDayChange();
  void OnHolidayChange();
  // A change notice of the document folder (kind 1 changed, 2 added, 3 removed).
  void OnRecordsChanged(int kind, const CTipIDList* list);
  // The re-dating notice handed back by the owner.
  void OnRedated(int32_t folder, const CSelectTips* ids);
  void Reload();
  // True while the opening's documents are still being read (between events).
  bool Loading() const;
  // True until the documents of the days in view have been read: the opening's, or a day's read again.
  bool DocumentsDue() const;
  void JumpYear(bool back);
  void SetWindowMode(int mode);
  void SetPaneHeight(int height) { m_maxTrack = height; }
  int MaxTrackHeight() const { return m_maxTrack; }
  void SyncDateScale(const CPIMAxisRecord& record);
  void ResetDateScale();
  void SetIconMode(int mode);
  int IconMode() const { return m_iconMode; }
  // 1 while the pane is the only one shown, 2 with both.
  void SetSolePane(int flag) { m_sole = flag; }
  // While the main frame itself moves the pane, resizes are not reported.
  void SetMainFrameMoving(bool moving) { m_moving = moving; }
  // The closing save.
  void SaveSettings();

  // ---- state
  const CPIMDateAxis& Axis() const { return m_axis; }
  CPIMAxisRecord AxisRecord() const { return m_axis.Record(); }
  QString Title() const;
  CPIMDocMonth* Page() const { return m_page; }
  const CPicturePaneLayout& Layout() const { return m_layout; }
  int32_t Database() const { return m_db; }
  const CPIMAxisGesture& Gesture() const { return m_gesture; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QRect Client() const;
  void DoLayout();
  void PlaceChildren();
  void OnRange();
  // The opening's read of the documents, on a turn of the loop when the other pane reads nothing.
  void LoadWhenFree();
  void MakeCurrent(const CPIMTime& date, bool centre);
  void DayChosen(const CPIMTime& day);
  void AfterGesture();
  void Spin(int direction);
  CPIMAxisGesture::Area AreaAt(const QPoint& at) const;
  void UpdateTitle();
  void PaintBuffer(QPainter& painter);
  void PaintBackground(QPainter& painter);
  void PaintRuler(QPainter& painter);
  void PaintMonthStrip(QPainter& painter);

  IPicturePaneOwner& m_owner;
  CULDAObj* m_obj = nullptr;
  COstra* m_host = nullptr;
  int32_t m_db = 0;
  int m_windowMode = 3;
  int m_sole = 2;
  bool m_moving = true;
  int m_maxTrack = 200;
  int m_iconMode = 3;
  int m_firstWeekday = 1;
  bool m_initialised = false;
  bool m_loadDue = false;  // the opening's read waits for the loop's first turn
  CPIMDateAxis m_axis;
  CPIMAxisGesture m_gesture;
  int m_redraws = 0;
  CPicturePaneLayout m_layout;
  QPixmap m_buffer;
  QString m_title;
  CPIMDocMonth* m_page = nullptr;
  CPIMSmoothMoveGrip* m_grip = nullptr;
  QToolButton* m_spins[4] = {};
  QTimer* m_timer = nullptr;
};
