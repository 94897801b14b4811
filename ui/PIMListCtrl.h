#pragma once
// CPIMListCtrl: the suite's record list: one row per record, shown as a
// report (columns with headings) or as icons. Column 0 is the check-box
// column, column 1 a narrow image column; the other columns show the row's
// texts. Each row carries its record id, a check value and one further value.
//
// What the owner (the parent window) hears, as registered messages of MsgId:
//   41  a row's check box was clicked   wParam the new value, lParam the row;
//       a nonzero answer keeps the new value, 0 leaves the old one shown
//   42  the Delete key                   wParam the control
//   43  a drag starts on selected rows   wParam the control
//   44  the selection changed            wParam the control
//   45  a row was opened (double click, Enter)   wParam the control
//   47  a context menu is asked for (right click, or the menu key)
//                                        wParam the control, lParam a QPoint*
//                                        (the screen point)
//   40  a column heading was clicked     wParam an int* (the screen x of the
//                                        click), lParam the column
// A drag with the right button starts beginRightDrag (the list view's
// LVN_BEGINRDRAG) instead; a right click without a drag asks for the menu.
// Rows come either one by one (AddData) or from a row source
// (SetRowSource, PIMListRowSource.h) that the list reads a slice at a time
// between events, so that a folder of any size shows its first screen at
// once and the window answers input while the rest arrives. While rows are
// arriving, whatever acts on the whole list acts on every row to come too:
// select-all and a selection by ids take in the rows as they arrive, and
// the selection read back for an action (GetSelectItems, GetSelectedRows)
// or a sort first waits for the rest when the selection reaches into it:
// the rows keep arriving between events under a box that shows how far the
// reading has come and offers "中止" (stopped, the action gets nothing).
// No call reads the rest at once. End (with or without Ctrl or Shift) while
// rows arrive goes to the list's real last rows at once where the source
// can read them ahead (PIMListRowSource.h): they stand at the end, the rows
// between arriving in front of them, and a view that shows them keeps
// showing them; a source that cannot waits for its rest under the box.
// Texts are CP932 bytes. Derived lists override the data hooks (AddData,
// DeleteData, DeleteAllData, DeleteSelectData, GetData) and the painting of
// the check box and the image (DrawCheckBox, DrawIcon).
#include "PIMPackedTexts.h"
#include "RecordIdSet.h"
#include "WinTypes.h"

#include "SelectTips.h"

#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CPIMDC;
class CPIMListModel;
class CPIMListReader;
class CPIMReportView;
class CPIMListRowSource;
class QAbstractItemView;
class QItemSelection;
class QListView;
class QModelIndex;
class QTimer;

class CPIMListCtrl : public QWidget {
  Q_OBJECT
 public:
  // One row: a text per column, the check value, the record id and one
  // further value. Derived lists derive their rows from it and override
  // Clone so that the list keeps their members.
  // A row keeps its texts as strings (m_texts) or, where a list holds very
  // many rows, packed in one block (m_packed); Text and TextCount read
  // either, and a comparator given to SortItems over packed rows reads them
  // through Text.
  static constexpr COLORREF kDefaultTextColor = 0xFFFFFFFFu;
  struct CPIMListCtrlDataType {
    CPIMListCtrlDataType() = default;
    CPIMListCtrlDataType(std::vector<std::string> texts, int check, int32_t tipID, int32_t data = 0)
        : m_texts(std::move(texts)), m_check(check), m_tipID(tipID), m_data(data) {}
    virtual ~CPIMListCtrlDataType() = default;
    virtual std::unique_ptr<CPIMListCtrlDataType> Clone() const {
      return std::make_unique<CPIMListCtrlDataType>(*this);
    }

    size_t TextCount() const { return m_packed.empty() ? m_texts.size() : m_packed.size(); }
    // The text of column; empty past the last.
    std::string_view Text(size_t column) const {
      if (!m_packed.empty()) return m_packed.at(column);
      return column < m_texts.size() ? std::string_view(m_texts[column]) : std::string_view();
    }
    // The texts as strings, to change: a packed row's move into m_texts.
    std::vector<std::string>& EditTexts() {
      if (!m_packed.empty()) {
        m_texts = m_packed.Unpack();
        m_packed = CPIMPackedTexts();
      }
      return m_texts;
    }
    std::vector<std::string> CopyTexts() const { return m_packed.empty() ? m_texts : m_packed.Unpack(); }

    std::vector<std::string> m_texts;
    CPIMPackedTexts m_packed;
    int m_check = 0;
    int32_t m_tipID = 0;
    int32_t m_data = 0;
    // The colour of the row's texts; kDefaultTextColor: the view's own.
    COLORREF m_textColor = kDefaultTextColor;
  };

  // bitmapId names the check-box images of the caller's kind; every value
  // draws the same box here.
  explicit CPIMListCtrl(int bitmapId = 0, QWidget* parent = nullptr);
  ~CPIMListCtrl() override;

  // Places the list in parent at rect. style: LVS_REPORT or LVS_ICON,
  // LVS_SINGLESEL, LVS_EDITLABELS, WS_VISIBLE. The three numbers are kept
  // for the caller (GetCreateArgs) and change nothing.
  bool Create(const QRect& rect, QWidget* parent, int id, DWORD style, DWORD exStyle, int a = 0, int b = 0,
              int c = 0);
  int GetDlgCtrlID() const { return m_id; }

  // ---- columns
  // Inserts a column before index (at the end when index is past it); the
  // column's index.
  int InsertColumn(int index, const std::string& heading, int width = 1, int format = 2);
  int GetColumnCount() const;
  void SetTitle(int column, const std::string& heading);
  std::string GetTitle(int column) const;
  void SetSelWidth(const std::vector<uint16_t>& widths);
  std::vector<uint16_t> GetSelWidth() const;
  bool SetColumnWidth(int column, int width);
  int GetHeaderHeight() const;
  // Width of text in the list's font.
  int GetStringWidth(const std::string& text) const;
  // The width a text column needs to show each of texts whole (CP932), its
  // cell margins included.
  int GetTextColumnWidth(const std::vector<std::string>& texts) const;

  // ---- rows
  // Appends a copy of data; 0 when added.
  virtual int AddData(CPIMListCtrlDataType* data);
  int AddData(const std::vector<std::string>& texts, int check, int32_t tipID, int32_t value = 0);
  // The same with the colour of the row's texts (a list that colours rows
  // by state, such as urgency).
  int AddData(const std::vector<std::string>& texts, int check, int32_t tipID, int32_t value, COLORREF textColor);
  // The row's record (the list's own; null for a row that does not exist).
  virtual CPIMListCtrlDataType* GetData(int row);
  // The row's record id, or 0 for a row that does not exist.
  int32_t GetTipID(int row);
  // Copies the row into out (as its type allows); false for no such row.
  bool GetData(int row, CPIMListCtrlDataType* out);
  // Replaces a row's texts, check value, id and further value.
  virtual bool SetData(int row, CPIMListCtrlDataType* data);
  // Gives the rows the check value in one go: a command over a selection
  // of a million marks its rows in a moment (a SetData each copied every
  // row's texts twice and told the views of each).
  void SetChecks(const std::vector<int>& rows, int check);
  virtual bool DeleteData(int row);
  // Deletes every row and ends a reading under way.
  virtual void DeleteAllData();
  // Deletes the rows of those ids in one go (the selection of the other
  // rows stays).
  void DeleteItems(const CSelectTips& ids);
  // Deletes the selected rows, last first, each through DeleteData.
  virtual void DeleteSelectData();
  int GetItemCount() const;
  // Sorts the rows by less(a, b); the selection follows its rows. Rows
  // still to come arrive first (under the wait box); false, unsorted, when
  // the user stopped the wait.
  bool SortItems(const std::function<bool(const CPIMListCtrlDataType&, const CPIMListCtrlDataType&)>& less);

  // ---- rows read from a source
  // Empties the list and reads its rows from source: the first screen now,
  // the rest a slice at a time between events, going into the list a few
  // times a second (rowsArrived each time, readingFinished at the end). False when the first rows could not be
  // read (the source has told the user); the rows read stay.
  bool SetRowSource(std::shared_ptr<CPIMListRowSource> source);
  // The same list read again from source (its records changed): the rows
  // shown stay, and a click on one acts on the record it shows, until the
  // new rows have come as far as the top row's record and a screen past it;
  // then they take the old rows' place with the same record at the top, the
  // same current record and the same selection, and the rest arrives as
  // from SetRowSource. Read again from the front alone, a long list would
  // show its first rows meanwhile, and a click there would land on a record
  // the user did not see. A list that shows no rows reads as SetRowSource
  // does. False when the first rows could not be read.
  bool ReadRowsAgain(std::shared_ptr<CPIMListRowSource> source);
  bool IsReading() const { return m_reader != nullptr; }
  // Reads every row still to come, now, in one call: for tests and
  // benchmarks that need the list whole; windows never call it. False when
  // a read failed.
  bool FinishReading();
  // What the owner opens around a box of the list's own (the wait box): its
  // modal bracket, held while the box is up, so that the window does not
  // close under the box's event loop.
  void SetModalBracket(std::function<std::shared_ptr<void>()> bracket) { m_modalBracket = std::move(bracket); }
  // True when the user clicked, scrolled, typed or selected all in the list
  // since its rows began to arrive: a position waiting for the last rows
  // then gives way to the user's.
  bool UserActedWhileReading() const { return m_userActed; }

  // ---- selection and position
  // The record ids of the selected rows, in row order (replacing out's);
  // empty when the user stopped the wait for rows still to come.
  void GetSelectItems(CSelectTips* out);
  // Selects the rows of those ids that are listed, and those that arrive
  // later; other ids are passed over.
  void SetSelectItems(const CSelectTips* ids);
  // Selects every row, those still to come as they arrive.
  void AllSelectItem();
  // The selected rows, for an action on them (as GetSelectItems).
  std::vector<int> GetSelectedRows();
  // How many rows GetSelectedRows would give (waiting as it does).
  int GetSelectedCount();
  // The selected rows among those in the list now, without waiting (for a
  // command's state, say).
  std::vector<int> GetSelectedRowsRead() const { return LoadedSelectedRows(); }
  // The selection as it stands, without waiting, to be put back after the
  // rows are read again: the ids of the selected rows in, and of those
  // SetSelectItems waits for; all: every row, those to come too.
  struct CKeptSelection {
    CSelectTips ids;
    bool all = false;
  };
  CKeptSelection KeepSelection() const;
  // Selects again what KeepSelection kept (as SetSelectItems, or every row).
  void RestoreSelection(const CKeptSelection& kept);
  // True while rows are arriving and the selection takes in some of those
  // still to come: an action on it waits for them.
  bool SelectionAwaitsRows() const;
  // Whether any row is selected (without waiting for rows to come).
  bool HasSelection() const;
  // Makes row current; flag 1 also selects it alone.
  bool SetCurPos(int row, int flag);
  // Selects row alone and makes it current; -1 clears the selection.
  bool SetCurSel(int row);
  // The current row when selected, else the first selected row; -1 none.
  int GetCurSel() const;
  bool SetTopIndex(int row);
  int GetTopIndex() const;
  // The row's rectangle in this control's coordinates (empty for none).
  QRect GetItemRect(int row) const;
  // Where the last press on the rows lay, in this control's coordinates (a
  // drag that began there starts from it, wherever the pointer has moved).
  QPoint PressPoint() const;
  // The row at a point of this control; -1 none. onIcon tells whether the
  // point lies on the row's image (the icon in the icon view, column 1 in
  // the report).
  int HitTest(const QPoint& point, bool* onIcon = nullptr) const;
  // Starts editing the row's label (LVS_EDITLABELS); the new text reaches
  // OnEndLabelEdit.
  bool EditLabel(int row);

  // ---- view
  // 1 report, 0 icons.
  void ChangeViewStyle(int style);
  int GetViewStyle() const;
  void SetRedraw(bool on);
  // Images of the rows: the normal list (32 x 32 unless set, shown in the
  // icon view) and the small list (16 x 16, in the report's image column).
  // A row's image is the image of its position unless DrawIcon says
  // otherwise.
  void SetImageListSize(int width, int height);
  int AddIconImage(const QImage& image);
  int AddSmallIconImage(const QImage& image);
  QSize GetImageListSize() const;
  void Arrange();

  // The numbers given to Create.
  void GetCreateArgs(int* a, int* b, int* c) const;

  // The view that shows the rows now (report or icons).
  QAbstractItemView* GetView() const;

  // ---- hooks for derived lists
  virtual void DrawCheckBox(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc);
  virtual void DrawIcon(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc);
  virtual void OnKeyDown(UINT key);
  virtual void OnKeyUp(UINT key);
  // A label edit ended with text (CP932); true keeps it as the row's text.
  virtual bool OnEndLabelEdit(int row, const std::string& text);

  // The check-box square within a check cell.
  static QRect CheckBoxRect(const QRect& cell);

 Q_SIGNALS:
  // A drag with the right button began on row.
  void beginRightDrag(int row);
  // Rows read from the source went into the list.
  void rowsArrived();
  // The source's last rows came in (ok), or a read failed (the rows read stay).
  void readingFinished(bool ok);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // Bit 0 set in the report view; bit 3 kept for derived lists.
  DWORD m_nFlag = 0;

 private:
  LRESULT Notify(int index, WPARAM wParam, LPARAM lParam);
  void OnCheckClick(int row);
  void OnSelectionChanged(const QItemSelection& deselected);
  // Reads a slice of the source (see CPIMListReader::Read); false when a
  // read failed. announce: tell the owner through the signals.
  bool ReadSlice(size_t minRows, int budgetMs, bool announce);
  // Puts rows read into the list at its gap (PIMListModel.h): front rows
  // from the walk from the start, else tail rows; the selection takes in
  // those it waits for, and a view showing the tail keeps showing it.
  void InsertArrived(std::vector<std::unique_ptr<CPIMListCtrlDataType>> rows, bool front);
  // The rows read and not yet in the views go in (rowsArrived).
  void ShowPending();
  void EndReading();
  // A reading again (ReadRowsAgain): rows read go aside until they reach
  // the rows shown, then SwapInRereading puts them in the list.
  void GatherRereading(std::vector<std::unique_ptr<CPIMListCtrlDataType>> rows);
  bool RereadingCaughtUp() const;
  void SwapInRereading(bool whole);
  // Makes row current without selecting it or scrolling the view to it.
  void SetCurrentInPlace(int row);
  // The row that shows the first of ids still listed; -1 when none is.
  int FirstListedRow(const std::vector<int32_t>& ids) const;
  // End while rows arrive: the last rows read ahead, or the rest waited for.
  void ShowLastRows();
  // Runs the event loop, the rows arriving, until done() holds, under the
  // wait box when one slice does not get there; false when the user stopped
  // (or the list went meanwhile).
  bool WaitForRows(const std::function<bool()>& done);
  // Rows enough for a screen of the tallest window, whatever the font.
  size_t ScreenRows() const;
  // The row's index in a column the view shows, to scroll to.
  QModelIndex ShownIndex(int row) const;
  void SelectAllRows();
  // The selected rows among those read, in order.
  std::vector<int> LoadedSelectedRows() const;
  // The same as runs of rows (first, last), in order, none overlapping.
  std::vector<std::pair<int, int>> LoadedSelectedRuns() const;
  // Selects rows (sorted) as runs of neighbouring rows.
  void SelectRows(const std::vector<int>& rows, bool clearFirst);
  // True when the rows on both sides of the gap are selected.
  bool SelectedAcrossGap() const;
  void OnHeaderClicked(int column);

  friend class CPIMListDelegate;
  friend class CPIMListModel;

  std::unique_ptr<CPIMListModel> m_model;
  CPIMReportView* m_report = nullptr;
  QListView* m_icons = nullptr;
  QWidget* m_reportViewport = nullptr;
  QWidget* m_iconsViewport = nullptr;
  int m_bitmapId = 0;
  int m_id = 0;
  int m_createArgs[3] = {0, 0, 0};
  DWORD m_style = 0;
  QPoint m_pressPoint;
  bool m_dragArmed = false;
  bool m_rightArmed = false;
  int m_pressRow = -1;
  // Reading from a row source: the reader while rows are to come, the rows
  // read since the views last took some in, the timer of the next slice,
  // and what the selection takes in as rows arrive.
  std::shared_ptr<CPIMListReader> m_reader;
  std::vector<std::unique_ptr<CPIMListCtrlDataType>> m_pending;  // read, not yet in the views
  std::chrono::steady_clock::time_point m_shown;                  // when rows last went in
  QTimer* m_readTimer = nullptr;
  bool m_inSlice = false;
  bool m_selectArriving = false;
  CRecordIdSet m_selectWanted;             // not arrived yet
  std::unordered_set<int32_t> m_tailIds;       // the rows read ahead at the end
  // A reading again: the records of the rows that were shown from the top
  // row down, the current row's record, and the new rows gathered so far
  // (seenAt: where the first of the shown records came among them).
  // The new rows' places of the records named (top, current, before) are
  // noted as they are gathered, so that the swap looks up a screen of ids,
  // not every row.
  struct CRereading {
    std::vector<int32_t> topIds;
    std::vector<int32_t> currentIds;  // the current row's record and those after it
    std::vector<int32_t> beforeIds;   // those before it, nearest first
    std::unordered_map<int32_t, size_t> placeOf;  // each id named above: its new row (SIZE_MAX: not yet)
    std::vector<std::unique_ptr<CPIMListCtrlDataType>> rows;
    std::vector<int32_t> ids;  // the rows' ids
    size_t seenAt = SIZE_MAX;
    // The new row of the first of ids gathered; -1 when none is.
    int FirstGathered(const std::vector<int32_t>& ids) const;
  };
  std::unique_ptr<CRereading> m_rereading;
  int32_t m_currentWanted = 0;  // made current when its row arrives
  std::function<std::shared_ptr<void>()> m_modalBracket;
  int m_ownSelecting = 0;  // selection changes of the list's own making
  bool m_userActed = false;
  std::vector<QPixmap> m_images;
  std::vector<QPixmap> m_smallImages;
  QSize m_imageSize{32, 32};
};
