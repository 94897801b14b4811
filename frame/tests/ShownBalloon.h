#pragma once
// The balloon a person sees, found as the window system shows it (any
// window's), and the pointer coming to rest on a control until one shows.
#include "PIMBalloon.h"
#include "UserWay.h"
#include "WaitFor.h"

#include <QApplication>
#include <QString>
#include <QWidget>

namespace korvtest {

// The balloon on the screen now; null when none shows.
inline CPIMBalloon* ShownBalloon() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* balloon = qobject_cast<CPIMBalloon*>(w); balloon && balloon->isVisible()) return balloon;
  return nullptr;
}

// Moves the pointer onto w's centre, as a person's hand does, and waits
// until a balloon shows; null (why says so) when none comes.
inline CPIMBalloon* RestForBalloon(QWidget* w, QString* why) {
  if (!userway::Move(w, w->rect().center(), Qt::NoButton, why)) return nullptr;
  if (WaitFor([] { return ShownBalloon() != nullptr; }, 3000)) return ShownBalloon();
  if (why) *why = QStringLiteral("no balloon showed over ") + w->objectName();
  return nullptr;
}

}  // namespace korvtest
