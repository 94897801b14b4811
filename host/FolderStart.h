#pragma once
// The suite's folders at the program's start, before anything acts in them:
// the data folder must be the user's own (no home: none at all, never a
// folder any account could make first), or the start stops with words; the
// folders in it that the suite cleans or runs programs from (the record of
// work files, Send To) and the private temporary folder are passed over when
// they are not the user's own, and said.
#include <QStringList>

struct CFolderStart {
  QStringList said;   // in the order to show them
  bool stop = false;  // the data folder cannot be used: said, and no start
};

CFolderStart CheckSuiteFoldersOnStart();
