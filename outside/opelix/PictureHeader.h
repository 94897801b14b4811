#pragma once
// A picture file's first size, told from its header alone.
//
// Some must know whether a file is a picture and how large, without
// decoding it: the document list marks its picture documents for every
// file of a folder on the window's thread, and a drag out of a thumbnail
// takes a point inside the picture. A decoder's own header read is no
// such thing: the PNG reader inflates every compressed text chunk before
// the pixels (megabytes each), the GIF reader walks the whole file. Here
// the file is read where it lies: its first bytes give its kind as the door
// tells it (PictureBytes.h) and, for a PNG, a bitmap or a GIF, the size its
// header declares (PictureCost.h); a JPEG's segments are read up to its
// first scan by the JPEG library, the large ones passed over by seeking
// (JpegRead.h), so that its size comes turned as its orientation tag says,
// as a decode of it gives it. Nothing is decoded: a file that passes may
// still fail to decode.
#include <QSize>

class CInputFile;
class QByteArray;

// The size of the picture in the open file as its decode would first give
// it; false when the file is no picture of a kind the door reads or its
// header declares no size.
bool ReadPictureFileSize(const CInputFile& file, QSize& size);

// The same from a picture's bytes in memory.
bool ReadPictureSize(const QByteArray& bytes, QSize& size);
