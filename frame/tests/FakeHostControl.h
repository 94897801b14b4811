/*
 * Turns what a wrapper asks of the host into text lines in a log the test owns, so a test can
 * compare a whole sequence of calls with a list of strings. Property calls are logged in words and
 * work on a small store, so a value set is the value read back. The numbered methods go through
 * one helper, which writes the line and hands back either a constant or a result the test has
 * chosen.
 */
#pragma once
// A host control that records every call in order, for testing what a
// module window's wrapper does. Results of the methods can be set per test.
#include "HostControl.h"

#include <map>
#include <string>
#include <vector>

class CFakeHostControl : public IHostControl {
 public:
  // The log is held by reference, so it must outlive this object; the test can clear or read it
  // between calls.
  explicit CFakeHostControl(std::vector<std::string>& log) : m_log(log) {}

  std::map<int32_t, int32_t> props;
  // Shared by the three calls that open a window; set it before the call whose failure is to be
  // tested.
  int32_t openResult = 1;
  BOOL maskResult = TRUE;

  int32_t GetProperty(int32_t id) override {
    m_log.push_back("get " + std::to_string(id));
    // Reading an id that was never set gives 0 and leaves an entry for it in props.
    return props[id];
  }
  void SetProperty(int32_t id, int32_t v) override {
    m_log.push_back("set " + std::to_string(id) + "=" + std::to_string(v));
    props[id] = v;
  }
  void SetDocumentPath(const std::string& p) override { m_log.push_back("path " + p); }
  void SetOwnerWindow(QWidget*) override { m_log.push_back("owner"); }
  int32_t NewRecordWindow(int32_t db, int32_t k) override { return Call("20", {db, k}, openResult); }
  // The pointer-sized argument is left out of the log, so a test can't check from here what
  // selection was passed.
  int32_t OpenWindow(int32_t db, int32_t k, intptr_t) override { return Call("21", {db, k}, openResult); }
  int32_t OpenListWindow(int32_t db, int32_t k, int32_t f) override { return Call("22", {db, k, f}, openResult); }
  int32_t SendToOrganizer(int32_t db, intptr_t) override { return Call("23", {db}, 0); }
  BOOL WindowClosed(int32_t r) override { return Call("25", {r}, TRUE); }
  BOOL SetNotifyMask(int32_t m) override { return Call("26", {m}, maskResult); }
  BOOL SelectDate(int32_t y, int32_t m, int32_t d) override { return Call("27", {y, m, d}, TRUE); }
  BOOL SelectDateRange() override { return Call("28", {}, TRUE); }
  BOOL Notify(int32_t c) override { return Call("29", {c}, TRUE); }
  int32_t GetDatabaseList(int32_t k, intptr_t) override { return Call("30", {k}, 0); }
  int32_t NotifyBox(int32_t c, int32_t b) override { return Call("31", {c, b}, 1); }
  int32_t ActivateSubDialog(int32_t k, int32_t t) override { return Call("32", {k, t}, 0); }
  int32_t Activated() override { return Call("40", {}, 1); }
  int32_t GetSecretMode(int32_t db) override { return Call("41", {db}, 1); }
  int32_t ShowCalendarSettings(int32_t w) override { return Call("45", {w}, 1); }
  int32_t ChangeUIState(int32_t s) override { return Call("46", {s}, 1); }

 private:
  // Builds the line before returning the result unchanged: OpenListWindow(1, 8, 3) logs
  // "m22(1,8,3)", and a method without arguments logs empty brackets, as in "m40()".
  int32_t Call(const std::string& id, std::initializer_list<int32_t> args, int32_t result) {
    std::string line = "m" + id + "(";
    bool first = true;
    for (int32_t a : args) {
      line += (first ? "" : ",") + std::to_string(a);
      first = false;
    }
    m_log.push_back(line + ")");
    return result;
  }
  std::vector<std::string>& m_log;
};
