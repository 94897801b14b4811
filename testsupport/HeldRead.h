#pragma once
// A test's hold on a read that goes on between events and asks a gate at
// each of its turns (the read's own static setter, SetGate, takes the gate
// for as long as the hold lives): the read waits while open is false, and
// asked tells whether it has asked yet.
#include <functional>

namespace korvtest {

template <void (*SetGate)(std::function<bool()>)>
struct CHeldRead {
  bool open = false, asked = false;
  CHeldRead() {
    SetGate([this] {
      asked = true;
      return open;
    });
  }
  ~CHeldRead() { SetGate(nullptr); }
  CHeldRead(const CHeldRead&) = delete;
  CHeldRead& operator=(const CHeldRead&) = delete;
};

}  // namespace korvtest
