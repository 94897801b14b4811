#pragma once
// What a command over a selection says of the records in it that another
// program removed meanwhile. A list shows what it read, and another program
// on the same data folder removes records without a word to it; a delete
// or copy of the selection does what of it is still stored (StoredRemoval.h)
// and then says how many were gone, beside how many it did, so that nothing
// is said as done that was not.
#include <string>

class COstra;
class QWidget;

enum class ESelectionWork { kDelete, kCopy, kCheck };

// The words (CP932) for gone records of a selection, done those the command
// did; empty when none was gone.
std::string SelectionGoneText(ESelectionWork work, int gone, int done);

// The words in the suite's box, in owner's name inside its modal bracket;
// nothing when none was gone.
void TellSelectionGone(COstra& ostra, QWidget* owner, ESelectionWork work, int gone, int done);
