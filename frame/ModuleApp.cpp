/*
 * Keeps the per-module state behind the entry points: a thread-local current app, a template list
 * and the opened windows. CModuleState switches the current app for a scope and starts the app on
 * first use. CModuleExit ends it through ExitInstance, which deletes the windows still open.
 */
#include "ModuleApp.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {
thread_local CModuleApp* t_current = nullptr;
}

CDocTemplate::CDocTemplate(UINT resourceId, Creator create)
    : m_resourceId(resourceId), m_create(std::move(create)) {}

QWidget* CDocTemplate::OpenDocumentFile() {
  QWidget* frame = m_create ? m_create() : nullptr;
  if (!frame) return nullptr;
  frame->show();
  return frame;
}

CModuleApp::CModuleApp() = default;

CModuleApp::~CModuleApp() {
  if (t_current == this) t_current = nullptr;
}

BOOL CModuleApp::InitInstance() { return TRUE; }

int CModuleApp::ExitInstance() {
  CloseAllDocuments();
  return 0;
}

BOOL CModuleApp::OnIdle(long /*count*/) { return FALSE; }

void CModuleApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
  if (docTemplate) m_templates.push_back(std::move(docTemplate));
}

CDocTemplate* CModuleApp::GetDocTemplateAt(int position) const {
  // Position 1 is index 0; 0, the value of an unregistered entry, gives null.
  if (position < 1 || position > static_cast<int>(m_templates.size())) return nullptr;
  return m_templates[static_cast<size_t>(position - 1)].get();
}

void CModuleApp::AddWindow(QWidget* frame) {
  // Windows deleted since the last call leave null pointers, dropped here so the list does not
  // grow with each open and close.
  std::erase_if(m_windows, [](const QPointer<QWidget>& w) { return w.isNull(); });
  if (frame) m_windows.emplace_back(frame);
}

bool CModuleApp::OwnsWindow(const QWidget* frame) const {
  if (!frame) return false;
  return std::any_of(m_windows.begin(), m_windows.end(),
                     [frame](const QPointer<QWidget>& w) { return w.data() == frame; });
}

void CModuleApp::CloseAllDocuments() {
  // Without an application object the widgets are already beyond saving;
  // deleting them then would only crash.
  if (!QCoreApplication::instance()) return;
  // The list is emptied first, so code run by a window's destructor never walks a list being
  // changed. A window that goes with an earlier one reads null here, and deleting null does
  // nothing.
  auto windows = std::move(m_windows);
  m_windows.clear();
  for (auto& w : windows) delete w.data();
}

CModuleApp* CModuleApp::Current() { return t_current; }

CModuleState::CModuleState(CModuleApp& app) : m_previous(t_current) {
  t_current = &app;
  // The flag is set before InitInstance, so a nested CModuleState for the same app does not start
  // it again.
  if (!app.m_initialised) {
    app.m_initialised = true;
    app.InitInstance();
  }
}

CModuleState::~CModuleState() { t_current = m_previous; }

CModuleExit::~CModuleExit() {
  // An app that was never entered has not run InitInstance, so there is nothing to end.
  if (!m_app.m_initialised) return;
  CModuleState state(m_app);
  m_app.ExitInstance();
}
