#pragma once
// Writing a whole file for the user without ever leaving half of it: the
// bytes go to a new temporary file beside the target (same folder, mode 0600
// unless the old file's mode is kept), are synced, and the temporary file is
// renamed over the target. On failure the old file stays and the temporary
// file is removed (ReplacingFile.h, for bytes written piece by piece). The
// temporary file's name is short and fixed in form
// ("korvXXXXXX.part"), not the target's name lengthened: any name the
// folder takes for the target, up to its longest, can be written.
#include <string>
#include <string_view>

bool WriteFileReplacing(const std::string& path, std::string_view bytes);
