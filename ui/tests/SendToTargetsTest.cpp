// Sending a file to a Send To target that cannot start: the words the
// user is shown say why, in Japanese, naming the target.
#include "SendToTargets.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SendToTargets, ATargetThatCannotStartIsToldInTheUsersWords) {
  CDesktopEntry broken;
  broken.name = "壊れた送り先";
  broken.exec = "viewer \"unclosed %f";
  CDesktopEntry gone;
  gone.name = "消えたビューア";
  gone.exec = korvtest::TestDir() + "/no-such-program %f";
  const struct {
    const CDesktopEntry* target;
    std::string said;
  } cases[] = {
      {&broken, "送る先「壊れた送り先」のコマンド行が正しくないため、プログラムを起動できません。"
                "送る先の設定を確かめてください。"},
      {&gone, "送る先「消えたビューア」のプログラム " + korvtest::TestDir() + "/no-such-program を起動できませんでした。"},
  };
  const std::string file = korvtest::TestDir() + "/doc.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target->name);
    std::string error;
    EXPECT_FALSE(StartSendToTarget(*c.target, file, &error));
    EXPECT_EQ(error, c.said);
  }
}

}  // namespace
