#pragma once
// What the host calls each window kind, in its list and in its messages;
// empty for a kind the suite does not know.
#include <cstdint>

class QString;

QString WindowKindTitle(int32_t windowKind);
// Kinds the host's window offers (plans, milestones and detail plans are
// only asked for by other windows).
bool IsListedKind(int32_t windowKind);
