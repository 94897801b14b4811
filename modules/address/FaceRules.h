#pragma once
// The face picture's plain rules: which dropped files are pictures, how a
// region around a face is cut down to the card's 80 x 60, which message a
// refused drop shows, and when a dropped file is removed after the drop.
#include <QRect>

#include <cstdint>

inline constexpr int kFaceWidth = 80;
inline constexpr int kFaceHeight = 60;
// The face field's length is 16-bit: the stored JPEG never exceeds it.
inline constexpr int kFaceBytesLimit = 65535;

// True for ".bmp", ".jpg", ".jpeg" and ".upf", case ignored.
bool IsPictureFile(const char* path);

// True when the file's first bytes are those of a picture the face window
// reads (JPEG, PNG, BMP or GIF), whatever its name says.
bool IsPictureContent(const char* path);

// Whether a dropped file is taken as a picture: by its name, as the suite
// always did, or by its content (a PNG or GIF, or a picture without a
// picture's name). What is taken and does not read whole is refused as an
// unreadable picture; anything else as not a picture.
inline bool IsDroppedPicture(const char* path) { return IsPictureFile(path) || IsPictureContent(path); }

// Clamps face into bounds, then, when it holds more than 80 x 60 pixels,
// keeps 80 columns around its middle and, when still too large, 60 rows.
// Right and bottom are exclusive, as the picture's pixel counts are.
void FitFaceRect(QRect& face, const QRect& bounds);

// The refused drop's message: 0 not exactly one file (796), 1 not a
// picture file (790), 2 a picture that cannot be read (786); 0 for others.
int FaceDropMessage(int code);

// Whether the face window removes a dropped file once it has read it: only
// a throw-away copy (the drop says the files are not to be kept, which the
// UI library allows only inside the private temporary folder), and never
// the target of a shortcut.
bool FaceDropRemovesFile(int32_t keepFiles, bool viaShortcut);
