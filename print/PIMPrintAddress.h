#pragma once
// CPIMPrintAddress: the address layout. Kind 11 prints five records a page,
// each as a personal and an office box with every number; kind 12 a ruled
// address book of one row a record (option 1 the personal columns first,
// any other the office columns first); kind 108 six records a page as a
// personal and an office card with the face picture. The records are read
// once before the first page; the card page reads each face picture while
// it draws.
//
// A record that cannot be read, or that is marked secret while the print
// flag is 1, is left out; the pages fill with the records that remain.
#include "PrintLayout.h"
#include "PrintRect.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrintDC;
class CSelectTips;
class CULDAObj;
struct CPageMm;

class CPIMPrintAddress : public CPrintLayout {
 public:
  // One record's texts, each cut to 256 bytes; the addresses on one line.
  struct Entry {
    int32_t id = 0;
    std::string name, company, section, position;
    std::string officeTel1, officeTel2, officeCellular, officePager, officeFax, officeZip, officeAddress, officeEmail;
    std::string personalTel, personalFax, personalZip, personalAddress, personalCellular, personalEmail,
        personalPager;
  };

  explicit CPIMPrintAddress(int32_t printFlag);

  // False, with nothing loaded, when the address folder cannot be opened.
  bool LoadRecords(CULDAObj* obj, int32_t db, const CSelectTips& ids);
  void ClearRecords() { m_entries.clear(); }

  void DrawAddressPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale);
  void DrawAddressBookPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int option, int paper,
                           float scale, int rows);
  void DrawCardPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale);

  bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) override;
  void DrawPage(const CPrintPage& page) override;
  int GetPrintCount(int) const override { return GetLoadedCount(); }

  int GetLoadedCount() const { return static_cast<int>(m_entries.size()); }
  const Entry& GetEntry(int i) const { return m_entries[static_cast<size_t>(i)]; }

 private:
  Entry ReadEntry(CULDAObj* obj) const;
  void DrawTitle(const CPageMm& pg, const char* titleUtf8) const;
  // A text written left in a box one text height tall, half a text height
  // below the anchor y.
  void TextLine(const CPageMm& pg, const std::string& text, double x1, double y, double x2, bool cut) const;
  void DrawPersonalBox(const CPageMm& pg, const Entry& e, double x0, double y0) const;
  void DrawOfficeBox(const CPageMm& pg, const Entry& e, double x0, double y0) const;
  void DrawCard(const CPageMm& pg, const Entry& e, double x0, double y0, bool office) const;
  void DrawFace(const CPageMm& pg, int32_t id, double x0, double y0) const;

  std::vector<Entry> m_entries;
  CULDAObj* m_obj = nullptr;
  int32_t m_db = 0;
  int32_t m_printFlag;
};
