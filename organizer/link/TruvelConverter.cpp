/*
 * Keeps one process-wide factory behind a mutex: installing swaps it and hands back the old one,
 * making calls it under the same lock, so a factory must not call back into either function.
 */
#include "TruvelConverter.h"

#include <mutex>

namespace {
std::mutex g_mutex;
TruvelConverterFactory& Factory() {
  static TruvelConverterFactory factory;
  return factory;
}
}  // namespace

TruvelConverterFactory SetTruvelConverterFactory(TruvelConverterFactory factory) {
  std::lock_guard lock(g_mutex);
  TruvelConverterFactory old = std::move(Factory());
  Factory() = std::move(factory);
  return old;
}

std::unique_ptr<CTruvelConverter> MakeTruvelConverter() {
  std::lock_guard lock(g_mutex);
  return Factory() ? Factory()() : nullptr;
}
