// A picture work of the module's own code, held on the picture thread until
// it is asked to stop, and a witness of the module's unload: how the host's
// tests see that no work of a module runs once its code is gone.
#include "TestModule.h"

#include "ModuleEntry.h"
#include "PictureStop.h"
#include "ThumbnailMaker.h"

#include <QImage>
#include <QWidget>

#include <thread>

#define KORV_CAT_(a, b) a##b
#define KORV_CAT(a, b) KORV_CAT_(a, b)

namespace {

CHeldPicture* s_held = nullptr;

// Destroyed when the module is unloaded.
struct CUnloadWitness {
  ~CUnloadWitness() {
    if (s_held) s_held->unloadedAt = ++s_held->order;
  }
} s_witness;

}  // namespace

KORV_EXPORT void KORV_CAT(KORV_TESTMOD_NAME, AskHeldPicture)(QWidget* window, CHeldPicture* held) {
  s_held = held;
  // The maker goes with the window, as a list's does.
  auto* maker = new CThumbnailMaker(window);
  maker->Ask(
      "held",
      [held] {
        held->started.set_value();
        while (!PictureStopAsked()) std::this_thread::yield();
        held->endedAt = ++held->order;
        return QImage();
      },
      [](const QImage&) {});
}
