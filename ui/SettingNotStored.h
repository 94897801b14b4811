#pragma once
// Telling the person that a setting they changed in a window was not
// stored (the settings file did not take it): the window has kept the
// value in force, and a box says why (RegistryMessages::SettingNotChanged).
//
// A write that failed behind another program stopped in its own write also
// met a stall of the settings file, which the host tells once, when the
// event loop comes back to it (CRegistryStallNotice). The box here names
// that stall already, so the stalls met so far count as told: one box per
// stall, whichever window meets it first.
#include <QString>

#include <cstdint>

class QWidget;

// Shows the box over over (or the active window), right after the failed
// write; the caller brackets it as it brackets its other boxes.
void TellSettingNotStored(QWidget* over, const QString& setting);
// The same for a send whose protocol was not stored: nothing was sent.
void TellSendNotMade(QWidget* over);

// The stalls of the settings file told so far (a count of
// Registry::StallCount), and marking every stall met so far as told.
uint64_t RegistryStallsTold();
void MarkRegistryStallsTold();
