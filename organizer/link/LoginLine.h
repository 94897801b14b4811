#pragma once
// The organizer's login line and the checks made on it before a link-up.
//
// Form: an optional double quote, "SYSTEM PCLINK INIT", a blank, the
// partner name, a blank, the version, a blank, a number, then one closing
// character (two when the line began with the quote). The last word before
// the closing is the number, the one before it the version, and the name
// all between the opening words and the blank before the version. A line
// too short for that form, or with an empty name, version or number, is
// refused: nothing is read past its end.
#include <optional>
#include <string>
#include <vector>

struct CLoginLine {
  std::string name;
  std::string version;
  std::string number;
};

bool IsLoginLine(const std::vector<unsigned char>& block);
std::optional<CLoginLine> ParseLoginLine(const std::vector<unsigned char>& block);
// The version rule of both partners: first character '1', third '0'.
bool IsAcceptedVersion(const std::string& version);

// The MD5 digest of RFC 1321 over the text's bytes, 32 lower-case
// hexadecimal digits.
std::string Md5Hex(const std::string& text);
// The database's secret password in the form the login compares: the kit
// keeps the password as it was given, so a stored text that is not yet a
// digest is turned into one here (an empty one stays empty).
std::string SecretPasswordDigest(const std::string& stored);

// The partner password from its stored form (see PartnerPasswd.cpp).
std::string UnscramblePartnerPasswd(const std::string& setData, const std::string& setCode,
                                    const std::string& machineId);
