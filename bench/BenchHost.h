#pragma once
// The host control the window benchmarks hand their windows: one database, and the few answers a
// benchmark sets; everything else is the stub's.

#include "HostControlFactory.h"
#include "HostIds.h"
#include "StubHostControl.h"

#include <cstdint>
#include <memory>

class CBenchHost : public CStubHostControl {
 public:
  struct CAnswers {
    int32_t secretMode = 0;
    int32_t recordId = 0;  // 0: the stub's answer
    int32_t windowWidth = 0, windowHeight = 0;
  };
  explicit CBenchHost(int32_t db) : m_db(db) {}
  CBenchHost(int32_t db, CAnswers answers) : m_db(db), m_answers(answers) {}
  int32_t GetProperty(int32_t id) override {
    if (id == HostProp_DatabaseId) return m_db;
    if (id == HostProp_RecordId && m_answers.recordId != 0) return m_answers.recordId;
    if (id == HostProp_WindowWidth && m_answers.windowWidth != 0) return m_answers.windowWidth;
    if (id == HostProp_WindowHeight && m_answers.windowHeight != 0) return m_answers.windowHeight;
    return CStubHostControl::GetProperty(id);
  }
  int32_t GetSecretMode(int32_t) override { return m_answers.secretMode; }

 private:
  int32_t m_db;
  CAnswers m_answers{};
};

// Every window made from now on gets a bench host on db with these answers.
inline void UseBenchHost(int32_t db, CBenchHost::CAnswers answers = {}) {
  SetHostControlFactory([db, answers](IHostEventTarget*) { return std::make_unique<CBenchHost>(db, answers); });
}
