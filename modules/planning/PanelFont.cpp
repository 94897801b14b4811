/*
 * Asks for the font afresh on each call, keeping no copy.
 */
#include "PanelFont.h"

#include "PIMFont.h"
#include "QuenbyApp.h"

QFont PanelFont() {
  if (CQuenbyApp* app = GetPartsApp()) {
    if (CFont* font = app->GetAppFont(1)) return font->Font();
  }
  return QFont();
}
