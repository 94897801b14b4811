#pragma once
// Leak reports under the sanitizers that are not ours: what the system's
// font, printing, sound and main-loop libraries keep for the process's life
// (the sound server's client keeps a few bytes when it finds no server). The
// sanitizer runtime asks for this text at start. Included by the test mains
// only, one per program, so every test program carries it without an
// environment variable.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libcups.so\nleak:libglib-2.0.so\nleak:libpulse.so\nleak:_dlerror_run\n"
         "leak:__gconv_open\nleak:__gconv_lookup_cache\nleak:__cxa_thread_atexit_impl\n";
}

// The leak checker's walk of the threads' local storage can stop the
// program with a fault of its own once the printing library has kept
// per-thread state (seen after the address list's screen print). Without
// that walk, blocks held only through thread-local pointers are reported
// rather than missed, so nothing is hidden; the per-thread blocks of the
// printing and main-loop libraries and of the loader's error text are
// listed above, as are the code-page converters the suite keeps one per
// thread (opened once, closed at the thread's end) and the C library's note
// of that end.
extern "C" __attribute__((used)) const char* __lsan_default_options() { return "use_tls=0"; }
