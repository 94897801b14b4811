/*
 * Copies a window into a picture and prints it on a single page. PrintScreen grabs the picture and
 * hands it to PrintImage, which runs the page set-up, opens the document, gets the drawing size
 * from PrintedSize and closes the document.
 */
#include "PIMPrintScreen.h"

#include "CodePage.h"
#include "PageGeometry.h"
#include "PrintServices.h"
#include "QPrinterDevice.h"

#include <QImage>
#include <QPaintDevice>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

// At 96 and 600 dpi a 960 x 600 picture scales by 6.25 to 6000 x 3750; if horzRes is 4800, the
// scale drops to 5 and the result is 4800 x 3000. An empty picture or a zero screen resolution
// gives an empty size.
QSize CPIMPrintScreen::PrintedSize(int w, int h, double screenDpi, double printerDpi, int horzRes, int vertRes) {
  if (w <= 0 || h <= 0 || screenDpi <= 0) return {};
  double scale = printerDpi / screenDpi;
  const bool tooWide = static_cast<int>(scale * w) > horzRes;
  const bool tooTall = static_cast<int>(scale * h) > vertRes;
  if (tooWide && tooTall) {
    // The smaller ratio fits both ways and keeps the proportions.
    scale = std::min(static_cast<double>(horzRes) / w, static_cast<double>(vertRes) / h);
  } else if (tooWide) {
    scale = static_cast<double>(horzRes) / w;
  } else if (tooTall) {
    scale = static_cast<double>(vertRes) / h;
  }
  return QSize(static_cast<int>(scale * w), static_cast<int>(scale * h));
}

void CPIMPrintScreen::PrintScreen(const char* documentName, QWidget* window) {
  if (!window) return;
  // A child widget prints its whole top-level window.
  QWidget* top = window->window();
  const QImage picture = top->grab().toImage();
  PrintImage(documentName, picture, top->logicalDpiX());
}

bool CPIMPrintScreen::PrintImage(const char* documentName, const QImage& picture, double screenDpi) {
  if (picture.isNull()) return false;
  std::unique_ptr<CPrintJobDevice> device =
      m_deviceFactory ? m_deviceFactory() : std::make_unique<CQPrinterDevice>(nullptr, m_outputFile, false);
  if (!device) return false;
  for (;;) {
    if (!device->RunPageSetup()) return false;
    if (pagegeo::IsAcceptedPaper(device->GetSetup().paper)) break;
  }
  QPainter* painter = device->BeginDocument(documentName ? documentName : "");
  CPrintServices& services = GetPrintServices();
  if (!painter) {
    services.ShowWarning(PrinterFailureText(*device), 0x30);
    return false;
  }
  QPaintDevice* paper = painter->device();
  // The page's pixels come from the painter's device, so this must follow BeginDocument.
  const QSize size = PrintedSize(picture.width(), picture.height(), screenDpi, paper->logicalDpiX(), paper->width(),
                                 paper->height());
  painter->drawImage(QRect(QPoint(0, 0), size), picture);
  // Closing can still fail after drawing, so success is reported only past this point.
  if (!device->EndDocument()) {
    services.ShowWarning(PrinterFailureText(*device), 0x30);
    return false;
  }
  return true;
}
