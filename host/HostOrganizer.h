#pragma once
// CHostOrganizer: the host's side of "send to organizer". It keeps one comm
// window of the organizer link for the life of the host: made and linked to
// the synchronisation engine at the first send, the line opened then and
// kept open afterwards so that what the organizer sends is received into
// the sending database. When the engine has gone since (it ended or was
// restarted), the next send links afresh. A failure is told to the user in
// words; a wait for the engine stopped with 中止 sends nothing and says
// nothing. At the host's end the line is closed and the engine let go, each
// waited for at most the link's stop bound (SydLinkWnd.h), so that a
// stopped engine does not hold the suite's close.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CSelectTips;
class CTruvelCommWnd;
class CULDAObj;

class CHostOrganizer {
 public:
  using Reporter = std::function<void(const std::string&)>;
  explicit CHostOrganizer(Reporter reporter);
  ~CHostOrganizer();
  CHostOrganizer(const CHostOrganizer&) = delete;
  CHostOrganizer& operator=(const CHostOrganizer&) = delete;

  // The send's result (0 also when the user declined or it was refused).
  int32_t Send(int32_t databaseId, CSelectTips* ids, int hideSecret);

 private:
  bool Connect(int32_t databaseId);
  void Drop();

  Reporter m_report;
  std::unique_ptr<CULDAObj> m_database;
  CTruvelCommWnd* m_window = nullptr;
  bool m_open = false;
};
