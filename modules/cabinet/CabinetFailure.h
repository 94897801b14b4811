#pragma once
// Why a cabinet operation failed, in the words shown under what failed.
// The cabinet's failure boxes say what failed in their own words; this says
// why, for the causes a person can act on: the database held by another
// program (the suite's words for a save refused as busy), the cabinet
// changed by another program meanwhile so that the choice no longer stands,
// the shelf or box acted on (or dropped on) gone, a record dropped gone, a
// place the list as stored no longer has, or a shelf or the cabinet full. Each of those failures has
// shown the cabinet as stored again, and the words say so.
#include <cstdint>
#include <string>

// The cause as CP932 text, empty when the status tells nothing more.
std::string CabinetFailureCause(int32_t status);
