#pragma once
// The process a suite CSV fuzz target runs in: an application object, the
// time zone pinned, and a data folder and registry file of its own in a new
// temporary folder, so that the databases each input makes touch nothing of
// a user's.
void PrepareKcfFuzzProcess(int* argc, char*** argv);
