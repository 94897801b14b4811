#pragma once
// The pages a print job printed, read back as text: a print device whose
// paper records every run of text the painter put on it, where it stands and
// how much of it the clip that was in force let through. A cell too narrow
// for its text shows as a run that is cut, and its visible part is exactly
// what a reader of the paper sees. The paper keeps the vertical rules too
// (lines and the sides of boxes), so that a test sees a text that runs into
// or over the rule of its column.
//
// Install it with CKRVSPrint::SetDeviceFactory; the job draws on it as on a
// printer (A4, 20-mm margins, 300 dpi).
#include "CodePage.h"
#include "PrintDevice.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printtest {

// One run of text as the painter drew it (device pixels).
struct PrintedRun {
  QString text;     // the whole run
  QString visible;  // what the clip let through: the characters wholly inside it
  QRectF box;       // the run's extent: left, baseline − ascent, width, ascent + descent
  bool cut() const { return visible != text; }
};

struct PrintedPage {
  std::vector<PrintedRun> runs;
  std::vector<QLineF> rules;  // the vertical lines drawn (device pixels)
  // The visible texts of the page line by line, in drawing order: runs that
  // continue one another on one baseline (a text of several scripts comes
  // as several runs) read as one line.
  QStringList Lines() const {
    QStringList lines;
    const PrintedRun* last = nullptr;
    for (const PrintedRun& r : runs) {
      const bool continues = last && std::abs(r.box.bottom() - last->box.bottom()) < 2 &&
                             std::abs(r.box.left() - last->box.right()) < 2;
      if (continues) {
        lines.back() += r.visible;
      } else {
        lines << r.visible;
      }
      last = &r;
    }
    return lines;
  }
  std::string Utf8() const { return Lines().join(QLatin1Char('\n')).toStdString(); }
  bool Shows(const QString& text) const {
    const QStringList lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
  }
  std::vector<const PrintedRun*> Cut() const {
    std::vector<const PrintedRun*> out;
    for (const PrintedRun& r : runs)
      if (r.cut()) out.push_back(&r);
    return out;
  }
  // The runs whose extent does not stand between the nearest rules either
  // side of its middle, at least clearance pixels from each, among the rules
  // that cross its middle's height.
  std::vector<const PrintedRun*> OverRules(double clearance = 0) const {
    std::vector<const PrintedRun*> out;
    for (const PrintedRun& r : runs) {
      const QPointF middle = r.box.center();
      for (const QLineF& rule : rules) {
        const double x = rule.x1();
        if (middle.y() < std::min(rule.y1(), rule.y2()) || middle.y() > std::max(rule.y1(), rule.y2())) continue;
        if ((x <= middle.x() && r.box.left() <= x + clearance) || (x > middle.x() && r.box.right() >= x - clearance)) {
          out.push_back(&r);
          break;
        }
      }
    }
    return out;
  }
};

class CTextPaper;

// Records the text items, tracking the clip the painter hands down.
class CTextPaperEngine : public QPaintEngine {
 public:
  explicit CTextPaperEngine(std::vector<PrintedPage>* pages)
      : QPaintEngine(QPaintEngine::AllFeatures), m_pages(pages) {}
  bool begin(QPaintDevice* device) override {
    m_device = device;
    m_clip.reset();
    m_clipOn = false;
    return true;
  }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState& state) override {
    const QPaintEngine::DirtyFlags flags = state.state();
    if (flags & QPaintEngine::DirtyTransform) m_transform = state.transform();
    if (flags & QPaintEngine::DirtyClipPath) Clip(state.clipOperation(), m_transform.map(state.clipPath()));
    if (flags & QPaintEngine::DirtyClipRegion) {
      QPainterPath path;
      path.addRegion(state.clipRegion());
      Clip(state.clipOperation(), m_transform.map(path));
    }
    if (flags & QPaintEngine::DirtyClipEnabled) m_clipOn = state.isClipEnabled();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawLines(const QLineF* lines, int n) override {
    for (int i = 0; i < n; ++i) Rule(m_transform.map(lines[i]));
  }
  void drawRects(const QRectF* rects, int n) override {
    for (int i = 0; i < n; ++i) {
      const QRectF r = m_transform.mapRect(rects[i]);
      Rule(QLineF(r.topLeft(), r.bottomLeft()));
      Rule(QLineF(r.topRight(), r.bottomRight()));
    }
  }
  void drawEllipse(const QRectF&) override {}
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    if (m_pages->empty()) m_pages->emplace_back();
    const QPointF p = m_transform.map(at);
    const QFontMetricsF metrics(item.font(), m_device);
    PrintedRun run;
    run.text = item.text();
    run.box = QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    std::optional<QRectF> clip;
    if (m_clipOn && m_clip) clip = m_clip->boundingRect();
    if (!clip) {
      run.visible = run.text;
    } else if (clip->top() > p.y() || clip->bottom() < p.y() - item.ascent() * 0.5) {
      // The clip leaves out the line itself (more than half its letters).
      run.visible.clear();
    } else {
      // The characters that lie wholly inside the clip, measured as the run
      // lays them out; blanks cost nothing to lose.
      const double slack = 0.5;  // a rounding of the layout, not a cut
      for (qsizetype i = 0; i < run.text.size();) {
        const qsizetype n = run.text.at(i).isHighSurrogate() && i + 1 < run.text.size() ? 2 : 1;
        const double from = p.x() + metrics.horizontalAdvance(run.text.left(i));
        const double to = p.x() + metrics.horizontalAdvance(run.text.left(i + n));
        const QString c = run.text.mid(i, n);
        if ((from >= clip->left() - slack && to <= clip->right() + slack) || c.trimmed().isEmpty()) run.visible += c;
        i += n;
      }
    }
    m_pages->back().runs.push_back(run);
  }

 private:
  void Rule(const QLineF& line) {
    if (std::abs(line.x1() - line.x2()) > 0.5) return;  // not vertical
    if (m_pages->empty()) m_pages->emplace_back();
    m_pages->back().rules.push_back(line);
  }
  void Clip(Qt::ClipOperation op, const QPainterPath& path) {
    switch (op) {
      case Qt::NoClip: m_clip.reset(); break;
      case Qt::ReplaceClip: m_clip = path; break;
      case Qt::IntersectClip: m_clip = m_clip ? m_clip->intersected(path) : path; break;
    }
  }

  std::vector<PrintedPage>* m_pages;
  QPaintDevice* m_device = nullptr;
  QTransform m_transform;
  std::optional<QPainterPath> m_clip;
  bool m_clipOn = false;
};

// A sheet of A4 at 300 dpi that keeps only the text drawn on it.
class CTextPaper : public QPaintDevice {
 public:
  explicit CTextPaper(std::vector<PrintedPage>* pages, bool landscape)
      : m_engine(pages), m_landscape(landscape) {}
  ~CTextPaper() override = default;
  QPaintEngine* paintEngine() const override { return &m_engine; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    const int wide = m_landscape ? 297 : 210, high = m_landscape ? 210 : 297;
    switch (m) {
      case PdmWidth: return static_cast<int>(std::lround(wide / 25.4 * kDpi));
      case PdmHeight: return static_cast<int>(std::lround(high / 25.4 * kDpi));
      case PdmWidthMM: return wide;
      case PdmHeightMM: return high;
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return kDpi;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  static constexpr int kDpi = 300;
  mutable CTextPaperEngine m_engine;
  bool m_landscape;
};

// The job's device: A4 with 20-mm margins, turned as the job asks.
class CTextPaperDevice : public CPrintJobDevice {
 public:
  CTextPaperDevice(std::vector<PrintedPage>* pages, bool landscape)
      : m_pages(pages), m_paper(std::make_unique<CTextPaper>(pages, landscape)), m_landscape(landscape) {}
  bool RunPageSetup() override { return true; }
  CPrintSetup GetSetup() const override {
    return CPrintSetup{9, 2000, 2000, 2000, 2000, m_landscape ? 297 : 210, m_landscape ? 210 : 297};
  }
  QPainter* BeginDocument(const std::string&) override {
    m_pages->clear();
    m_pages->emplace_back();
    if (!m_painter.begin(m_paper.get())) return nullptr;
    return &m_painter;
  }
  bool NewPage() override {
    m_pages->emplace_back();
    return true;
  }
  bool EndDocument() override { return m_painter.end(); }
  void AbortDocument() override { m_painter.end(); }

 private:
  std::vector<PrintedPage>* m_pages;
  std::unique_ptr<CTextPaper> m_paper;
  QPainter m_painter;
  bool m_landscape;
};

}  // namespace printtest
