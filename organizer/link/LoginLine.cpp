/*
 * Recognises the organizer's login line, splits it into name, version and number, and prepares the
 * values checked against it. ParseLoginLine repeats the IsLoginLine test itself, so it can be
 * called on any block. The functions share no state.
 */
#include "LoginLine.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
constexpr char kLogin[] = "SYSTEM PCLINK INIT";
constexpr size_t kLoginLength = sizeof kLogin - 1;
}  // namespace

bool IsLoginLine(const std::vector<unsigned char>& block) {
  const size_t at = !block.empty() && block[0] == '"' ? 1 : 0;
  return block.size() >= at + kLoginLength && std::memcmp(block.data() + at, kLogin, kLoginLength) == 0;
}

std::optional<CLoginLine> ParseLoginLine(const std::vector<unsigned char>& block) {
  if (!IsLoginLine(block)) return std::nullopt;
  const bool quoted = block[0] == '"';
  const size_t start = (quoted ? 1 : 0) + kLoginLength;  // the blank before the name
  const size_t closing = quoted ? 2 : 1;
  // The text between the opening words and the closing characters.
  if (block.size() < start + 1 + closing) return std::nullopt;
  std::string body(block.begin() + static_cast<long>(start), block.end() - static_cast<long>(closing));
  if (body.empty() || body[0] != ' ') return std::nullopt;
  body.erase(0, 1);
  // Cutting from the right lets the name hold blanks: "My PC 1.0 7" has its last blanks at 9 and
  // 5, giving number "7", version "1.0" and name "My PC".
  const size_t lastBlank = body.rfind(' ');
  // A blank at 0 must stop here, since lastBlank - 1 would wrap and make the next search cover the
  // whole text.
  if (lastBlank == std::string::npos || lastBlank == 0) return std::nullopt;
  const size_t versionBlank = body.rfind(' ', lastBlank - 1);
  if (versionBlank == std::string::npos) return std::nullopt;
  CLoginLine line;
  line.number = body.substr(lastBlank + 1);
  line.version = body.substr(versionBlank + 1, lastBlank - versionBlank - 1);
  line.name = body.substr(0, versionBlank);
  if (line.number.empty() || line.version.empty() || line.name.empty()) return std::nullopt;
  return line;
}

bool IsAcceptedVersion(const std::string& version) {
  // The second character and all after the third are free: "1.05" passes, "1.10" does not.
  return version.size() >= 3 && version[0] == '1' && version[2] == '0';
}

std::string Md5Hex(const std::string& text) {
  const QByteArray digest = QCryptographicHash::hash(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                                     QCryptographicHash::Md5);
  return digest.toHex().toStdString();
}

std::string SecretPasswordDigest(const std::string& stored) {
  if (stored.empty()) return {};
  // Only lower-case digits count, the form Md5Hex gives; 32 characters with an upper-case "A" are
  // hashed.
  const bool isDigest = stored.size() == 32 && std::all_of(stored.begin(), stored.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
  return isDigest ? stored : Md5Hex(stored);
}
