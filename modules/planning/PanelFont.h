#pragma once
// The font every pane of the planning window writes its texts in: the UI
// library's normal font (its font 1), or Qt's default before the
// application object exists (tests that build a pane alone).
#include <QFont>

QFont PanelFont();
