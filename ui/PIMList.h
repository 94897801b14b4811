#pragma once
// The record list bound to a database: the link lists of the entry, card,
// memo and action windows, the remarks pane and the board. It shows records
// by id, each with its kind's icon (a thumbnail for a picture document in
// the icon styles) and its one-line text. The order is the caller's choice
// at Create: the ids as given, first at the top (list flag kFlagGivenOrder,
// for lists whose stored order means something), or else newest first (the
// last id given at the top). In secret mode 1 the records marked secret are
// not shown, but stay in the list's ids: GetSelectTips hands back every id
// given, so a caller that rebuilds its links from it keeps the hidden ones.
// Every view style gives drags and takes drops; every row is drawn in the
// application's font 1. A picture's thumbnail is decoded off the window's
// thread (CThumbnailMaker): its row shows the file's icon until then, and
// the thumbnails made are kept for the list's later fills.
//
// It tells its owner (the parent given to Create) by MsgId, wParam = the
// list: 42 Delete key, 43 a drag of its items begins, 44 selection changed
// (posted), 45 open (double click, Enter), 46 records or files dropped
// (lParam = the CPIMDropData*; the owner's answer in its m_lAccept decides
// whether the drop is taken), 47 context menu (lParam = the screen QPoint*).
#include "ColorRef.h"
#include "SelectTips.h"
#include "WinTypes.h"

#include <QListWidget>

#include <QImage>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPIMDropCopy;
class CThumbnailMaker;
class CPIMDropData;
class CPIMTime;
class CULDAObj;

class CPIMList : public QListWidget {
  Q_OBJECT
 public:
  // View styles.
  static constexpr int kStyleSmall = 0;    // small thumbnails
  static constexpr int kStyleList = 1;     // one line each
  static constexpr int kStyleMedium = 100; // medium thumbnails
  // What DropDataCopy answers; 0 refuses.
  static constexpr int kDropRefused = 0;
  static constexpr int kDropSameDB = 1;
  static constexpr int kDropOtherDB = 2;
  static constexpr int kDropFiles = 3;
  // List flag of Create: the rows in the order the ids were given.
  static constexpr DWORD kFlagGivenOrder = 0x200;

  CPIMList();
  ~CPIMList() override;

  // Binds the list and places it in parent (which receives its notices).
  // style and flags are the caller's window style and list flags; the list
  // takes WS_VISIBLE (or a style of 0) as "show" and kFlagGivenOrder as
  // its order.
  BOOL Create(CULDAObj* obj, int32_t db, QWidget* parent, const QRect& rect, UINT id, DWORD style, DWORD flags);

  void SetSecretMode(int mode);
  int GetSecretMode() const { return m_secretMode; }
  void SetDBID(int32_t db);
  int32_t GetDBID() const { return m_db; }

  // Replaces the ids (in the caller's order, shown as Create chose).
  void SetSelectTips(const CSelectTips* ids);
  // Every id of the list, hidden or not, in the order given.
  void GetSelectTips(CSelectTips* ids) const;
  // The selected ids.
  void GetSelectItems(CSelectTips* ids) const;
  // The first status of a record read that failed since the last ask (0
  // when none): such a record is not shown, keeps its id, and is read again
  // by the next fill (SetSelectTips, SetSecretMode, AddTipID).
  int32_t TakeReadFailure();
  // Reads the record (any folder) and adds it after the others (at the top
  // of a newest-first list); an id the list holds already is not added twice.
  void AddTipID(int32_t id);
  void DeleteTipID(int32_t id);
  void DeleteSelectItems();
  // Takes out the records of ids, in one pass however many they are.
  void DeleteTipIDs(const CSelectTips& ids);
  void DeleteAllItems();
  void ChangeViewStyle(int style);
  int GetViewStyle() const { return m_style; }
  // The colour of the items' texts.
  void SetTextColor(COLORREF colour);

  // The ids shown, top to bottom.
  std::vector<int32_t> ShownTips() const;

  // Decides how a drop can be taken and copies what it brings into buffer
  // (emptied first): records of this database not yet in the list, records
  // of another database, or dropped files. 0 when nothing can be taken or
  // count plus what the drop adds would pass limit.
  int DropDataCopy(int count, int limit, CPIMDropCopy* buffer, CPIMDropData* data);
  // For tests: how many times DropDataCopy has looked a dropped id up among
  // the rows the list holds or the ids it took before, since the program
  // started. A drop's looks grow with its ids, never with their square,
  // and stop once it has passed the limit.
  static uint64_t DropLooks();
  // Stores what the buffer holds into db (records of another database are
  // copied in, documents with their files; files become document records)
  // and appends the ids to ids; flag 1 also shows them. 0, or the first
  // failing status (what was stored before it is appended all the same).
  int32_t PasteBordCopyTips(CULDAObj* obj, int32_t db, CSelectTips* ids, CPIMDropCopy* buffer, int flag);

  // ---- plans (PIMListPlans.cpp)
  // Answers of GetMostPosition besides a row 0 to 9.
  static constexpr int32_t kNoRow = static_cast<int32_t>(0xF0000000u);    // every row is taken
  static constexpr int32_t kKeepRow = static_cast<int32_t>(0xFF000000u);  // the position given is free
  // Copies the plan srcPlan of srcDb into dstDb with its milestones and
  // detail plans: the copy gets a plan folder of its own, which every
  // copied member names. The new plan's id in *newId. 0 or the failing
  // status. The copy is one batch: it lands whole or not at all (inside a
  // caller's batch, a failure abandons that batch whole).
  static int32_t CopyPlan(CULDAObj* obj, int32_t dstDb, int32_t* newId, int32_t srcDb, int32_t srcPlan, int mode);
  // A free display row (0 to 9) for a plan from start to end: kKeepRow
  // when position (0 to 9) is free over the period, else the lowest free
  // row, kNoRow when all ten are taken by plans overlapping the period or
  // the plans cannot be read.
  static int32_t GetMostPosition(CULDAObj* obj, int32_t db, int32_t reserved, int32_t position, const CPIMTime& start,
                                 const CPIMTime& end, int32_t flags);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void startDrag(Qt::DropActions supported) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct Entry {
    int32_t id = 0;
    bool shown = false;
    bool unread = false;  // its read failed (not a record gone)
    uint16_t kind = 0;
    QString text;
    std::string picture;  // local path of a picture document's file
  };
  Entry ReadEntry(int32_t id);
  void Refill();
  // The icon of a picture document's row at side: its thumbnail when made,
  // else the file's icon while the thumbnail is asked for.
  QIcon PictureIcon(const Entry& entry, int side);
  void Notify(int index, LPARAM lParam);
  bool Holds(int32_t id) const;

  CULDAObj* m_pObj = nullptr;
  int32_t m_db = 0;
  QObject* m_owner = nullptr;
  int m_secretMode = 0;
  int32_t m_readFailure = 0;  // of a record read that failed, until taken
  int m_style = kStyleList;
  bool m_givenOrder = false;
  std::vector<Entry> m_entries;  // in the order given: oldest first
  // Thumbnails made, by file (with its size and time, so a changed file is
  // made again) and side; a null image for a file that does not decode.
  std::map<std::string, QImage> m_thumbnails;
  // Last: it goes first, so no thumbnail arrives for a list already gone.
  std::unique_ptr<CThumbnailMaker> m_maker;
};
