#pragma once
// Opening one window for each record of a selection, at the person's word.
//
// A selection of a hundred thousand opened one window after another inside
// one command: the window's thread made windows for minutes, none of them
// painted, the host's close unheard, gigabytes held until memory ran out and
// every unsaved edit went with the program. So an opening of more than
// kWindowsWithoutAsking windows is asked about first, naming how many (いいえ,
// the default, opens none); after はい the windows open one a turn of the
// event loop behind the suite's wait box, which counts them and whose 中止
// stops the opening where it is. What opened stays open. Meanwhile the
// window that asked holds its close and the others stand disabled as behind
// any box; the windows already open paint. A close of the asking window that
// comes meanwhile (the suite is going) ends the opening at its next turn, as
// 中止 does, and then runs.
//
// What could not be opened is never told one box a window: a hundred
// thousand records whose files are gone would be a hundred thousand boxes,
// each over the opening's own box and its 中止. A step notes it in the
// opening's CWindowsNotOpened instead, and the opening tells it once, when it
// ends or is stopped (how many, and the first few with their reasons); a
// window that is closing is told nothing.
//
// kWindowsWithoutAsking is a fixed number, not worked out from the screen:
// the suite's record windows are 400 x 300 pixels and more, so a 1920 x 1080
// desktop shows about sixteen of them side by side and twenty are past a
// screenful; twenty windows hold some 35 MB and open within a second or two,
// no wait worth a box. A fixed number also asks the same on every screen,
// and a person who means to open a few more answers once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class COstra;
class QWidget;

inline constexpr int kWindowsWithoutAsking = 20;

enum class EWindowsOpened { Declined, Stopped, Done };

// The windows an opening could not open, each with the words that say why
// (UTF-8, one line: "ファイルが見つかりません: a.txt").
class CWindowsNotOpened {
 public:
  // How many of the lines the box shows; the rest are counted.
  static constexpr size_t kShown = 10;

  void Add(std::string line);
  size_t Count() const { return m_count; }
  // The box's words: how many could not be opened, the first kShown lines,
  // then how many more. Empty when none.
  std::string Text() const;

 private:
  std::vector<std::string> m_first;
  size_t m_count = 0;
};

// Opens count windows in turn: step(i) opens the i-th and answers whether
// the opening goes on (false: it ends there, as after 中止). Up to
// kWindowsWithoutAsking the steps run at once; beyond, the person is asked
// in window's name first and the steps run between events behind the box.
// notOpened (may be null): where the steps note what they could not open;
// told in one box once the opening has ended, unless the window is closing.
EWindowsOpened OpenWindowsInTurn(COstra& ostra, QWidget* window, int count, const std::function<bool(int)>& step,
                                 CWindowsNotOpened* notOpened = nullptr);

// The question of an opening of count windows asked first, before anything
// of it is looked up (a selection's records looked for, RecordsToOpen.h):
// a selection of two hundred thousand was looked through, and only then
// asked about, and いいえ had waited for nothing. MayOpen: count is at most
// kWindowsWithoutAsking, or the answer was はい. While the scope stands, an
// opening of up to count windows (OpenWindowsInTurn, the host's opening of
// a list) goes on without asking again.
class CWindowsAskedFirst {
 public:
  CWindowsAskedFirst(COstra& ostra, QWidget* window, int count);
  ~CWindowsAskedFirst();
  CWindowsAskedFirst(const CWindowsAskedFirst&) = delete;
  CWindowsAskedFirst& operator=(const CWindowsAskedFirst&) = delete;

  bool MayOpen() const { return m_mayOpen; }

 private:
  bool m_mayOpen = true;
  int m_before = 0;
};

// For tests: asked before each window of an opening between events; while
// it answers false the opening waits (the loop turns on). Empty: none.
void SetWindowsInTurnGate(std::function<bool()> gate);
