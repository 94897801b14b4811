#pragma once
// Shell icons of files, as owned images: the platform's icon for the file
// when a GUI application can give one, otherwise a plain page drawn here;
// a shortcut gets a small arrow in its lower left corner.
#include <QImage>

#include <string>

// The icon of the file at localPath (UTF-8), size by size pixels.
QImage MakeFileIcon(const std::string& localPath, int size, bool linkOverlay);
