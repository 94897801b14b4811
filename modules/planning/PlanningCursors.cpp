/*
 * Loads the planning cursors from PNG pictures in the program's resources, and gives the arrow
 * when the number is unknown or its picture does not load.
 */
#include "PlanningCursors.h"

#include <QPixmap>

namespace {

QString CursorPath(int number) { return QStringLiteral(":/planning/cursors/%1.png").arg(number); }

bool Known(int number) { return (number >= 132 && number <= 134) || (number >= 144 && number <= 152); }

}  // namespace

bool HasPlanningCursor(int number) { return Known(number) && !QPixmap(CursorPath(number)).isNull(); }

QCursor PlanningCursor(int number) {
  if (!Known(number)) return QCursor(Qt::ArrowCursor);
  const QPixmap picture(CursorPath(number));
  if (picture.isNull()) return QCursor(Qt::ArrowCursor);
  return QCursor(picture, picture.width() / 2, picture.height() / 2);
}
