#pragma once
// A command over many records, failed at each of its statements in turn
// (EachFailingStatement.h): what it said is checked against what another
// connection finds stored. Said done, the whole change is stored (the
// state a run with nothing failing leaves); said failed, none of it is;
// and it says failed exactly when it reported a message. The tests of a
// list's commands keep a table of NamedCommand rows and call this from
// their TEST_P. Header only: the tests that use it link the engine.
#include "EachFailingStatement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korvtest {

// One row of a table of commands: its name (the test's name) and how it runs.
template <class Signature>
struct NamedCommand {
  const char* name;
  std::function<Signature> run;
};

template <class Signature>
void PrintTo(const NamedCommand<Signature>& command, std::ostream* os) {
  *os << command.name;
}

// make(): a fresh fixture, the records the command works on, as they stand
// before it. open(): the command's data object, made anew for each run.
// command(data, fixture): runs it; whether it answered done. state(): what
// another connection finds stored. At least one position must be said
// failed, and with someSaidDone at least one said done. Records the
// positions tried ("positions") and those said failed ("saidFailed").
template <class Data, class Fixture>
void SaidDoneIsStoredWholeAndSaidFailedStoresNothing(const std::function<Fixture()>& make,
                                                     const std::function<Data()>& open,
                                                     const std::function<bool(Data&, const Fixture&)>& command,
                                                     const std::function<std::string()>& state,
                                                     bool someSaidDone = false) {
  // What the command stores when nothing fails.
  make();
  const std::string before = state();
  {
    Data data = open();
    ASSERT_TRUE(command(data, make()));
  }
  const std::string done = state();
  ASSERT_NE(done, before);

  Fixture fixture{};
  bool said = false;
  int saidDone = 0, saidFailed = 0;
  const int64_t positions = EachFailingStatement(
      [&] { fixture = make(); },
      [&] {
        Data data = open();
        std::vector<int> reported;
        data.SetErrorSink([&reported](int message, int, int32_t) { reported.push_back(message); });
        said = command(data, fixture);
        EXPECT_EQ(said, reported.empty()) << "a failure said as done, or the other way round";
        ++(said ? saidDone : saidFailed);
      },
      [&](int64_t, bool) {
        EXPECT_EQ(state(), said ? done : before)
            << (said ? "said done, not stored whole" : "said failed, stored in part");
      });
  EXPECT_GT(saidFailed, 0);
  if (someSaidDone) EXPECT_GT(saidDone, 0);
  ::testing::Test::RecordProperty("positions", static_cast<int>(positions));
  ::testing::Test::RecordProperty("saidFailed", saidFailed);
}

}  // namespace korvtest
