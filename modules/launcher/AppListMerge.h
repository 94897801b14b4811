#pragma once
// Two launchers on one data folder each keep the list as they read it; the
// one that saves writes its own changes onto the list as the file holds it
// by then, so that neither loses what the other saved meanwhile.
//
// An entry is known by its program and arguments (without case), as the
// additions by hand look it up (CAppListStore::Classify). What this window
// changed is what differs between base (the list as it read or last wrote
// the file) and mine (its lists now):
//   - an entry of mine that base lacks was added: it joins stored unless
//     stored has it already (the other window added it, or kept it as it
//     chose: theirs stands);
//   - an entry of base that mine lacks was dropped: it leaves stored;
//   - an entry of both that differs was changed (renamed, moved between
//     registered and excluded, given another icon): each field that
//     differs is written onto stored's entry, the others stay as stored
//     has them; when stored no longer has it, it joins again as mine has
//     it, so that the change is not lost;
//   - an entry of both that mine left as it was stays as stored has it
//     (changed, or dropped, by the other window).
// Entries named twice are matched first to first. The answer is stored so
// changed, in stored's order with the additions after it.
#include "AppEntry.h"

CAppList MergeAppListChanges(const CAppList& base, const CAppList& mine, const CAppList& stored);
