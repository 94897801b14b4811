/*
 * Turns progress and record counts into whole percentages and display texts. Step and Add return
 * true only when the shown percentage changes, so a caller can skip needless repaints.
 */
#include "ProgressPercent.h"

#include <algorithm>
#include <cstdio>

bool CExportPercent::Step(int i, int n) {
  if (n <= 0) return false;  // nothing announced: no division by zero
  // The fraction is carried over: with n = 8, one step adds 12 and keeps 0.5, the next adds 13.
  m_carry += 100.0 / n;
  const int step = static_cast<int>(m_carry);
  m_carry -= step;
  int next = m_shown + step;
  if (i == n) next = 100;
  if (next == m_shown) return false;
  m_shown = next;
  return true;
}

bool CImportPercent::Add(long long done, long long total) {
  m_done += done;
  int next = 100;
  if (total <= 0) return false;
  if (m_done != total) next = static_cast<int>(static_cast<double>(m_done) * 100.0 / static_cast<double>(total));
  // More done than announced, say 250 of 200, gives 125 and is held at 100.
  next = std::clamp(next, 0, 100);
  if (next == m_shown) return false;
  m_shown = next;
  return true;
}

std::string FormatPercentText(int percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%3d%% ", std::clamp(percent, 0, 100));
  return std::string(text) + "終了";
}

SResultCountTexts FormatResultCounts(int dataCount, int registeredCount) {
  // The longer number sets the width: 1200 and 35 give 4, so 35 gets two leading blanks.
  const int w = std::max(std::snprintf(nullptr, 0, "%d", dataCount), std::snprintf(nullptr, 0, "%d", registeredCount));
  char a[32];
  char b[32];
  std::snprintf(a, sizeof a, "%*d", w, dataCount);
  std::snprintf(b, sizeof b, "%*d", w, registeredCount);
  return {std::string(a) + "件", std::string(b) + "件"};
}

std::string FormatExportCount(int count) { return std::to_string(count) + "件"; }
