// The date of a database's last backup, as the engine gives it: 14 digits,
// year (4), month, day, hour, minute, second (2 each), in local time.
#include "ULDAObj.h"

#include "PIMTime.h"

#include <cctype>

namespace {

bool Number(const std::string& text, size_t at, size_t n, int* value) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    v = v * 10 + (text[i] - '0');
  }
  *value = v;
  return true;
}

}  // namespace

bool CULDAObj::GetBackupDate(int32_t db, CPIMTime& when) {
  std::string text;
  if (!m_ulda.GetBackupDate(db, text)) return false;
  int y, mo, d, h, mi, s;
  // A text that is not 14 digits is no date: refuse it rather than read past it.
  if (text.size() < 14 || !Number(text, 0, 4, &y) || !Number(text, 4, 2, &mo) || !Number(text, 6, 2, &d) ||
      !Number(text, 8, 2, &h) || !Number(text, 10, 2, &mi) || !Number(text, 12, 2, &s)) {
    return false;
  }
  when = CPIMTime(y, mo, d, h, mi, s, -1);
  return true;
}
