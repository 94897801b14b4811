#pragma once
// Leak reports under the sanitizers that are not ours: what the system's
// font library keeps for the process's life. The sanitizer runtime asks for
// this text at start. Included by the test mains only, one per program, so
// every test program carries it without an environment variable.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
