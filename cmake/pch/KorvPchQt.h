// Precompiled for libraries with windows or painting: the standard headers
// and Qt's core, GUI and widget headers (the library links them anyway).
#pragma once
#include "KorvPchStd.h"
#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>
