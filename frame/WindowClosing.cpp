/*
 * Packs the closing steps into one callable, which the host's close gate runs, or which runs at
 * once without a host.
 */
#include "WindowClosing.h"

#include "AdviseRegistration.h"
#include "Ostra.h"

#include <QPointer>
#include <QWidget>

#include <utility>

void CloseModuleWindow(bool& closed, CWindowClose how) {
  if (closed) return;
  closed = true;
  // Becomes null if the frame is destroyed while the close waits or during a step, so the later
  // steps can test it.
  QPointer<QWidget> frame = how.frame;
  COstra* host = how.host;
  auto steps = [how = std::move(how), frame]() {
    if (how.stopReading) how.stopReading();
    if (how.tellHost)
      how.tellHost();
    else if (how.host && frame)
      how.host->CloseWindow(frame, false);
    if (how.registration) how.registration->Release();
    if (how.release) how.release();
    if (!frame) return;
    frame->hide();
    frame->deleteLater();
  };
  if (host)
    host->CloseGate().Close(std::move(steps));
  else
    steps();
}
