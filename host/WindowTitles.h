#pragma once
// What the host's window calls each window kind in its list.
#include <cstdint>

class QString;

QString WindowKindTitle(int32_t windowKind);
// Kinds the host's window offers (plans, milestones and detail plans are
// only asked for by other windows).
bool IsListedKind(int32_t windowKind);
