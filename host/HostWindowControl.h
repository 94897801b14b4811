#pragma once
// The host control of one module window: the host's side of that window's
// COstra. It keeps the window's properties, kind, mask and owner frame, and
// hands every method to the host, naming itself as the caller.
#include "HostControl.h"
#include "HostIds.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>

class CHost;

class CHostWindowControl : public IHostControl {
 public:
  CHostWindowControl(CHost* host, IHostEventTarget* target);
  ~CHostWindowControl() override;

  int32_t GetProperty(int32_t dispid) override;
  void SetProperty(int32_t dispid, int32_t value) override;
  void SetDocumentPath(const std::string& path) override;
  void SetOwnerWindow(QWidget* frame) override;

  int32_t NewRecordWindow(int32_t databaseId, int32_t windowKind) override;
  int32_t OpenWindow(int32_t databaseId, int32_t windowKind, intptr_t parameter) override;
  int32_t OpenListWindow(int32_t databaseId, int32_t windowKind, int32_t folderId) override;
  int32_t SendToOrganizer(int32_t databaseId, intptr_t selectTips) override;
  BOOL WindowClosed(int32_t reserved) override;
  BOOL SetNotifyMask(int32_t mask) override;
  BOOL SelectDate(int32_t year, int32_t month, int32_t day) override;
  BOOL SelectDateRange() override;
  BOOL Notify(int32_t code) override;
  int32_t GetDatabaseList(int32_t windowKind, intptr_t idArray) override;
  int32_t NotifyBox(int32_t code, int32_t boxId) override;
  int32_t ActivateSubDialog(int32_t windowKind, int32_t dialogType) override;
  int32_t Activated() override;
  int32_t GetSecretMode(int32_t databaseId) override;
  int32_t ShowCalendarSettings(int32_t which) override;
  int32_t ChangeUIState(int32_t state) override;
  std::string NotOpenedReason() override { return m_notOpened; }

  // The host's view.
  int32_t Kind() const { return Prop(HostProp_WindowKind); }
  int32_t DatabaseId() const { return Prop(HostProp_DatabaseId); }
  int32_t Mask() const { return m_mask; }
  bool MaskSet() const { return m_maskSet; }
  bool Closed() const { return m_closed; }
  // Asked to close, and on its way: its close waits for a loop of its own.
  bool CloseWaiting() const { return !m_closed && m_target && m_target->CloseWaiting(); }
  QWidget* Owner() const { return m_owner.data(); }
  const std::string& DocumentPath() const { return m_path; }
  int32_t Prop(int32_t dispid) const;
  // Delivers event when its bit is in the mask; false when it was held back.
  bool Fire(const CHostEvent& event);
  // The host is going away before this window.
  void Detach() { m_host = nullptr; }

 private:
  CHost* m_host;
  IHostEventTarget* m_target;
  std::map<int32_t, int32_t> m_props;
  std::string m_path;
  std::string m_notOpened;  // why the last open request was refused (UTF-8)
  QPointer<QWidget> m_owner;
  int32_t m_mask = 0;
  bool m_maskSet = false;
  bool m_closed = false;
  // The window wrote its own width and height (most write only their place).
  bool m_sizeWritten = false;

  friend class CHost;
};
