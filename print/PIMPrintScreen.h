#pragma once
// CPIMPrintScreen: prints a window as the screen shows it, on one page at
// the top-left corner of the printable area, keeping its size on paper close
// to its size on the screen (scaled by the printer's and the screen's pixels
// an inch, and reduced to fit the page). The page set-up's margins are not
// used. Only the window's own content is copied: the window
// manager draws the frame and title bar on Linux, and they are not ours to
// copy.
#include "PrintDevice.h"

#include <QSize>

#include <functional>
#include <memory>
#include <string>

class QImage;
class QWidget;

class CPIMPrintScreen {
 public:
  using DeviceFactory = std::function<std::unique_ptr<CPrintJobDevice>()>;

  CPIMPrintScreen() = default;

  // documentName is CP932. Cancel prints nothing and says nothing; a paper
  // other than A4, A4 small or B5 brings the set-up back.
  void PrintScreen(const char* documentName, QWidget* window);
  // The same for a picture already taken, with the screen's pixels an inch.
  // True when the page was written.
  bool PrintImage(const char* documentName, const QImage& picture, double screenDpi);

  void SetOutputFile(const std::string& pdfPath) { m_outputFile = pdfPath; }
  void SetDeviceFactory(DeviceFactory factory) { m_deviceFactory = std::move(factory); }

  // The printed size of a w x h picture: scaled by printerDpi / screenDpi,
  // reduced to the printable width or height when it would pass them.
  static QSize PrintedSize(int w, int h, double screenDpi, double printerDpi, int horzRes, int vertRes);

 private:
  std::string m_outputFile;
  DeviceFactory m_deviceFactory;
};
