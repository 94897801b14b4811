#pragma once
// The step lists of the end-to-end run, one per module window: each opens
// its window from the program's window, runs the window's main commands by
// menu and by key, drags where the window takes or gives a drag, prints to
// a PDF file where the window prints, and closes the window, checking what
// the window shows and what reached the database (ScheduleSteps.h holds
// the schedule module's, which the first run drives step by step).
class CSuiteRun;
class QWidget;

void RunMemoSteps(CSuiteRun& run);
void RunActionSteps(CSuiteRun& run);
void RunAddressSteps(CSuiteRun& run);
void RunOneDaySteps(CSuiteRun& run);
void RunPlanningSteps(CSuiteRun& run);
void RunCalendarSteps(CSuiteRun& run);
void RunDocumentSteps(CSuiteRun& run);
void RunSearchAndBoxSteps(CSuiteRun& run);
void RunCabinetSteps(CSuiteRun& run);
void RunDupCheckSteps(CSuiteRun& run);
void RunBoardSteps(CSuiteRun& run);
void RunLauncherSteps(CSuiteRun& run);

// The duplicate check opened from the program's window and run on action
// items alone, its conditions answered with the pointer: the action result
// list it shows, null (with a failure) when none came.
QWidget* RunActionDupCheck(CSuiteRun& run);
