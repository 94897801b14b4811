#pragma once
// The user's Send To targets: the application entries (".desktop") of the
// folder "SendTo" in the suite's data folder. Sending a file to a target
// starts the target's program directly with its argument list and the
// file (DesktopEntry.h says how the list is made): no shell ever reads the
// entry's command line.
#include "DesktopEntry.h"
#include "OwnFiles.h"

#include <string>
#include <vector>

// The folder (a local path); it need not exist.
std::string SendToFolder();
// Whether the folder can be read from: kOwn (or it is missing), else what
// it (or a folder above it, *at) is instead; then no target is listed.
EOwnCheck SendToFolderCheck(std::string* at = nullptr);
// Its usable entries, in the order of their file names.
std::vector<CDesktopEntry> ListSendToTargets();
// Starts target for the file (a local, absolute path) and leaves it
// running; false (*error says why, in the user's words, UTF-8) when the
// command line is unusable or the program could not be started.
bool StartSendToTarget(const CDesktopEntry& target, const std::string& filePath, std::string* error = nullptr);
