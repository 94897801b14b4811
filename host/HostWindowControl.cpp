/*
 * Stands between one module window and the host. Requests from the window go on to CHost, and the
 * host's events come back through Fire to the window's target. Properties wait in a map that both
 * sides read. The control attaches itself to the host when made and detaches when destroyed; once
 * the host has cleared m_host, requests that need it get a fixed refusal.
 */
#include "HostWindowControl.h"

#include "Host.h"

CHostWindowControl::CHostWindowControl(CHost* host, IHostEventTarget* target)
    : m_host(host), m_target(target) {
  if (m_host) m_host->Attach(this);
}

CHostWindowControl::~CHostWindowControl() {
  // A host that went away first has set m_host to null through Detach, so it is not called here
  // any more.
  if (m_host) m_host->Detach(this);
}

// A property never written reads as 0, the same as one written as 0.
int32_t CHostWindowControl::Prop(int32_t dispid) const {
  const auto it = m_props.find(dispid);
  return it == m_props.end() ? 0 : it->second;
}

int32_t CHostWindowControl::GetProperty(int32_t dispid) { return Prop(dispid); }

void CHostWindowControl::SetProperty(int32_t dispid, int32_t value) {
  switch (dispid) {
    case HostProp_WindowKind: case HostProp_ParentRecord: case HostProp_CreateFlag:
    case HostProp_StartDate: case HostProp_EndDate: case HostProp_StartTime:
    case HostProp_EndTime: case HostProp_SearchKinds: case HostProp_RecordId:
    case HostProp_DatabaseId: case HostProp_WindowLeft: case HostProp_WindowTop:
    case HostProp_WindowWidth: case HostProp_WindowHeight:
      // The create flag is kept as a signed 16-bit value: 65535 written reads back as -1. The
      // others keep all 32 bits.
      m_props[dispid] = dispid == HostProp_CreateFlag ? static_cast<int16_t>(value) : value;
      // A zero does not count as a size, and a later zero does not take the mark back.
      if ((dispid == HostProp_WindowWidth || dispid == HostProp_WindowHeight) && value != 0) m_sizeWritten = true;
      break;
    default:
      break;  // not a 32-bit property of the control
  }
}

void CHostWindowControl::SetDocumentPath(const std::string& path) { m_path = path; }
void CHostWindowControl::SetOwnerWindow(QWidget* frame) { m_owner = frame; }

bool CHostWindowControl::Fire(const CHostEvent& event) {
  // m_mask starts at 0, so events are held back until a mask is set. An event without a mask bit
  // is never delivered.
  const int32_t bit = HostEventMaskBit(event.id);
  if (!bit || !(m_mask & bit) || !m_target) return false;
  m_target->FireHostEvent(event);
  return true;
}

int32_t CHostWindowControl::NewRecordWindow(int32_t db, int32_t kind) {
  return m_host ? m_host->NewRecordWindow(*this, db, kind) : kHostOpenNotOpened;
}
int32_t CHostWindowControl::OpenWindow(int32_t db, int32_t kind, intptr_t parameter) {
  return m_host ? m_host->OpenWindow(*this, db, kind, parameter) : kHostOpenNotOpened;
}
int32_t CHostWindowControl::OpenListWindow(int32_t db, int32_t kind, int32_t folderId) {
  return m_host ? m_host->OpenListWindow(*this, db, kind, folderId) : kHostOpenNotOpened;
}
int32_t CHostWindowControl::SendToOrganizer(int32_t db, intptr_t selectTips) {
  return m_host ? m_host->SendToOrganizer(*this, db, selectTips) : 0;
}
BOOL CHostWindowControl::WindowClosed(int32_t /*reserved*/) {
  return m_host ? m_host->WindowClosed(*this) : FALSE;
}
BOOL CHostWindowControl::SetNotifyMask(int32_t mask) {
  m_mask = mask;
  // Tells a window that asked for no events (mask 0) from one that has not set a mask yet.
  m_maskSet = true;
  return TRUE;
}
BOOL CHostWindowControl::SelectDate(int32_t y, int32_t m, int32_t d) {
  return m_host ? m_host->SelectDate(*this, y, m, d) : FALSE;
}
BOOL CHostWindowControl::SelectDateRange() { return m_host ? m_host->SelectDateRange(*this) : FALSE; }
BOOL CHostWindowControl::Notify(int32_t code) { return m_host ? m_host->Notify(*this, code) : FALSE; }
int32_t CHostWindowControl::GetDatabaseList(int32_t kind, intptr_t idArray) {
  // This and GetSecretMode go on without *this: the host is not told which window asks.
  return m_host ? m_host->GetDatabaseList(kind, idArray) : 0;
}
int32_t CHostWindowControl::NotifyBox(int32_t code, int32_t boxId) {
  return m_host ? m_host->NotifyBox(*this, code, boxId) : 0;
}
int32_t CHostWindowControl::ActivateSubDialog(int32_t kind, int32_t dialogType) {
  return m_host ? m_host->ActivateSubDialog(*this, kind, dialogType) : 0;
}
int32_t CHostWindowControl::Activated() { return m_host ? m_host->Activated(*this) : 0; }
int32_t CHostWindowControl::GetSecretMode(int32_t db) { return m_host ? m_host->SecretMode(db) : 0; }
int32_t CHostWindowControl::ShowCalendarSettings(int32_t which) {
  return m_host ? m_host->ShowCalendarSettings(*this, which) : 0;
}
int32_t CHostWindowControl::ChangeUIState(int32_t state) {
  return m_host ? m_host->ChangeUIState(*this, state) : 0;
}
