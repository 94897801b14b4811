#pragma once
// How a date's label stands in a printed header or calendar: a date that
// has a colour of its own (a holiday and the like) in that colour and the
// emphasis font, any other date in the regular font and the normal colour.
#include <QColor>
#include <QFont>

#include <cstdint>

class CPIMTime;
class CPrintDC;
class CULDAObj;

struct CDateLabelStyle {
  QFont regular;
  QFont emphasis;
  QColor normal;

  // Selects the colour and font of date's label on dc.
  void Select(CPrintDC* dc, int32_t db, CULDAObj* obj, const CPIMTime& date) const;
};
