#include "MemoHandedOutFiles.h"

#include "DragTempFiles.h"

CDragTempFiles& MemoHandedOutFiles() {
  // Its end removes what is still listed, should the module go without
  // its exit.
  static CDragTempFiles files;
  return files;
}
