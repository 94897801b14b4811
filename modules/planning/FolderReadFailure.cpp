#include "FolderReadFailure.h"

#include "Ostra.h"
#include "VAVARaraze.h"

#include <memory>

void ShowFolderReadFailure(COstra* host, QWidget* owner) {
  // A cache fails only when its folder cannot be read; a shortage of system
  // resources, which the message of old named, cannot happen here.
  std::unique_ptr<CModalBracket> bracket;
  if (host) bracket = std::make_unique<CModalBracket>(*host, owner);
  VAVARaraze(owner).ErrorMessageBox(785);
}
