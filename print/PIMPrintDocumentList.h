#pragma once
// CPIMPrintDocumentList: the document list (kind 21), one ruled row per
// selected document with its file name, the file's type as the shared MIME
// database describes it, the date of the file's last change and the
// record's display date. The rows are read once before the first page.
//
// A record that cannot be read, or that is marked secret while the print
// flag is 1, is left out; the rows follow one another without a gap.
#include "PrintLayout.h"
#include "PrintRect.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrintDC;
class CSelectTips;
class CULDAObj;

class CPIMPrintDocumentList : public CPrintLayout {
 public:
  explicit CPIMPrintDocumentList(int32_t printFlag);

  // False, with nothing loaded, when the document folder cannot be opened.
  bool LoadRecords(CULDAObj* obj, int32_t db, const CSelectTips& ids);
  void ClearRecords();
  // The type name (CP932) and the "%04d/%02d/%02d" date of the change of
  // the file at the CP932 path; false, with an empty date, when the file's
  // status cannot be read.
  static bool GetFileTypeAndDate(const std::string& path, std::string* type, std::string* date);

  void DrawListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale, int rows);

  bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) override;
  void DrawPage(const CPrintPage& page) override;
  int GetPrintCount(int) const override { return GetLoadedCount(); }

  int GetLoadedCount() const { return static_cast<int>(m_names.size()); }

 private:
  void AddRecord(CULDAObj* obj, const std::string& documents);

  std::vector<std::string> m_names;
  std::vector<std::string> m_types;
  std::vector<std::string> m_updates;
  std::vector<std::string> m_displayDates;
  int32_t m_printFlag;
};
