#pragma once
// A change notice's list stays the engine's until the receiver hands it back
// with FreeAdviseData(kind). The guard hands it back when the receiver's
// scope ends, on every path (an early return, an exception from a slot).
#include <cstdint>

class CULDAObj;

class CAdviseDataGuard {
 public:
  CAdviseDataGuard(CULDAObj& obj, int32_t kind) : m_obj(&obj), m_kind(kind) {}
  ~CAdviseDataGuard();
  CAdviseDataGuard(const CAdviseDataGuard&) = delete;
  CAdviseDataGuard& operator=(const CAdviseDataGuard&) = delete;

 private:
  CULDAObj* m_obj;
  int32_t m_kind;
};
