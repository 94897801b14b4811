// The simulated organizer's side of a link-up: when it begins, how it
// answers under each partner's refusal form, and what it keeps.
#include "SimLinkUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs each table row on a link-up of its own, so the row with the reset cannot end the others,
// then follows one link-up through a password and a put to see what is recorded.
TEST(SimLinkUp, AnswersFollowThePartnersRefusalFormAndResetEndsTheLinkUp) {
  CSimOrganizer organizer;
  organizer.password = "pw";
  organizer.partnerPasswd = "partner";
  organizer.files = {"A:\\VADOZE.BOX", "A:\\VADOZE.BOX"};
  // The length 14 in the SYNC PUT row keeps the zero byte after the 13 characters of "SYNC PUT
  // mark", so a line ending in a zero instead of a line feed is tested too.
  const struct {
    const char* login;
    std::string line;
    const char* answer;  // null: none
  } rows[] = {
      {"SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", "USER\n", "OK\tORVASK\tpw\tORV-0001\x1A"},
      {"SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", "FILES\n", "OK\tA:\\VADOZE.BOX\tA:\\VADOZE.BOX\x1A"},
      {"SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", "WHAT\n", "NG unknown\x1A"},
      {"\"SYSTEM PCLINK INIT LX-K500 1.0 1\"\x1A", "WHAT", "\"NG\"\x1A"},
      {"\"SYSTEM PCLINK INIT LX-K500 1.0 1\"\x1A", "PASSWORD partner\n", "OK\x1A"},
      {"\"SYSTEM PCLINK INIT LX-K500 1.0 1\"\x1A", "PASSWORD other\n", "\"NG\"\x1A"},
      {"SYSTEM PCLINK INIT LX-K500 1.0 1\x1A", std::string("SYNC PUT mark\0", 14), "OK\x1A"},
      {"SYSTEM PCLINK INIT LX-K500 1.0 1\x1A", "SYSTEM RESET\n", nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line.c_str());
    CSimLinkUp sim(organizer);
    ASSERT_TRUE(sim.BeginWith(r.login));
    const auto answer = sim.Answer(r.line);
    if (!r.answer) {
      EXPECT_FALSE(answer);
      EXPECT_FALSE(sim.Active());
      continue;
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, r.answer);
    EXPECT_TRUE(sim.Active());
  }
  CSimLinkUp sim(organizer);
  // A text that is no login leaves the object usable: the same sim begins with the next one.
  EXPECT_FALSE(sim.BeginWith("S,record\r\n\x1A"));
  ASSERT_TRUE(sim.BeginWith("SYSTEM PCLINK INIT LX-K500 1.0 1\x1A"));
  sim.Answer("PASSWORD partner\n");
  sim.Answer("SYNC PUT synced 2\n");
  // The organizer keeps what was put on it, and never a password.
  EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"PASSWORD", "SYNC PUT synced 2"}));
  // Only the text after "SYNC PUT " is kept, without the line feed.
  EXPECT_EQ(sim.Kept(), std::vector<std::string>{"synced 2"});
}

}  // namespace
