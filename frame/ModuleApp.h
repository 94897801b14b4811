#pragma once
// The application object that every module carries, and its document
// templates.
//
// A module defines one static instance of a CModuleApp subclass; it is
// constructed when the library is loaded and destroyed when it is unloaded.
// Every entry point makes it current for the length of the call
// (CModuleState), which also runs InitInstance the first time. The templates
// are kept in registration order; a template's position is its 1-based place
// in that list. The app remembers every window it opened, so the message rule
// can tell its own windows from another module's, and so that unloading
// closes them without asking.
#include "WinTypes.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// A document template: what a module window is made of. Its creator builds
// the window (document, frame and view in one) and gives its top-level frame,
// or null when creation failed.
class CDocTemplate {
 public:
  using Creator = std::function<QWidget*()>;
  CDocTemplate(UINT resourceId, Creator create);
  UINT GetResourceId() const { return m_resourceId; }
  // A new, untitled document made visible; null when its creation failed.
  QWidget* OpenDocumentFile();

 private:
  UINT m_resourceId;
  Creator m_create;
};

class CModuleApp {
 public:
  CModuleApp();
  virtual ~CModuleApp();
  CModuleApp(const CModuleApp&) = delete;
  CModuleApp& operator=(const CModuleApp&) = delete;

  // A module's InitInstance sets its help file here. The Windows-only parts
  // of starting a module (OLE, control containment) have nothing to do on
  // Linux; the host control and the engine are plain objects.
  virtual BOOL InitInstance();
  // Closes every window of the module without asking; 0. Frame-form modules
  // close theirs too: their code leaves with the library.
  virtual int ExitInstance();
  // Idle work (command states); nonzero asks to be called again with count + 1.
  virtual BOOL OnIdle(long count);

  // Appends a template to the list; the list owns it.
  void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
  // Walks the list from the first position as many steps as position (1 =
  // the first template); null for 0 or a position past the end.
  CDocTemplate* GetDocTemplateAt(int position) const;
  int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }

  // The module's counter of registered templates (or frames, in the frame form).
  int RaiseCounter() { return ++m_counter; }

  // Windows the module opened (top-level frames).
  void AddWindow(QWidget* frame);
  bool OwnsWindow(const QWidget* frame) const;
  void CloseAllDocuments();

  // The module's help file (kept for the help command; shown by no viewer here).
  void SetHelpFilePath(std::string path) { m_helpFilePath = std::move(path); }
  const std::string& GetHelpFilePath() const { return m_helpFilePath; }

  // The module whose state is current on this thread, null outside an entry point.
  static CModuleApp* Current();

 private:
  friend class CModuleState;
  friend class CModuleExit;
  bool m_initialised = false;
  int m_counter = 0;
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::vector<QPointer<QWidget>> m_windows;
  std::string m_helpFilePath;
};

// Makes a module's state current for one entry point's call and restores the
// caller's on every way out.
class CModuleState {
 public:
  explicit CModuleState(CModuleApp& app);
  ~CModuleState();
  CModuleState(const CModuleState&) = delete;
  CModuleState& operator=(const CModuleState&) = delete;

 private:
  CModuleApp* m_previous;
};

// Runs the app's ExitInstance when the library is unloaded. Defined right
// after the app object (the entry-point macros do this), so it is destroyed
// first, while the app is still whole.
class CModuleExit {
 public:
  explicit CModuleExit(CModuleApp& app) : m_app(app) {}
  ~CModuleExit();

 private:
  CModuleApp& m_app;
};
