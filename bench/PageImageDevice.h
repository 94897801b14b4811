#pragma once
// The print benchmarks' device: a page image of A4 at 127 dpi, drawn over
// page after page, counting the pages into *pages.
#include "PrintDevice.h"

#include <QImage>
#include <QPainter>

#include <string>

class CPageImageDevice : public CPrintJobDevice {
 public:
  explicit CPageImageDevice(int* pages) : m_pages(pages) {}
  bool RunPageSetup() override { return true; }
  CPrintSetup GetSetup() const override { return {9, 2000, 2000, 2000, 2000, 210, 297}; }
  QPainter* BeginDocument(const std::string&) override {
    m_image = QImage(1050, 1485, QImage::Format_RGB32);
    m_image.setDotsPerMeterX(5000);
    m_image.setDotsPerMeterY(5000);
    *m_pages = 1;
    return m_painter.begin(&m_image) ? &m_painter : nullptr;
  }
  bool NewPage() override {
    ++*m_pages;
    m_image.fill(Qt::white);
    return true;
  }
  bool EndDocument() override { return m_painter.end(); }
  void AbortDocument() override { m_painter.end(); }

 private:
  int* m_pages;
  QImage m_image;
  QPainter m_painter;
};
