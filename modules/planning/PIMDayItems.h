#pragma once
// CPIMDayItems: what a month panel shows for one day. Day-schedule panels
// pack their counts as normal + 65535 x secret; document panels count
// documents and keep a picture per record (attached later, not owned).
#include <cstdint>
#include <string>
#include <vector>

class QPixmap;

struct CPIMDayItems {
  int day = 0;
  int countA = 0;
  int countB = 0;
  std::vector<std::string> texts;  // CP932
  std::vector<uint32_t> values;
  std::vector<uint32_t> ids;
  std::vector<uint32_t> numbers;
  std::vector<const QPixmap*> objects;
  std::vector<uint32_t> secrets;
};
