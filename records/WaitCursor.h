#pragma once
// The system wait cursor for the length of a scope: shown when the scope
// begins and the previous cursor put back on every way out. Without a GUI
// application (tests, tools) it does nothing.
class CWaitCursorScope {
 public:
  CWaitCursorScope();
  ~CWaitCursorScope();
  CWaitCursorScope(const CWaitCursorScope&) = delete;
  CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

  // Puts the previous cursor back now; the destructor then does nothing.
  void Restore();

 private:
  bool m_shown = false;
};
