#pragma once
// The engine library exports its interface only: the engine class, its
// change lists and the test seams marked ULDAENGINE_EXPORT. Everything else
// is built with hidden visibility and stays inside libuldaengine.so.
// ULDAENGINE_HIDDEN keeps a nested part of an exported class (the engine's
// Impl) inside.
#if defined(__GNUC__)
#define ULDAENGINE_EXPORT __attribute__((visibility("default")))
#define ULDAENGINE_HIDDEN __attribute__((visibility("hidden")))
#else
#define ULDAENGINE_EXPORT
#define ULDAENGINE_HIDDEN
#endif
