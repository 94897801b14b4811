/*
 * Answers the text commands of a link-up from the fields of a CSimOrganizer, which is held by
 * reference and must outlive this object. BeginWith recognises the login line and settles which
 * form refusals take. Answer then logs each command and chooses the reply by its first word, until
 * a reset clears the active flag.
 */
#include "SimLinkUp.h"

namespace {
constexpr char kLogin[] = "SYSTEM PCLINK INIT ";

std::string Ok(const std::vector<std::string>& fields) {
  std::string text = "OK";
  for (const std::string& f : fields) text += "\t" + f;
  return text + "\x1A";
}
}  // namespace

bool CSimLinkUp::BeginWith(const std::string& text) {
  const size_t at = !text.empty() && text[0] == '"' ? 1 : 0;
  // sizeof counts the closing zero, hence the - 1. A match here also proves that the text reaches
  // the position where the name is compared next.
  if (text.compare(at, sizeof kLogin - 1, kLogin) != 0) return false;
  m_active = true;
  m_partner = text.compare(at + sizeof kLogin - 1, 4, "LX-K") == 0;
  return true;
}

std::string CSimLinkUp::Refusal(const std::string& reason) const {
  return m_partner ? std::string("\"NG\"\x1A") : "NG " + reason + "\x1A";
}

std::optional<std::string> CSimLinkUp::Answer(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\0' || line.back() == '\n' || line.back() == '\x1A')) line.pop_back();
  // Without a blank, find gives npos, so the verb becomes the whole line and rest stays empty.
  const size_t blank = line.find(' ');
  const std::string verb = line.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  m_lines.push_back(verb == "PASSWORD" ? verb : line);
  const CSimOrganizer& o = m_organizer;
  if (line == "SYSTEM RESET") {
    m_active = false;
    return std::nullopt;
  }
  if (verb == "USER") return Ok({o.user, o.password, o.identity});
  if (verb == "FILES") return Ok(o.files);
  if (verb == "ADDRAPP" || verb == "DISP") return Ok({});
  if (verb == "PASSWD") return Ok({o.password});
  if (verb == "PASSWORD") return rest == o.partnerPasswd ? Ok({}) : Refusal("password");
  if (verb == "ID") return Ok({o.identity});
  if (line == "SYNC LIST") return Ok(o.records);
  // rfind at position 0 tests for a prefix: "SYNC PUT S,x" keeps "S,x".
  if (verb == "SYNC" && rest.rfind("PUT ", 0) == 0) {
    m_kept.push_back(rest.substr(4));
    return Ok({});
  }
  if (verb == "ECHO") return rest + "\x1A";
  return Refusal("unknown");
}
