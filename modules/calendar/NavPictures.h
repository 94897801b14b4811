#pragma once
// The faces of the four move buttons, drawn here rather than loaded: one
// arrow for three months, two for a year; the pressed face is sunken.
#include <QPixmap>

enum class NavPicture { Back, Forward, FastBack, FastForward };

QPixmap MakeNavPicture(NavPicture picture, bool pressed);
