#pragma once
// The engine library exports its interface only: the engine class, its
// change lists and the test seams marked ULDAENGINE_EXPORT. Everything else
// is built with hidden visibility and stays inside libuldaengine.so.
#if defined(__GNUC__)
#define ULDAENGINE_EXPORT __attribute__((visibility("default")))
#else
#define ULDAENGINE_EXPORT
#endif
