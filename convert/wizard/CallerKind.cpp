/*
 * Turns the number of the calling window's kind into a record kind, and picks from it the name an
 * export file starts with. For ways 3 and 4 the name depends on the switch here; for ways 1 and 2
 * the caller's kind plays no part.
 */
#include "CallerKind.h"

#include "CodePage.h"
#include "ExportWays.h"

int AttributeOfCallerKind(int callerKind) {
  switch (callerKind) {
    case 1:  // one-day view
    case 4:  // calendar
    case 7:  // schedule entry
    case 8:  // schedule list
      return 0;
    case 13:
    case 14: return 2;
    case 9:
    case 10: return 3;
    case 11:
    case 12: return 4;
    case 2:  // planning
    case 17:
    case 18:
    case 19:
    case 20: return 5;
    default: return -1;
  }
}

std::string ExportFileStem(int way, int attribute, int callerKind) {
  std::string stem;
  if (way == 1 || way == 2) {
    stem = GetExportAttributeText(attribute);
  } else if (way == 3 || way == 4) {
    const int own = AttributeOfCallerKind(callerKind);
    if (own == 0) stem = Sj("スケジュール");  // a schedule list holds both kinds
    else if (own > 0) stem = GetExportAttributeText(own);
    else if (callerKind == 3) stem = Sj("情報ボード");
    else if (callerKind == 16) stem = Sj("ファイルボックス");
    else if (callerKind == 21) stem = Sj("書類");
  }
  // Kind 5 with way 3, for example, gets -1 and matches no branch, so the general name steps in.
  return stem.empty() ? Sj("エクスポート") : stem;
}
