#pragma once
// The address book's default face picture (80 x 60), shown for a record
// without a face picture or with one that cannot be read.
#include <QImage>

const QImage& DefaultFacePicture();
