#pragma once
// The calendar's frame: its menu (in the menu bar; where 150 pixels do not
// hold it, the bar's extension button does), its keys, its minimum size of
// 150 x 175, and its title bar in the database's colour.
class CCommandFrame;
class CCalendarView;

// The frame with its view; null when the view could not start.
CCommandFrame* NewCalendarFrame();
CCalendarView* CalendarViewOf(CCommandFrame* frame);
