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
// window that asked holds its close (it runs once the opening ends) and the
// others stand disabled as behind any box; the windows already open paint.
//
// kWindowsWithoutAsking is a fixed number, not worked out from the screen:
// the suite's record windows are 400 x 300 pixels and more, so a 1920 x 1080
// desktop shows about sixteen of them side by side and twenty are past a
// screenful; twenty windows hold some 35 MB and open within a second or two,
// no wait worth a box. A fixed number also asks the same on every screen,
// and a person who means to open a few more answers once.
#include <cstdint>
#include <functional>

class COstra;
class QWidget;

inline constexpr int kWindowsWithoutAsking = 20;

enum class EWindowsOpened { Declined, Stopped, Done };

// Opens count windows in turn: step(i) opens the i-th and answers whether
// the opening goes on (false: it ends there, as after 中止). Up to
// kWindowsWithoutAsking the steps run at once; beyond, the person is asked
// in window's name first and the steps run between events behind the box.
EWindowsOpened OpenWindowsInTurn(COstra& ostra, QWidget* window, int count, const std::function<bool(int)>& step);

// For tests: asked before each window of an opening between events; while
// it answers false the opening waits (the loop turns on). Empty: none.
void SetWindowsInTurnGate(std::function<bool()> gate);
