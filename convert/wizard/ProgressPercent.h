#pragma once
// The percentages the progress pages show. The export counts records and
// carries the fraction of a percent from notice to notice; the import adds
// up amounts of its own unit against a total. Both land on 100 exactly when
// the last notice arrives, and report a change only when the shown value moves.
#include <string>

class CExportPercent {
 public:
  // i of n records done. Returns true when the shown percentage changed.
  bool Step(int i, int n);
  int GetPercent() const { return m_shown < 100 ? m_shown : 100; }

 private:
  int m_shown = 0;
  double m_carry = 0.0;
};

class CImportPercent {
 public:
  // done more units of total. Returns true when the shown percentage changed.
  bool Add(long long done, long long total);
  int GetPercent() const { return m_shown; }

 private:
  int m_shown = 0;
  long long m_done = 0;
};

// "%3d% 終了" as the progress pages show it (UTF-8, for the window).
std::string FormatPercentText(int percent);

// The result page's counts: both right-aligned to the wider one, each with 件.
struct SResultCountTexts {
  std::string dataCount;        // UTF-8
  std::string registeredCount;  // UTF-8
};
SResultCountTexts FormatResultCounts(int dataCount, int registeredCount);
// The export result's single count.
std::string FormatExportCount(int count);
