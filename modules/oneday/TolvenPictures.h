#pragma once
// The faces of the one-day window's four picture buttons, drawn here rather
// than loaded: the layout switch (two columns), today (a day sheet), the
// previous and the next day (arrows); the pressed face is sunken.
#include <QPixmap>

enum class ETolvenPicture { Switch, Today, Previous, Next };

QPixmap MakeTolvenPicture(ETolvenPicture picture, const QSize& size, bool pressed);
