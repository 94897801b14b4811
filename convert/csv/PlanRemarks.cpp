/*
 * Turns the flat string lists that SplitPlanRemarks makes of a remarks field into typed milestones
 * and details, appended to the caller's vectors.
 */
#include "PlanRemarks.h"

#include "CsvDecoders.h"

void DecodePlanRemarks(const std::string& remarks, std::vector<SPlanMilestone>& milestones,
                       std::vector<SPlanDetail>& details) {
  std::vector<std::string> miles, parts;
  SplitPlanRemarks(remarks, miles, parts);
  // Three strings make a milestone: name, date, colour. An incomplete last group is ignored.
  for (size_t i = 0; i + 2 < miles.size(); i += 3) {
    SPlanMilestone milestone;
    ParseColor(&milestone.colour, miles[i + 2]);
    if (ParseDate(milestone.day, miles[i + 1]) != 1) continue;
    milestone.name = miles[i];
    milestones.push_back(std::move(milestone));
  }
  for (size_t i = 0; i + 4 < parts.size(); i += 5) {
    SPlanDetail detail;
    ParseColor(&detail.colour, parts[i + 3]);
    ParsePosition(&detail.position, parts[i + 4]);
    if (detail.position < 1 || detail.position > 10) detail.position = 1;
    // A bad date drops the whole detail, unlike a bad position.
    if (ParseDate(detail.start, parts[i + 1]) != 1 || ParseDate(detail.end, parts[i + 2]) != 1) continue;
    detail.name = parts[i];
    details.push_back(std::move(detail));
  }
}
