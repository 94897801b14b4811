#pragma once
// A host control that answers as a host with nothing to add would: windows
// open, requests are granted, properties are kept as set, the secret mode is
// 0. A test overrides what it watches.
#include "HostControl.h"

#include <map>
#include <string>

class CStubHostControl : public IHostControl {
 public:
  int32_t GetProperty(int32_t id) override { return m_props[id]; }
  void SetProperty(int32_t id, int32_t v) override { m_props[id] = v; }
  void SetDocumentPath(const std::string&) override {}
  void SetOwnerWindow(QWidget*) override {}
  int32_t NewRecordWindow(int32_t, int32_t) override { return 1; }
  int32_t OpenWindow(int32_t, int32_t, intptr_t) override { return 1; }
  int32_t OpenListWindow(int32_t, int32_t, int32_t) override { return 1; }
  int32_t SendToOrganizer(int32_t, intptr_t) override { return 0; }
  BOOL WindowClosed(int32_t) override { return TRUE; }
  BOOL SetNotifyMask(int32_t) override { return TRUE; }
  BOOL SelectDate(int32_t, int32_t, int32_t) override { return TRUE; }
  BOOL SelectDateRange() override { return TRUE; }
  BOOL Notify(int32_t) override { return TRUE; }
  int32_t GetDatabaseList(int32_t, intptr_t) override { return 0; }
  int32_t NotifyBox(int32_t, int32_t) override { return 1; }
  int32_t ActivateSubDialog(int32_t, int32_t) override { return 0; }
  int32_t Activated() override { return 1; }
  int32_t GetSecretMode(int32_t) override { return 0; }
  int32_t ShowCalendarSettings(int32_t) override { return 0; }
  int32_t ChangeUIState(int32_t) override { return 1; }

 protected:
  std::map<int32_t, int32_t> m_props;
};
