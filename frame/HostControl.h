#pragma once
// The host control as a module window sees it. Each module window owns one
// COstra; behind it stands one IHostControl that the host program made for
// that window. The methods are the host control's dispatch methods, one
// virtual each; properties travel by dispatch id. Pointers that the original
// control carried as longs (record-id lists, id arrays) travel as intptr_t.
// Events come back the other way: the host fires them at the window's
// IHostEventTarget, and only those whose bit the window set in its mask.
#include "WinTypes.h"

#include <cstdint>
#include <string>

class QWidget;

// One host event with its arguments in dispatch order.
struct CHostEvent {
  int32_t id = 0;             // a HostEvent_ value
  int32_t args[6] = {};
  // The activate-sub-dialog event and the query close's asking step: the
  // window stores 1 or 0 here.
  int32_t* result = nullptr;
};

// What receives the host's events for one window (the window's wrapper).
class IHostEventTarget {
 public:
  virtual void FireHostEvent(const CHostEvent& event) = 0;
  // The window was asked to close and its close waits for a loop of its own
  // (a menu, a box, a send) to return: it is on its way.
  virtual bool CloseWaiting() const { return false; }

 protected:
  ~IHostEventTarget() = default;
};

class IHostControl {
 public:
  virtual ~IHostControl() = default;

  // 32-bit properties by dispatch id; an unknown id reads 0 and ignores writes.
  virtual int32_t GetProperty(int32_t dispid) = 0;
  virtual void SetProperty(int32_t dispid, int32_t value) = 0;
  // The text property (a document's path, CP932 bytes) and the owner window.
  virtual void SetDocumentPath(const std::string& path) = 0;
  virtual void SetOwnerWindow(QWidget* frame) = 0;

  virtual int32_t NewRecordWindow(int32_t databaseId, int32_t windowKind) = 0;
  virtual int32_t OpenWindow(int32_t databaseId, int32_t windowKind, intptr_t parameter) = 0;
  virtual int32_t OpenListWindow(int32_t databaseId, int32_t windowKind, int32_t folderId) = 0;
  virtual int32_t SendToOrganizer(int32_t databaseId, intptr_t selectTips) = 0;
  virtual BOOL WindowClosed(int32_t reserved) = 0;
  virtual BOOL SetNotifyMask(int32_t mask) = 0;
  virtual BOOL SelectDate(int32_t year, int32_t month, int32_t day) = 0;
  virtual BOOL SelectDateRange() = 0;
  virtual BOOL Notify(int32_t code) = 0;
  virtual int32_t GetDatabaseList(int32_t windowKind, intptr_t idArray) = 0;
  virtual int32_t NotifyBox(int32_t code, int32_t boxId) = 0;
  virtual int32_t ActivateSubDialog(int32_t windowKind, int32_t dialogType) = 0;
  virtual int32_t Activated() = 0;
  virtual int32_t GetSecretMode(int32_t databaseId) = 0;
  virtual int32_t ShowCalendarSettings(int32_t which) = 0;
  virtual int32_t ChangeUIState(int32_t state) = 0;

  // Why the last open request of this window answered "not opened", in
  // words (UTF-8) for the box the window then shows; empty when the host
  // has nothing to add to that box.
  virtual std::string NotOpenedReason() { return {}; }
};
