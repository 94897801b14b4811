/*
 * Keeps one process-wide factory and makes host controls through it; replacing the factory leaves
 * controls already made alone.
 */
#include "HostControlFactory.h"

#include <utility>

namespace {
HostControlFactory& Installed() {
  // A local static is built on first use, so installing works even during another file's static
  // initialisation.
  static HostControlFactory factory;
  return factory;
}
}  // namespace

HostControlFactory SetHostControlFactory(HostControlFactory factory) {
  return std::exchange(Installed(), std::move(factory));
}

std::unique_ptr<IHostControl> CreateHostControl(IHostEventTarget* target) {
  if (!Installed()) return nullptr;
  return Installed()(target);
}
