#pragma once
// CSimLinkUp: the simulated organizer's side of a link-up. It begins when
// the organizer sends its login line (an optional double quote, "SYSTEM
// PCLINK INIT", the name, the version, the number) and answers the command
// lines of the stand-in manager and link libraries (synclink/SyncCommand.h)
// until "SYSTEM RESET". A partner whose name starts with "LX-K" refuses
// with the quoted "NG"; the add-in refuses with "NG " and a reason.
//
// Passwords travel in plain text as the link libraries require; the
// organizer keeps the command lines it saw for tests, with the password
// of "PASSWORD" left out.
#include <optional>
#include <string>
#include <vector>

struct CSimOrganizer {
  std::string user = "ORVASK";
  std::string password;  // the suite's password as set on the organizer
  std::string identity = "ORV-0001";
  std::vector<std::string> files;  // the file table: pairs of names
  std::string partnerPasswd;       // what it accepts from PASSWORD
  std::vector<std::string> records = {"S,meeting", "D,address"};
};

class CSimLinkUp {
 public:
  explicit CSimLinkUp(const CSimOrganizer& organizer) : m_organizer(organizer) {}

  // True when text is a login line; the link-up begins.
  bool BeginWith(const std::string& text);
  bool Active() const { return m_active; }
  // The answer to one command line (0x1A at its end), none for SYSTEM
  // RESET, which ends the link-up.
  std::optional<std::string> Answer(const std::string& line);

  const std::vector<std::string>& Lines() const { return m_lines; }
  const std::vector<std::string>& Kept() const { return m_kept; }

 private:
  std::string Refusal(const std::string& reason) const;

  const CSimOrganizer& m_organizer;
  bool m_active = false;
  bool m_partner = false;
  std::vector<std::string> m_lines;
  std::vector<std::string> m_kept;  // texts of SYNC PUT
};
