#pragma once
// Where windows go, so that a new one leaves in sight what the user was
// working on.
//
// A new window opened from another (its opener) goes beside the opener,
// right of it or else left of it, when it fits there on the screen;
// otherwise it is cascaded one title-bar step down and right from the
// opener. A spot where another window already has its corner is stepped
// past, so windows opened one after another never hide each other exactly.
//
// A dialog about some fields (the times it sets an alarm for, the dates it
// repeats) goes right of them, below, left or above them: the first that
// fits on the screen; otherwise wherever it covers the least of them.
//
// Rectangles are in screen coordinates and are the windows' outer frames.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QString;
class QWidget;

// The top-left corner of a new window of size beside opener (see above).
// taken: the corners of the windows already on the screen.
QPoint PlaceBesideOpener(const QRect& opener, const QSize& size, const QRect& screen,
                         const std::vector<QPoint>& taken);
// The top-left corner of a dialog of size beside area (see above).
QPoint PlaceBesideArea(const QRect& area, const QSize& size, const QRect& screen);

// Moves frame (not shown yet) beside opener, among the visible windows.
void MoveBesideOpener(QWidget* frame, const QWidget* opener);
// Moves dialog (not shown yet) beside area, given in screen coordinates.
void MoveBesideArea(QWidget* dialog, const QRect& area);

// The width a window needs for the window manager to show its whole title
// beside the title bar's icon and buttons (measured in a bold application
// font, as title bars commonly use).
int TitleFitWidth(const QString& title);
