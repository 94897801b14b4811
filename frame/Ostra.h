#pragma once
// COstra: a module window's wrapper around its host control.
//
// Each module window owns one, created hidden as a child of its view. The
// wrapper holds the window's IHostControl (made by the host's factory when
// the wrapper is created) and passes every property and method to it; events
// come back through FireHostEvent and go to the window's event sink.
//
// Before Create, or when the host made no control, properties read 0, writes
// are dropped and methods answer 0: a window whose SetNotifyMask does not
// answer 1 knows it has no host.
//
// Sequences every module window follows, kept here so that each does them
// the same way:
//  - creation: CreateForWindow (create hidden, window kind, owner window,
//    database id, event mask), then PlaceFrame when the frame is first shown;
//  - asking for another window: AskNewRecordWindow / AskOpenWindow /
//    AskOpenListWindow clear the placement, call the method and, when the
//    host answers 2, show box 2003 inside the modal-state bracket;
//  - every modal dialog or box inside a CModalBracket; what the host shows
//    for the window (a send's boxes and waits, the calendar settings) is held
//    in the window's close gate for the length of the call;
//  - closing: CloseWindow writes the frame's placement and says so to the host;
//    a close that comes while a box, menu, drag or other nested loop of the
//    window is open waits for it (CloseGate, WindowCloseGate.h: the wrapper
//    owns the window's gate and attaches it to its view and frame, where
//    every CNestedLoopScope of the window finds it).
#include "HostControl.h"
#include "WinTypes.h"
#include "WindowCloseGate.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class CHostEventSink;
class QRect;
class QSize;

class COstra : public QWidget, public IHostEventTarget {
 public:
  COstra();
  ~COstra() override;

  // Creates the wrapper window hidden (style is ignored beyond that: the
  // control never shows) as a child of parent with control id id, and its host
  // control. FALSE when parent is null or the host made no control.
  BOOL Create(const char* windowName, DWORD style, const QRect& rect, QWidget* parent, UINT id);
  // The creation order of a module window: Create, window kind, owner frame,
  // database id (into *databaseId when given), then the event mask. TRUE only
  // when the control exists and the host accepted the mask.
  BOOL CreateForWindow(QWidget* view, UINT id, int32_t windowKind, QWidget* frame, int32_t mask,
                       int32_t* databaseId);

  UINT GetDlgCtrlID() const { return m_id; }
  bool HasControl() const { return m_control != nullptr; }
  // Where events go; by default the parent given to Create when it is a sink.
  void SetEventSink(CHostEventSink* sink) { m_sink = sink; }

  // Properties.
  void SetWindowKind(int32_t kind);
  void SetParentRecord(int32_t recordId);
  void SetCreateFlag(int16_t flag);
  int32_t GetStartDate();
  void SetStartDate(int32_t yyyymmdd);
  int32_t GetEndDate();
  void SetEndDate(int32_t yyyymmdd);
  int32_t GetStartTime();
  void SetStartTime(int32_t hhmm);
  int32_t GetEndTime();
  void SetEndTime(int32_t hhmm);
  void SetSearchKinds(int32_t kinds);
  void SetDocumentPath(const char* path);  // CP932
  int32_t GetRecordId();
  void SetRecordId(int32_t recordId);
  int32_t GetDatabaseId();
  void SetDatabaseId(int32_t databaseId);
  void SetOwnerWindow(QWidget* frame);
  int32_t GetWindowLeft();
  void SetWindowLeft(int32_t value);
  int32_t GetWindowTop();
  void SetWindowTop(int32_t value);
  int32_t GetWindowWidth();
  void SetWindowWidth(int32_t value);
  int32_t GetWindowHeight();
  void SetWindowHeight(int32_t value);

  // Methods.
  int32_t NewRecordWindow(int32_t databaseId, int32_t windowKind);
  int32_t OpenWindow(int32_t databaseId, int32_t windowKind, intptr_t parameter);
  int32_t OpenListWindow(int32_t databaseId, int32_t windowKind, int32_t folderId);
  int32_t SendToOrganizer(int32_t databaseId, intptr_t selectTips);
  BOOL WindowClosed(int32_t reserved);
  BOOL SetNotifyMask(int32_t mask);
  BOOL SelectDate(int32_t year, int32_t month, int32_t day);
  BOOL SelectDateRange();
  BOOL Notify(int32_t code);
  int32_t GetDatabaseList(int32_t windowKind, intptr_t idArray);
  int32_t NotifyBox(int32_t code, int32_t boxId);
  int32_t ActivateSubDialog(int32_t windowKind, int32_t dialogType);
  int32_t Activated();
  int32_t GetSecretMode(int32_t databaseId);
  int32_t ShowCalendarSettings(int32_t which);
  int32_t ChangeUIState(int32_t state);

  // Pointer arguments (a record-id list, an id array) in their typed form.
  template <class T>
  int32_t OpenWindow(int32_t databaseId, int32_t windowKind, const T* records) {
    return OpenWindow(databaseId, windowKind, reinterpret_cast<intptr_t>(records));
  }
  template <class T>
  int32_t SendToOrganizer(int32_t databaseId, const T* records) {
    return SendToOrganizer(databaseId, reinterpret_cast<intptr_t>(records));
  }
  template <class T>
  int32_t GetDatabaseList(int32_t windowKind, T* ids) {
    return GetDatabaseList(windowKind, reinterpret_cast<intptr_t>(ids));
  }

  // Asking for another window (see the top of this file). The parameter
  // properties of the kind asked for are the caller's to set first.
  void ClearPlacement();
  int32_t AskNewRecordWindow(int32_t databaseId, int32_t windowKind);
  int32_t AskOpenWindow(int32_t databaseId, int32_t windowKind, intptr_t parameter);
  int32_t AskOpenListWindow(int32_t databaseId, int32_t windowKind, int32_t folderId);
  // Box 2003 inside the modal-state bracket, with the host's reason under
  // its words when the host gives one.
  void ReportNotOpened();
  // The same words on one line (UTF-8), for a list of what an opening of
  // many windows could not open (WindowsInTurn.h).
  std::string NotOpenedLine();

  // Places frame where the host says: at left and top, with the width and
  // height given (0 = defaultSize), never smaller than minimumSize. Without
  // a placement, a window asked for through Ask* goes beside the window that
  // asked (WindowPlacement.h); a placement that would cover a shown window
  // exactly goes beside that window instead.
  void PlaceFrame(QWidget* frame, const QSize& defaultSize, const QSize& minimumSize);
  // The closing sequence: the frame's left and top (and its size when
  // withSize) into the placement properties, then WindowClosed(0).
  void CloseWindow(QWidget* frame, bool withSize);
  // The window's boxes and other nested loops, counted by CModalBracket
  // and CNestedLoopScope, and the close that waits for them.
  CWindowCloseGate& CloseGate() { return m_closeGate; }

  void FireHostEvent(const CHostEvent& event) override;
  bool CloseWaiting() const override;

 private:
  int32_t Get(int32_t dispid);
  void Set(int32_t dispid, int32_t value);
  int32_t ReportIfNotOpened(int32_t result);

  std::unique_ptr<IHostControl> m_control;
  CWindowCloseGate m_closeGate;
  // Where the gate is attached (the view, the frame).
  QPointer<QWidget> m_gateView;
  QPointer<QWidget> m_gateFrame;
  CHostEventSink* m_sink = nullptr;
  UINT m_id = 0;
};

// The modal-state bracket: ChangeUIState(0) now, ChangeUIState(1) when the
// bracket ends (also on early returns), then the focus goes back to the
// window that had it. The box inside counts as an open loop for the
// window's close gate; a close that waited for it runs as the bracket ends.
class CModalBracket {
 public:
  explicit CModalBracket(COstra& ostra, QWidget* focusBack = nullptr);
  ~CModalBracket();
  CModalBracket(const CModalBracket&) = delete;
  CModalBracket& operator=(const CModalBracket&) = delete;

 private:
  COstra& m_ostra;
  QPointer<QWidget> m_focusBack;
};
