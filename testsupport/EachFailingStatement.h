#pragma once
// A command run with the storage failing at each of its statements in turn
// (the engine's fault seam, Sql.h), as a busy, full or broken database
// fails it, and then once whole: a table of cases over the positions, with
// what the command said checked against what another connection finds
// stored after each.
//
// For n = 1, 2, ...: prepare() with no fault armed (a fresh fixture, or the
// one the last case left), then command() with its n-th statement failing,
// then check(n, met): met is false once the command ran whole without
// reaching its n-th statement, which is the last case. Header only: the
// tests that use it link the engine.
#include "Sql.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace korvtest {

// The number of positions tried, the whole run included.
inline int64_t EachFailingStatement(const std::function<void()>& prepare, const std::function<void()>& command,
                                    const std::function<void(int64_t n, bool met)>& check, int64_t limit = 4000) {
  for (int64_t n = 1;; ++n) {
    SCOPED_TRACE("statement " + std::to_string(n));
    if (prepare) prepare();
    if (::testing::Test::HasFatalFailure()) return n;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    command();
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    check(n, ran >= n);
    if (ran < n || ::testing::Test::HasFatalFailure()) return n;
    if (n >= limit) {
      ADD_FAILURE() << "no end to the statements";
      return n;
    }
  }
}

}  // namespace korvtest
