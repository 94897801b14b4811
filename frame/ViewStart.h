#pragma once
// The start every module view makes before it builds itself: its database
// object starts (when it cannot, the view shows failText in a box, unless
// that is empty, and does not start), its host control is made for the
// window, and it opens on the database the host names, or else on the
// default one.
#include "WinTypes.h"

#include <cstdint>
#include <string>

class COstra;
class CULDAObj;
class QWidget;

struct CViewStart {
  UINT controlId = 0;
  int32_t windowKind = 0;
  int32_t notifyMask = 0;
  std::string failText;  // CP932
};

// False when the view cannot start. *ostra is the view's new host control
// (its child) once the database object has started, even when the host
// then refuses it.
bool StartView(QWidget* view, QWidget* frame, const CViewStart& start, CULDAObj& database, COstra** ostra,
               int32_t* databaseId);
