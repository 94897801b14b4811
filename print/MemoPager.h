#pragma once
// The memo of a record page, wrapped to its box and printed over as many
// pages as it needs: the first page measures how many lines there are and
// how many fit, each page prints the lines from where the last one stopped,
// and the continuation line stays nonzero while lines remain. The memo is
// wrapped once, on its first page.
#include "PrintRect.h"
#include "TextFit.h"

#include <string>

struct CPageMm;

class CMemoPager {
 public:
  // The first page: measures and prints from line 0 in box (scaled).
  void DrawFirst(const CPageMm& pg, const std::string& memo, CPrintRect box);
  // A continuation page from the continuation line; remeasure takes the
  // lines a page holds from this box (the box may differ from the first's).
  void DrawNext(const CPageMm& pg, const std::string& memo, CPrintRect box, bool remeasure);
  void Clear() { m_next = 0; }

  int GetNext() const { return m_next; }
  int GetLineCount() const { return m_lineCount; }
  int GetLinesPerPage() const { return m_perPage; }

 private:
  int LinesFitting(const CPageMm& pg, const CPrintRect& box) const;
  void DrawLines(const CPageMm& pg, const std::string& memo, CPrintRect box, int from);

  textfit::CWrappedLines m_lines;
  int m_next = 0;
  int m_lineCount = 0;
  int m_perPage = 0;
};
