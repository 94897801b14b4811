/*
 * Reads the last-modified time into a local CPIMTime and formats it to the second.
 */
#include "EditStamp.h"

#include "PIMTime.h"
#include "ULDAObj.h"

std::string EditStampOf(CULDAObj& obj) {
  CPIMTime when;
  return obj.GetLastModifiedTime(when) ? when.Format("%Y%m%d%H%M%S") : std::string();
}
