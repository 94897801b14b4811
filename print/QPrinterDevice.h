#pragma once
// CQPrinterDevice: a print job's device on a QPrinter: where the user sends
// it, or a PDF file named by the caller with no dialog (A4, 20-mm margins,
// 600 dots an inch).
//
// Where the user sends it: the first page set-up of a job is the print
// dialog (a printer, or a PDF file where the user chooses: the only choice
// on a machine with no printer) and then the page set-up of that printer;
// a page set-up asked for again (the paper was refused) shows only the page
// set-up, keeping the destination. Both dialogs are the print services'
// (PrintServices.h), so tests answer them as a user would.
//
// A PDF file is written as the suite writes every file for the user
// (PdfFileWrite.h): beside the target, every write checked, renamed over it
// once whole. A document given up (a failed page, or 中止) or not written
// whole (a full disk) leaves the file that had the name as it was, and the
// device says why in FailureText.
#include "PrintDevice.h"

#include <QPainter>
#include <QPrinter>

#include <memory>

class CPdfFileWrite;
class QPageSize;
class QWidget;

// Windows paper codes of Qt's page sizes (0 for one without a code).
int PaperCodeOf(const QPageSize& size);

class CQPrinterDevice : public CPrintJobDevice {
 public:
  // pdfFile empty: where the user sends it, through the dialogs over
  // owner, which start turned for landscape. Otherwise a PDF file on A4
  // with no dialog, turned for landscape.
  CQPrinterDevice(QWidget* owner, const std::string& pdfFile, bool landscape);
  ~CQPrinterDevice() override;
  CQPrinterDevice(const CQPrinterDevice&) = delete;
  CQPrinterDevice& operator=(const CQPrinterDevice&) = delete;

  bool RunPageSetup() override;
  CPrintSetup GetSetup() const override;
  QPainter* BeginDocument(const std::string& name) override;
  bool NewPage() override;
  bool EndDocument() override;
  void AbortDocument() override;
  std::string FailureText() const override { return m_failure; }

  QPrinter& Printer() { return m_printer; }

 private:
  // The PDF file's writing is let go; the printer names its file again.
  void EndFile();

  QWidget* m_owner;
  std::string m_pdfFile;
  // Declared before the painter: a painter still active when the device goes
  // closes the pipe the file's writing waits on.
  std::unique_ptr<CPdfFileWrite> m_file;
  QString m_fileName;  // the file's name while the printer writes into the pipe
  QPrinter m_printer;
  QPainter m_painter;
  std::string m_failure;
  bool m_destinationChosen = false;
};
