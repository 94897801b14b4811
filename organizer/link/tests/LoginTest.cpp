// The login line, the version rule, the digests and the partner password.
#include "LoginLine.h"
#include "Truvel.h"

#include "KitStatus.h"
#include "Registry.h"
#include "SyndrelEngine.h"
#include "TestEnv.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace {

// Gives a literal the byte vector form that ParseLoginLine takes. The length comes from the
// string, so a trailing 0x1A goes in like the other characters.
std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The last word is the number, the one before it the version, and what is left after INIT is the
// name. A name may therefore hold a space: "LX-K 500 1.0 3" gives "LX-K 500", "1.0" and "3". With
// only "1.0 1" after INIT no name remains, and the line is refused.
TEST(LoginLine, TheWordsAreTakenFromTheEndAndShortLinesAreRefused) {
  const struct {
    const char* line;
    const char* name;  // null: refused
    const char* version;
    const char* number;
  } rows[] = {
      {"SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\n", "ORVASK-ADDIN", "1.0", "1"},
      {"\"SYSTEM PCLINK INIT LX-K 500 1.0 3\"\x1A", "LX-K 500", "1.0", "3"},
      {"SYSTEM PCLINK INIT", nullptr, nullptr, nullptr},
      {"SYSTEM PCLINK INIT \n", nullptr, nullptr, nullptr},
      {"SYSTEM PCLINK INIT 1.0 1\n", nullptr, nullptr, nullptr},
      {"SYSTEM PCLINK INIT  1.0 1\n", nullptr, nullptr, nullptr},
      {"\"SYSTEM PCLINK INIT A 1.0 1\"", nullptr, nullptr, nullptr},  // one closing short
      {"\"SYSTEM PCLINK INIT A 1.0 1\n", nullptr, nullptr, nullptr},
      {"SYSTEM PCLINK INIX A 1.0 1\n", nullptr, nullptr, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    const auto parsed = ParseLoginLine(Bytes(r.line));
    // A refused row ends here, since there is no result for the field checks below to read.
    if (!r.name) {
      EXPECT_FALSE(parsed);
      continue;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, r.name);
    EXPECT_EQ(parsed->version, r.version);
    EXPECT_EQ(parsed->number, r.number);
  }
  // Both accepted versions begin with "1.0", and "1.05" shows that more may follow. "1." shows
  // that the zero cannot be left out.
  EXPECT_TRUE(IsAcceptedVersion("1.0"));
  EXPECT_TRUE(IsAcceptedVersion("1.05"));
  EXPECT_FALSE(IsAcceptedVersion("2.0"));
  EXPECT_FALSE(IsAcceptedVersion("1.1"));
  EXPECT_FALSE(IsAcceptedVersion("1."));
}

TEST(LoginLine, DigestsFollowRfc1321AndAPlainStoredPasswordIsDigestedOnce) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "9098b617171e5464c43a69093fed6963");
  // The plain password and its 32-digit digest must give the same answer. Digesting the second
  // again would change it, and a password stored in either form would no longer compare equal.
  EXPECT_EQ(SecretPasswordDigest("abc"), "9098b617171e5464c43a69093fed6963");
  EXPECT_EQ(SecretPasswordDigest("9098b617171e5464c43a69093fed6963"), "9098b617171e5464c43a69093fed6963");
  EXPECT_EQ(SecretPasswordDigest(""), "");
}

TEST(PartnerPasswd, UnscramblingAndItsRefusals) {
  const std::string data = "0102030405060708090a";
  // Twenty hex digits are ten bytes of data, and ten bytes come out. The expected value is built
  // from a literal, which works because none of its bytes is zero; a zero would cut it short.
  EXPECT_EQ(UnscramblePartnerPasswd(data, "ABC", "0123456789ABCDEF"),
            std::string("\x1b\x1a\x1d\x1e\xa2\xa2\xa2\x06\x87\x07"));
  EXPECT_EQ(UnscramblePartnerPasswd(data, "ABC", std::string(16, '0')), "");
  // Each refusal changes one argument of the accepted call: here the identity has 15 digits
  // instead of 16. Below, the data is two bytes long, the code is missing, or the data keeps its
  // length but starts with "zz", which is not hex.
  EXPECT_EQ(UnscramblePartnerPasswd(data, "ABC", "0123456789ABCDE"), "");
  EXPECT_EQ(UnscramblePartnerPasswd("0102", "ABC", "0123456789ABCDEF"), "");
  EXPECT_EQ(UnscramblePartnerPasswd(data, "", "0123456789ABCDEF"), "");
  EXPECT_EQ(UnscramblePartnerPasswd("zz02030405060708090a", "ABC", "0123456789ABCDEF"), "");
}

TEST(PartnerPasswd, TheExportsReadTheDatabaseSettingsAndTheMachineIdentity) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "first";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  // Starts filled, so that the check after the call proves the export clears the caller's text
  // when it finds no settings.
  std::string text = "x";
  ReadCommPartnerPasswdFromEST(&obj, db, text);
  EXPECT_EQ(text, "");
  ASSERT_TRUE(obj.EstFileWriteStr(db, "PDAInfo", "UserName", "LX-K500"));
  ASSERT_TRUE(obj.EstFileWriteStr(db, "Korvastel", "SetData", "0102030405060708090a"));
  ASSERT_TRUE(obj.EstFileWriteStr(db, "Korvastel", "SetCode", "ABC"));
  ReadCommPartnerPasswdFromEST(&obj, db, text);
  EXPECT_EQ(text, "");  // no machine identity yet
  // The identity comes from the registry, while the data and code come from the database. The
  // three values equal those of the direct call in the test above, so the same ten bytes are
  // expected.
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\syd3\\Syndrel", "MyMachineID", "0123456789ABCDEF"));
  ReadCommPartnerPasswdFromEST(&obj, db, text);
  EXPECT_EQ(text, std::string("\x1b\x1a\x1d\x1e\xa2\xa2\xa2\x06\x87\x07"));
  ReadCommPartnerNameFromEST(&obj, db, text);
  EXPECT_EQ(text, "LX-K500");
  obj.End();
}

// The engine's set-up keeps its machine identity where the link reads it:
// the partner password is unscrambled with it (it read as empty before any
// engine was set up), the identity stays the same from one set-up to the
// next, and one the link cannot take is made anew.
TEST(PartnerPasswd, TheEnginesSetUpGivesTheLinkItsMachineIdentity) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "first";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  ASSERT_TRUE(obj.EstFileWriteStr(db, "Korvastel", "SetData", "0102030405060708090a"));
  ASSERT_TRUE(obj.EstFileWriteStr(db, "Korvastel", "SetCode", "ABC"));
  std::string password = "x";
  ReadCommPartnerPasswdFromEST(&obj, db, password);
  // Holds only while the registry has no identity, so the one written by the previous test must
  // not carry over into this one.
  EXPECT_EQ(password, "");

  CSyndrelEngine::Options options;
  options.socketPath = korvtest::TestDir() + "/syd.sock";
  // Each call builds, starts, stops and destroys its own engine. An identity that survives to the
  // next call must have been kept outside the engine object.
  auto setUp = [&options] {
    CSyndrelEngine engine(options);
    EXPECT_TRUE(engine.Start());
    EXPECT_TRUE(engine.KeptSettings());
    engine.Stop();
  };
  setUp();
  // A missing value becomes an empty string, which the length check then reports.
  const std::string id = Registry::ReadString("Software\\Velto\\syd3\\Syndrel", "MyMachineID").value_or("");
  ASSERT_EQ(id.size(), 16u);
  // Reads the registry's file directly, because ReadString in this same process would not prove
  // that the identity was written out.
  std::ifstream in(korvtest::RegistryFile());
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find(id), std::string::npos);  // in the file, for the next program
  EXPECT_NE(id, std::string(16, '0'));
  ReadCommPartnerPasswdFromEST(&obj, db, password);
  // Needed beside the comparison below: a refused identity makes both sides empty, and they would
  // then compare equal.
  EXPECT_FALSE(password.empty());
  EXPECT_EQ(password, UnscramblePartnerPasswd("0102030405060708090a", "ABC", id));

  setUp();
  EXPECT_EQ(Registry::ReadString("Software\\Velto\\syd3\\Syndrel", "MyMachineID"), id);
  // One bad identity has the right length and the other is a digit short; UnscramblePartnerPasswd
  // refuses both. If the first were kept, only the inequality check would notice, and if the
  // second were kept, only the length check.
  for (const std::string& bad : {std::string(16, '0'), std::string("0123456789ABCDE")}) {
    ASSERT_TRUE(Registry::WriteString("Software\\Velto\\syd3\\Syndrel", "MyMachineID", bad));
    setUp();
    const auto made = Registry::ReadString("Software\\Velto\\syd3\\Syndrel", "MyMachineID");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->size(), 16u);
    EXPECT_NE(*made, std::string(16, '0'));
  }
  obj.End();
}

}  // namespace
