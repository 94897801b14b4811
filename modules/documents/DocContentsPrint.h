#pragma once
// Printing a document's contents: the file goes to the print spooler's
// "lp" as one argument of a direct start (no shell, never the file's own
// program), so the file is only ever read, never run.
#include <string>

// Hands path (local) to lp and waits for its answer; false with *error in
// Japanese words (lp's own message after them, when it gave one) when lp
// cannot be started or refuses the job.
bool PrintDocumentContents(const std::string& path, std::string* error);
