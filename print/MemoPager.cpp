#include "MemoPager.h"

#include "PageMm.h"

#include <algorithm>
#include <cstdlib>

int CMemoPager::LinesFitting(const CPageMm& pg, const CPrintRect& box) const {
  const int h = std::max(1, pg.dc->GetTextHeight());
  return std::max(1, std::abs(box.Height()) / h);
}

void CMemoPager::DrawFirst(const CPageMm& pg, const std::string& memo, CPrintRect box) {
  m_perPage = LinesFitting(pg, box);
  m_lines.Wrap(memo, box.Width(), *pg.dc);
  m_lineCount = m_lines.GetCount();
  DrawLines(pg, memo, box, 0);
}

void CMemoPager::DrawNext(const CPageMm& pg, const std::string& memo, CPrintRect box, bool remeasure) {
  if (remeasure) m_perPage = LinesFitting(pg, box);
  if (m_next == 0) return;
  DrawLines(pg, memo, box, m_next);
}

void CMemoPager::DrawLines(const CPageMm& pg, const std::string& memo, CPrintRect box, int from) {
  const int to = std::min(from + m_perPage, m_lineCount);
  // A further page of another width wraps the memo to its own.
  if (!m_lines.IsWrapped(memo, box.Width())) m_lines.Wrap(memo, box.Width(), *pg.dc);
  for (int line = from; line < to; ++line) {
    std::string text = m_lines.GetLine(memo, line);
    textfit::CrLfToSpc(text);
    // Text boxes grow downward as their top goes down (y is negative).
    box.top -= pg.Text(text, box, CPrintDC::kNoPrefix);
  }
  m_next = m_lineCount - from > m_perPage ? from + m_perPage : 0;
}
