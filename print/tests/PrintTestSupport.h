/*
 * Lets print tests look at what was drawn and answer the questions a print job asks. CRecordingDC
 * notes each text, line, rectangle and picture, then hands the call on to CPrintDC, so layouts
 * still get real measurements. CFakeServices and CPdfChoice install themselves as the print
 * services when constructed and install nullptr when destroyed, so a test keeps one alive around
 * its job and not two at once. The PDF helpers read a finished file back from disk.
 */
#pragma once
// Test helpers: a drawing surface that records what a layout draws, and
// print services with settable answers.
#include "CodePage.h"
#include "PIMTime.h"
#include "PrintDC.h"
#include "PrintRect.h"
#include "PrintServices.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSizeF>

#include <map>
#include <string>
#include <vector>

namespace printtest {

// The design rectangles the layouts are drawn into (millimetres).
inline const CPrintRect kPortrait{20, 20, 220, 300};
inline const CPrintRect kLandscape{20, 20, 300, 220};

// Counts the page objects of a PDF ("/Type /Page", not "/Pages").
inline int PdfPages(const QString& path) {
  QFile file(path);
  // -1 tells a file that cannot be opened from one that holds no pages, which gives 0.
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray pdf = file.readAll();
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1)) {
    // The pattern is 11 characters long, so at + 11 is the character after it: an "s" there means
    // /Type /Pages, which is skipped.
    if (pdf.mid(at + 11, 1) != "s") ++pages;
  }
  return pages;
}

// The page boxes of a PDF in points, width by height, page by page.
inline std::vector<QSizeF> PdfPageSizes(const QString& path) {
  QFile file(path);
  std::vector<QSizeF> sizes;
  // A file that cannot be opened gives an empty list, the same as one without a matching box.
  if (!file.open(QIODevice::ReadOnly)) return sizes;
  const QByteArray pdf = file.readAll();
  // Matches boxes that start at 0 0; "/MediaBox [0 0 595 842]" gives 595 by 842. Sizes come in the
  // order the boxes stand in the file.
  static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
  for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return sizes;
}

// One DrawText call: the text converted to UTF-8, the rectangle as passed in, and the colour and
// font style in force at that moment.
struct DrawnText {
  std::string utf8;
  CPrintRect rect;
  unsigned flags = 0;
  QColor colour;
  bool bold = false;
  bool italic = false;
};

struct DrawnLine {
  int x1, y1, x2, y2;
};

// Records every text, line and rectangle, and draws them too on an image of
// 254 dpi (10 pixels a millimetre).
class CRecordingDC : public CPrintDC {
 public:
  // One image shared by all recorders, made on first use and not wiped between them. Qt allows one
  // active painter on an image, so two recorders must not be alive together.
  static QImage& Surface() {
    static QImage image = [] {
      QImage i(2400, 3400, QImage::Format_RGB32);
      i.setDotsPerMeterX(10000);
      i.setDotsPerMeterY(10000);
      i.fill(Qt::white);
      return i;
    }();
    return image;
  }
  // Makes the painter here and passes it to the private constructor, which gives the same pointer
  // to the base class and to m_owned.
  CRecordingDC() : CRecordingDC(new QPainter(&Surface())) {}
  ~CRecordingDC() override {
    // This body runs before the base destructor, so the painter is already gone when ~CPrintDC
    // runs.
    m_owned->end();
    delete m_owned;
  }

  int DrawText(const std::string& cp932, const CPrintRect& r, unsigned flags) override {
    const QFont f = GetPainter()->font();
    texts.push_back({Cp932ToUtf8(cp932), r, flags, GetTextColor(), f.bold(), f.italic()});
    return CPrintDC::DrawText(cp932, r, flags);
  }
  void Line(int x1, int y1, int x2, int y2, const QColor& colour, int width) override {
    lines.push_back({x1, y1, x2, y2});
    CPrintDC::Line(x1, y1, x2, y2, colour, width);
  }
  void Rectangle(const CPrintRect& r, const QColor& colour, int width) override {
    rects.push_back(r);
    CPrintDC::Rectangle(r, colour, width);
  }

  void DrawPicture(const QImage& image, const CPrintRect& r) override {
    // Keeps the picture's own size in pixels beside the rectangle it is drawn into, so a test can
    // compare their proportions.
    pictures.push_back({image.size(), r});
    CPrintDC::DrawPicture(image, r);
  }

  // Returns the first text that matches in full, or nullptr. The pointer goes into texts, so a
  // later DrawText may invalidate it.
  const DrawnText* Find(const std::string& utf8) const {
    for (const auto& t : texts)
      if (t.utf8 == utf8) return &t;
    return nullptr;
  }

  std::vector<DrawnText> texts;
  std::vector<DrawnLine> lines;
  std::vector<CPrintRect> rects;
  std::vector<std::pair<QSize, CPrintRect>> pictures;

 private:
  explicit CRecordingDC(QPainter* p) : CPrintDC(p), m_owned(p) { SetMapMode(kHiMetric); }
  QPainter* m_owned;
};

class CFakeServices : public CPrintServices {
 public:
  CFakeServices() { InstallPrintServices(this); }
  ~CFakeServices() override { InstallPrintServices(nullptr); }

  int GetStartDayOfWeek() const override { return startDay; }
  COLORREF GetHolidayColor() const override { return RGB(200, 0, 0); }
  COLORREF GetDateColor(int32_t, CULDAObj*, const CPIMTime& date) override {
    auto it = dateColours.find(date.PIMTimeToLong());
    // A date the test has not entered in dateColours gets 0.
    return it == dateColours.end() ? 0 : it->second;
  }
  int GetWeeklyHolidayStatus(int32_t, CULDAObj*, int weekday) override { return weekday == weeklyHoliday; }
  void ShowWarning(const std::string& text, unsigned style) override {
    // Warnings are kept as UTF-8 to compare with plain literals; styles grows in step, so equal
    // indexes belong to the same warning.
    warnings.push_back(Cp932ToUtf8(text));
    styles.push_back(style);
  }

  int startDay = 1;
  int weeklyHoliday = 0;
  std::map<long, COLORREF> dateColours;
  std::vector<std::string> warnings;
  std::vector<unsigned> styles;
};

// The user's answers in the print dialogs: a PDF file named by the test, on
// A4 paper; warnings noted instead of shown.
class CPdfChoice : public CPrintServices {
 public:
  explicit CPdfChoice(std::string path) : m_path(std::move(path)) { InstallPrintServices(this); }
  ~CPdfChoice() override { InstallPrintServices(nullptr); }
  bool ChoosePrinter(QPrinter& printer, QWidget*) override {
    ++dialogs;
    // Setting the format outright means the path needs no .pdf ending to produce a PDF.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(m_path));
    return true;
  }
  bool RunPageSetup(QPrinter& printer, QWidget*) override {
    printer.setPageSize(QPageSize(QPageSize::A4));
    return true;
  }
  void ShowWarning(const std::string& text, unsigned) override { warnings.push_back(Cp932ToUtf8(text)); }

  int dialogs = 0;
  std::vector<std::string> warnings;

 private:
  std::string m_path;
};

}  // namespace printtest
