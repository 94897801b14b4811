#pragma once
// The planning window's two menu bars (the plan pane's and the picture
// pane's) and its tool bar, with the texts the window shows.
#include "CommandFrame.h"

#include <QIcon>

#include <vector>

std::vector<CMenuItem> PlanMenuBar();
std::vector<CMenuItem> PictureMenuBar();
std::vector<CToolButton> PlanerToolBar();
// The tool bar's pictures, drawn here: the plan rows, a picture, both panes, a calendar.
QIcon PlanerToolIcon(UINT id);
