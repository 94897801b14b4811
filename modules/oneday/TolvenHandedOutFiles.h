#pragma once
// The files the one-day window handed out by dragging remarks (copies of
// documents, suite CSV files): a target reads them after the drag returns,
// so they stay until the module unloads, whose exit empties this list.
class CDragTempFiles;

CDragTempFiles& TolvenHandedOutFiles();
