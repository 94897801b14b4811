#pragma once
// Suites starting at the same moment on one data folder, as child processes
// whose interleaving the test orders through the engine's seam
// (EngineSeams.h): each child tells the test every point it reaches, and
// stands still at the points it was started to hold at until the test lets
// it go. Each child starts the suite's databases as the program does
// (CKitDatabases::EnsureDefault) and leaves what it was given and what it
// would show the user for the verdict.
#include "EngineSeams.h"

#include <initializer_list>
#include <string>
#include <vector>

class CStartingSuites {
 public:
  using CPoint = EngineSeams::CPoint;
  // Not a point of the engine: the child has ended.
  static constexpr CPoint kEnded = static_cast<CPoint>(0);

  // The suites' data folder and registry go under folder.
  explicit CStartingSuites(std::string folder);
  ~CStartingSuites();  // a child still running is killed
  CStartingSuites(const CStartingSuites&) = delete;
  CStartingSuites& operator=(const CStartingSuites&) = delete;

  // Starts a suite (role: what it stands for, in the verdict's words),
  // which stands still at each of holds it reaches; its number.
  int Start(const std::string& role, std::initializer_list<CPoint> holds = {});
  // Waits until suite n reaches one of points (kEnded: it ended) and answers
  // which; a point it holds at on the way is let go at once. false when
  // the suite never got there (it ended first; or nothing was heard from it
  // for a long time, when the test's order is wrong: the children are
  // killed, so that the verdict says so instead of the test hanging).
  bool Await(int n, std::initializer_list<CPoint> points, CPoint* reached = nullptr);
  // Lets suite n go on from the point it stands still at (none: nothing).
  void Release(int n);
  // Lets every suite go on for good and waits until all have ended.
  void Finish();

  // After Finish: empty when every suite started on a database that is
  // listed and whose file is there, all on the same one, with no file of
  // any other database left and no creation unfinished; otherwise what went
  // wrong, naming the suite, how it ended and the words it would show.
  std::string Verdict();

 private:
  struct CChild;
  bool Hear(int n, CPoint* point);  // the next point from suite n (kEnded at its end)
  void KillAll();

  std::string m_folder;
  std::vector<CChild> m_children;
  bool m_hung = false;
};
