#pragma once
// Two launchers on one data folder each keep the list as they read it; the
// one that saves writes its own changes onto the list as the file holds it
// by then, so that neither loses what the other saved meanwhile.
//
// An entry is known by its program and arguments (without case), as the
// additions by hand look it up (CAppListStore::Classify). What this window
// changed is what differs between base (the list it started from: as it
// was loaded, the desktop's programs included, or as it last wrote it) and
// mine (its lists now):
//   - an entry of mine that base lacks was added: it joins stored unless
//     stored has it already (the other window added it too: theirs stands);
//   - an entry of base that mine lacks was dropped: it leaves stored;
//   - an entry of both that differs was changed: each part that differs
//     (its state, registered or excluded; its name; its icon, file and
//     index together) is written onto stored's entry, the others stay as
//     stored has them;
//   - an entry of both that mine left as it was stays as stored has it
//     (changed, or dropped, by the other window).
// The same entry changed both ways is the other window's, saved first: a
// part both changed, each to its own value; an entry this window changed
// that the other dropped, or dropped when the other changed it; one both
// added, each otherwise. What the other saved stands, and this window's
// entry goes to *refused, so that the user is told, never overwritten
// silently.
// Entries named twice are matched first to first. The answer is stored so
// changed, in stored's order with the additions after it.
#include "AppEntry.h"

CAppList MergeAppListChanges(const CAppList& base, const CAppList& mine, const CAppList& stored,
                             CAppList* refused = nullptr);
