#pragma once
// The device a print job writes to: the page set-up it was given, and the
// document with its pages. CQPrinterDevice (QPrinterDevice.h) is the real
// one; tests put a recording one in its place.
#include <string>

class QPainter;

// What the page set-up gave: the paper by its code (9 A4, 10 A4 small, 13
// B5, 1 letter, ...), the margins in 0.01 mm and the printable area in mm.
struct CPrintSetup {
  int paper = 0;
  int marginLeft = 0;
  int marginTop = 0;
  int marginRight = 0;
  int marginBottom = 0;
  int horzSize = 0;
  int vertSize = 0;
};

class CPrintJobDevice {
 public:
  virtual ~CPrintJobDevice() = default;
  // Shows the page set-up (again, keeping what was chosen); false when the
  // user cancels.
  virtual bool RunPageSetup() = 0;
  virtual CPrintSetup GetSetup() const = 0;
  // Starts the document (its name CP932) with its first page; null when
  // the device cannot be opened.
  virtual QPainter* BeginDocument(const std::string& name) = 0;
  // Ends the current page and starts the next; false when that failed.
  virtual bool NewPage() = 0;
  // Ends the last page and the document; false when it was not written.
  virtual bool EndDocument() = 0;
  // Gives the document up: nothing of it is left (a file keeps what it held).
  virtual void AbortDocument() = 0;
  // Why the document could not be begun or written, in words (CP932), when
  // the device knows more than that the printer failed; empty otherwise.
  virtual std::string FailureText() const { return {}; }
};

// What the user is told of a device that failed: its own words, or that the
// printer cannot be used (CP932).
std::string PrinterFailureText(const CPrintJobDevice& device);
