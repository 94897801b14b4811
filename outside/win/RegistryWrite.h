#pragma once
// The registry's writes, one at a time across every program on the file.
//
// QSettings keeps one parse of a file per process and takes the file as
// unchanged while its size and its time (to the millisecond) are as they
// were. Neither holds between programs: two writes within one tick of the
// file system's clock can leave a file of the same size and time, and a
// file found unparsable once is taken as sound by every later QSettings of
// the process, which then writes whatever it made of the bytes back as
// settings. So no write trusts such a parse: each takes an exclusive lock
// beside the file, reads the file's bytes as they are now, has them parsed
// afresh in a work file beside it, makes its change there and renames the
// work file over the file. A file whose bytes do not parse is copied aside
// first and the change starts from nothing. Each new file's time is later,
// to the millisecond, than the one it replaces, so that every reader's
// QSettings parses it anew.
#include "Registry.h"

#include <functional>
#include <string>

class QSettings;

namespace Registry::write {

// A change to the settings as they are now; false when it has nothing to
// change (nothing is written then).
using Change = std::function<bool(QSettings&)>;

enum class Written {
  Done,       // the change is in the file
  Unchanged,  // the change had nothing to do
  Failed,     // the file is as it was
};
Written Apply(const Change& change);

// Copies the file aside and empties it when its bytes do not parse.
UnreadableFile ReplaceUnparsable(std::string* copy);

}  // namespace Registry::write
