#pragma once
// A selection of record ids: what a module hands to printing, conversion,
// drag and drop and the host, and what folder operations take.
#include "DWordArray.h"

class CSelectTips : public CDWordArray {
 public:
  using CDWordArray::CDWordArray;

  // Removes the first entry equal to id; false when id is not in the list.
  bool UnSelectTipID(int32_t id);
};
