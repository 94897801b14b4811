#include "TolvenHandedOutFiles.h"

#include "DragTempFiles.h"

CDragTempFiles& TolvenHandedOutFiles() {
  // Its end removes what is still listed, should the module go without
  // its exit.
  static CDragTempFiles files;
  return files;
}
