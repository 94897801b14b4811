#pragma once
// The conditions of one run (which kinds, the schedules' period) and the
// texts the run shows about them (CP932).
#include "PIMTime.h"

#include <string>

struct CDupConditions {
  bool schedule = true;
  bool action = true;
  bool address = true;
  CPIMTime startDay;  // zero time: none
  CPIMTime endDay;
};

// The message that refuses the conditions, or empty when they can run.
std::string ValidateDupConditions(const CDupConditions& c);

// The notice of the kinds that were searched and found nothing, in the
// order schedules, action items, addresses; empty when every searched kind
// found something.
std::string NoDuplicatesNotice(bool scheduleEmpty, bool actionEmpty, bool addressEmpty);

// The notice of a search the user stopped: that it was stopped, and the
// groups of duplicates it found by then (groups of schedules, action items,
// addresses), which the result lists show; never that none exist.
std::string DupStoppedNotice(const int groups[3]);
