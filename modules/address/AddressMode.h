#pragma once
// The phone book / name card mode, which the list's and the card's 表示
// menus switch: the mode changes only once the settings file has taken it,
// else the menus keep showing the mode in force and a box says why.
class COstra;
class QWidget;

// mode 0 the phone book, 1 the name cards; false when it was not stored.
bool ChangeAddressMode(COstra& host, QWidget* over, int mode);
