#pragma once
// The database selection dialog is a window, and the kit's core knows no
// widgets: CULDAObj::DBSelect decides the rows and the answer through
// CDBSelectModel and hands the model to the function installed here, which
// shows it. The kit's widget library installs the dialog
// (InstallDBSelectDialog); until something is installed DBSelect answers
// "cancelled", so a program without windows never blocks on a dialog.
// DBSelect loads the model before it is shown; a database list that cannot
// be read shows nothing and answers why (not "cancelled"), the id list {0}.
#include <functional>

class CDBSelectModel;

// Shows the model's rows modally; true when the user chose a row (the model
// then holds the choice), false on cancel.
using DBSelectFunction = std::function<bool(CDBSelectModel& model)>;

// Installs the show function (an empty one removes it); returns the one it
// replaces.
DBSelectFunction SetDBSelectFunction(DBSelectFunction function);
