/*
 * One colour lookup decides both text colour and font; a colour of 0 counts as none.
 */
#include "DateLabelStyle.h"

#include "PageMm.h"
#include "PrintServices.h"

void CDateLabelStyle::Select(CPrintDC* dc, int32_t db, CULDAObj* obj, const CPIMTime& date) const {
  const COLORREF colour = GetPrintServices().GetDateColor(db, obj, date);
  dc->SetTextColor(colour ? CPageMm::ToColor(colour) : normal);
  dc->SelectFont(colour ? emphasis : regular);
}
