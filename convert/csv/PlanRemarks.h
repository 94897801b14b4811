#pragma once
// The milestones and detail plans a plan's remarks field carries, decoded
// as the import stores them.
#include <string>
#include <vector>

#include "PIMTime.h"

struct SPlanMilestone {
  std::string name;
  CPIMTime day;
  int colour = 255;
};

struct SPlanDetail {
  std::string name;
  CPIMTime start, end;
  int colour = 0xFFFF00;
  int position = 1;  // 1-10
};

// Each milestone and detail plan whose dates are dates, in the field's
// order; a colour that is none keeps the default, a row outside 1-10 is
// row 1.
void DecodePlanRemarks(const std::string& remarks, std::vector<SPlanMilestone>& milestones,
                       std::vector<SPlanDetail>& details);
