#pragma once
// The organizer link as a person meets it, for the end-to-end tests: memos
// put into the database, the memo list opened, a memo sent from its 通信
// menu, the link's boxes found with their stop, and the suite CSV texts the
// simulated organizer sends.
//
// The link gives a stopped engine the stop bound (the link's setting) to
// answer a stop or the link's end. A test whose engine stays stopped sets
// the smallest bound, since any gives the same verdict; one whose engine
// answers sets a bound far beyond any delay, so that the engine's answer,
// ordered by its gates, and never the clock, decides.
#include "WindowSteps.h"

#include "WinTypes.h"

#include <QString>

#include <string>

class QPushButton;

class COrganizerSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  int32_t PutMemo(const char* text);
  bool OpenList();
  CPIMListCtrl* Rows();
  // The memo's row clicked, then 通信 → 選択ﾃﾞｰﾀ送信; the ready prompt is
  // answered OK.
  bool Send(int32_t id);
  using CWindowSteps::Count;
  using CWindowSteps::FindByMemo;
  using CWindowSteps::RowOf;

 private:
  QMainWindow* m_list = nullptr;
};

namespace organizersteps {

// The stop bounds (milliseconds) of an engine that answers and of one that
// stays stopped.
constexpr DWORD kAnswerBoundMs = 3600 * 1000;
constexpr DWORD kNoAnswerBoundMs = 1;
// The link's stop bound set as a person sets it.
void SetStopBound(DWORD ms);

// The ready prompt of a send.
extern const char* const kReady;

// The shown box of the organizer link titled title, with its button named
// text that a person can press; null when there is none.
QPushButton* StopButtonOf(const QString& title, const QString& text = QStringLiteral("中断"));

// A suite CSV text of the organizer: a heading, then count memos named
// prefix and their number, each a line.
std::string MemoText(int count, const std::string& prefix);

}  // namespace organizersteps
