#pragma once
// Adding a program by hand: a path dropped on the launcher or chosen in the
// settings dialog, worked out into what the user is told and what changes.
//
//  - a folder: refused;
//  - a shortcut (".lnk"): its target, arguments and icon; unreadable, or a
//    target that is there but no program: refused;
//  - an application entry (".desktop"): its program (found on PATH), its
//    fixed arguments and its name; unreadable: refused;
//  - an executable file: the program itself; any other file (a picture, a
//    text) is refused, wherever it was dropped or chosen;
//  - a target that is not there: refused;
//  - then, by where the program already stands: already registered
//    (told), excluded by the settings (asked whether to register it again),
//    missing (taken back), listed in DELDATA.DAT (refused), or new.
// A path or name that APPDATA.DAT (CP932) cannot hold is refused.
//
// Texts are CP932, shown with the caption kAppBoxCaption.
#include "AppEntry.h"

#include <string>

class CAppListStore;

struct CAppAddition {
  enum Kind {
    Refused,            // only text is shown
    AskRegister,        // text asks (Yes/No) whether excluded[index] moves to the registered list
    TakeFromMissing,    // missing[index] comes back registered, named entry.name
    AddNew,             // entry is new
  };
  Kind kind = Refused;
  std::string text;
  int index = -1;
  CAppEntry entry;
  bool found = false;  // the chosen file was there (the settings count that as a change)
};

CAppAddition ExamineAddition(CAppListStore& store, const CAppLists& lists, const std::string& localPath);

// Takes the entry that addition registers out of lists (the excluded or the
// missing list) or makes it: state 0, and for a missing one its new name.
// The caller puts it into the registered list. For AskRegister only after Yes.
CAppEntry TakeAddedEntry(CAppLists& lists, const CAppAddition& addition);

// The caption of the launcher's boxes, CP932.
std::string AppBoxCaption();
