#pragma once
// The registry at the program's start, before the engine starts: a file
// that cannot be taken (a FIFO, a folder, a huge file) is left as it is; one
// that cannot be parsed (what a crash left, another file named by mistake)
// is kept as a copy beside it and started anew; then the suite's folder is
// written as ROOTDIR when it is missing. What the user must hear of it comes
// back in words, in the order to show them; none when all is well.
#include <QStringList>

QStringList PrepareRegistryOnStart();
