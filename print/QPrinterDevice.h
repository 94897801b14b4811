#pragma once
// CQPrinterDevice: a print job's device on a QPrinter: the system's printer
// through its print service with the page set-up dialog, or a PDF file with
// no dialog (A4, 20-mm margins, 600 dots an inch).
#include "PrintDevice.h"

#include <QPainter>
#include <QPrinter>

class QPageSize;
class QWidget;

// Windows paper codes of Qt's page sizes (0 for one without a code).
int PaperCodeOf(const QPageSize& size);

class CQPrinterDevice : public CPrintJobDevice {
 public:
  // pdfFile empty: the system's printer with the page set-up dialog over
  // owner. Otherwise a PDF file on A4 with no dialog, turned for landscape.
  CQPrinterDevice(QWidget* owner, const std::string& pdfFile, bool landscape);
  CQPrinterDevice(const CQPrinterDevice&) = delete;
  CQPrinterDevice& operator=(const CQPrinterDevice&) = delete;

  bool RunPageSetup() override;
  CPrintSetup GetSetup() const override;
  QPainter* BeginDocument(const std::string& name) override;
  bool NewPage() override;
  bool EndDocument() override;
  void AbortDocument() override;

  QPrinter& Printer() { return m_printer; }

 private:
  QWidget* m_owner;
  std::string m_pdfFile;
  QPrinter m_printer;
  QPainter m_painter;
};
