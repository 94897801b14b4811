/*
 * Holds the rules for taking a file as a face picture and for framing the face. A file can be
 * judged by name alone (IsPictureFile) or by its first bytes (IsPictureContent). FitFaceRect
 * limits the frame, and the last two functions choose a drop's message number and whether its file
 * is removed.
 */
#include "FaceRules.h"

#include "InputFile.h"
#include "PictureBytes.h"

#include <algorithm>
#include <cctype>
#include <string>

bool IsPictureFile(const char* path) {
  if (!path) return false;
  const std::string p(path);
  const size_t dot = p.rfind('.');
  // A separator after the last dot means the dot belongs to a folder: a.bmp/face has no extension.
  if (dot == std::string::npos || p.find('/', dot) != std::string::npos || p.find('\\', dot) != std::string::npos)
    return false;
  std::string ext = p.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".bmp" || ext == ".jpg" || ext == ".jpeg" || ext == ".upf";
}

bool IsPictureContent(const char* path) {
  if (!path || !*path) return false;
  // Read as any outside file: a FIFO or a device dropped here is no
  // picture, and must not hold the window up.
  CInputFile file;
  if (file.Open(path) != InputFileStatus::Read) return false;
  unsigned char head[16] = {};
  const size_t n = static_cast<size_t>(std::min<uint64_t>(file.Size(), sizeof head));
  if (n == 0 || !file.ReadAt(0, head, n)) return false;
  return PictureKindOf(head, n) != EPictureKind::None;
}

void FitFaceRect(QRect& face, const QRect& bounds) {
  int left = std::max(face.x(), bounds.x());
  int top = std::max(face.y(), bounds.y());
  int right = std::min(face.x() + face.width(), bounds.x() + bounds.width());
  int bottom = std::min(face.y() + face.height(), bounds.y() + bounds.height());
  int width = right - left;
  int height = bottom - top;
  // The limit is on area, not on each side: a face twice kFaceWidth wide and half kFaceHeight high
  // passes uncut. Width is cut first, about its middle, and height only if the area is still too
  // large.
  if (width * height > kFaceWidth * kFaceHeight) {
    if (width > kFaceWidth) {
      const int middle = left + width / 2;
      left = middle - kFaceWidth / 2;
      right = middle + kFaceWidth / 2;
      width = kFaceWidth;
    }
    if (width * height > kFaceWidth * kFaceHeight && height > kFaceHeight) {
      const int middle = top + height / 2;
      top = middle - kFaceHeight / 2;
      bottom = middle + kFaceHeight / 2;
    }
  }
  // A face wholly outside bounds would give a negative size; it becomes 0.
  face = QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

int FaceDropMessage(int code) {
  switch (code) {
    case 0: return 796;
    case 1: return 790;
    case 2: return 786;
    default: return 0;
  }
}

// A file dropped through a shortcut stays, whatever keepFiles says.
bool FaceDropRemovesFile(int32_t keepFiles, bool viaShortcut) { return keepFiles == 0 && !viaShortcut; }
