// What a planner row paints, against the layout drawn the plain way: every
// bar in the order it came, each followed by its overlap marks with every
// earlier bar it meets, then the names. The plain painter below is the
// layout's own statement and needs time and memory for every pair; the row
// must paint the same pixels while keeping only what it can show.
#include "Fukuro.h"
#include "PIMPlanner.h"
#include "PanelFont.h"
#include "PlanTestDays.h"
#include "PlannerShown.h"

#include <gmock/gmock.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using plantest::D;

struct CBar {
  int kind;
  CPIMTime start, end;
  std::string name;  // ASCII: the same bytes in Shift-JIS
  COLORREF colour;
  int32_t id;
};

CPIMTime Day(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

QColor Colour(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QRect Edges(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// The date-to-x rule of the row: cell centres on day scales, the day's share of its month otherwise.
int XOf(const PlannerScale& s, const CPIMTime& d) {
  const CPIMTime& o = s.rangeStart;
  if (s.dateScale & 0x10000) return int(d.GetJulianDay() - o.GetJulianDay()) * s.baseWidth + s.baseWidth / 2 + s.startOffset;
  const int dim = CPIMTime::GetDaysInMonth(d.GetYear(), d.GetMonth());
  const int months = (12 * d.GetYear() + d.GetMonth()) - (12 * o.GetYear() + o.GetMonth());
  return s.baseWidth * d.GetDay() / dim + s.baseWidth * months - (s.baseWidth / dim) / 2 + s.startOffset;
}

bool IsBar(int kind) { return kind == 2 || kind == 4 || kind == 5; }

// The row's layout, drawn item by item and pair by pair.
void PlainPaint(QPainter& p, const std::vector<CBar>& bars, const PlannerScale& s, int width, int height, int y,
                const QColor& ground) {
  const QRect client(0, 0, width, height);
  const bool days = (s.dateScale & 0x10000) != 0;
  const CPIMTime from = Day(s.rangeStart), to = Day(s.rangeEnd);
  auto shown = [&](const CPIMTime& a, const CPIMTime& b) { return Day(b) >= from && Day(a) <= to; };
  const int centred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
  p.setFont(PanelFont());
  auto circle = [&](int x, COLORREF c) {
    if (!client.contains(x, y)) return;
    p.setPen(QPen(Colour(c), 2));
    p.setBrush(ground);
    p.drawEllipse(Edges(x - 2, y - 2, x + 2, y + 2));
  };
  for (size_t i = 0; i < bars.size(); ++i) {
    const CBar& b = bars[i];
    if (shown(b.start, b.end)) {
      const int x1 = XOf(s, Day(b.start)), x2 = XOf(s, Day(b.end));
      if (IsBar(b.kind)) {
        circle(x1, b.colour);
        circle(x2, b.colour);
        p.fillRect(Edges(x1 - 1, y - 1, x2 + 1, b.kind == 4 ? y + 1 : y + 2).intersected(client), Colour(b.colour));
        if (s.dateScale == 0x20001 && b.kind != 5) {
          p.setPen(Qt::black);
          if (client.contains(x1, y)) p.drawText(Edges(x1 - 20, y - 15, x1 + 20, y - 3), centred, QString::number(b.start.GetDay()));
          if (client.contains(x2, y)) p.drawText(Edges(x2 - 20, y - 15, x2 + 20, y - 3), centred, QString::number(b.end.GetDay()));
        }
      } else if (b.kind == 3 && days && client.contains(x1, y)) {
        p.fillRect(Edges(x1 - 5, y - 3, x1 + 5, y + 3), Colour(b.colour));
        p.setPen(Qt::black);
        p.drawText(Edges(x1 - 30, y + 3, x1 + 30, y + 14), centred, QString::fromStdString(b.name));
      }
    }
    if (!IsBar(b.kind)) continue;
    // The marks this bar's arrival made: one per earlier bar it meets, in the earlier bar's colour.
    for (size_t j = 0; j < i; ++j) {
      const CBar& e = bars[j];
      if (!IsBar(e.kind) || !(e.start <= b.end && b.start <= e.end)) continue;
      const CPIMTime ms = std::max(e.start, b.start), me = std::min(e.end, b.end);
      if (!shown(ms, me)) continue;
      const int x1 = XOf(s, Day(ms)), x2 = XOf(s, Day(me));
      p.fillRect(Edges(std::max(x1 - 3, 0), y, std::min(x2 + 3, width), y + 1).intersected(client), Colour(e.colour));
    }
  }
  p.setPen(Qt::black);
  for (const CBar& b : bars) {
    const bool named = b.kind == 2 || b.kind == 4 || (b.kind == 5 && days);
    if (!named || !shown(b.start, b.end)) continue;
    const int mid = (std::max(XOf(s, Day(b.start)), 0) + std::min(XOf(s, Day(b.end)), width)) / 2;
    p.drawText(Edges(mid - 30, y - 15, mid + 30, y - 3), centred, QString::fromStdString(b.name));
  }
}

QImage Blank(int width, int height, const QColor& ground) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(ground);
  return image;
}

// The row itself, painted into an image as a page paints it for printing.
QImage RowImage(int32_t folder, const std::vector<CBar>& bars, const PlannerScale& scale, int width, int height, int y) {
  QWidget page;
  CPIMPlanner row(nullptr, 0, nullptr, folder, y, 0, nullptr, &page);
  row.setGeometry(0, 0, width, height);
  row.SetScale(scale);
  for (const CBar& b : bars) row.AddItem({b.kind, b.start, b.end, b.name.c_str(), b.colour, b.id, 0});
  const QColor ground = row.palette().color(QPalette::Button);
  QImage image = Blank(width, height, ground);
  QPainter p(&image);
  row.Draw(&p, QRect(0, 0, width, height), 0);
  return image;
}

QImage PlainImage(const std::vector<CBar>& bars, const PlannerScale& scale, int width, int height, int y) {
  QWidget page;
  const QColor ground = page.palette().color(QPalette::Button);
  QImage image = Blank(width, height, ground);
  QPainter p(&image);
  PlainPaint(p, bars, scale, width, height, y, ground);
  return image;
}

// The first pixel that differs, for the message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + QColor(a.pixel(x, y)).name().toStdString() +
               " instead of " + QColor(b.pixel(x, y)).name().toStdString();
  return "none";
}

// A plan row in the wide month scale (day numbers at the bar ends) with milestones, a period strip in the
// day scale, a detail row: names that do not run into each other, bars crossing both edges, bars meeting
// several earlier ones.
TEST(PlannerStrip, PaintsWhatThePlainLayoutPaints) {
  const COLORREF red = 0x0000FF, green = 0x00C000, blue = 0xFF0000, grey = 0x808080;
  struct CCase {
    const char* name;
    int32_t folder;
    int y;
    PlannerScale scale;
    std::vector<CBar> bars;
  };
  const CCase cases[] = {
      {"period strip, day scale",
       FUKURO_PERIODSCHEDULE,
       18,
       {0x10001, 37, -11, D(2026, 12, 1), D(2026, 12, 12), 0},
       {{5, D(2026, 11, 20), D(2026, 12, 3), "long", red, 1},
        {5, D(2026, 12, 2), D(2026, 12, 2), "", green, 2},
        {5, D(2026, 12, 3), D(2026, 12, 6), "three", blue, 3},
        {5, D(2026, 12, 5), D(2026, 12, 5), "", grey, 4},
        {5, D(2026, 12, 4), D(2026, 12, 9), "", red, 5},
        {5, D(2026, 12, 9), D(2027, 1, 3), "past", green, 6}}},
      {"plan row, wide month scale",
       FUKURO_PLAN,
       16,
       {0x20001, 186, -40, D(2026, 10, 1), D(2027, 1, 31), 1},
       {{2, D(2026, 9, 10), D(2026, 10, 20), "plan", red, 11},
        {3, D(2026, 10, 12), D(2026, 10, 12), "m", blue, 12},
        {2, D(2026, 10, 15), D(2026, 11, 25), "second", green, 13},
        {2, D(2026, 12, 20), D(2027, 3, 1), "last", blue, 14}}},
      {"plan row, day scale, milestones",
       FUKURO_PLAN,
       16,
       {0x10001, 40, 0, D(2026, 5, 1), D(2026, 5, 10), 1},
       {{2, D(2026, 5, 2), D(2026, 5, 8), "plan", red, 21},
        {3, D(2026, 5, 4), D(2026, 5, 4), "mile", blue, 22},
        {2, D(2026, 5, 6), D(2026, 5, 12), "", green, 23},
        {3, D(2026, 5, 7), D(2026, 5, 7), "", grey, 24}}},
      {"detail row, week scale",
       FUKURO_DETAILPLAN,
       16,
       {0x10002, 20, -5, D(2026, 5, 1), D(2026, 5, 20), 2},
       {{4, D(2026, 5, 2), D(2026, 5, 9), "a", red, 31},
        {4, D(2026, 5, 4), D(2026, 5, 5), "", green, 32},
        {4, D(2026, 5, 5), D(2026, 5, 14), "b", blue, 33}}},
  };
  for (const CCase& k : cases) {
    const QImage seen = RowImage(k.folder, k.bars, k.scale, 420, 32, k.y);
    const QImage wanted = PlainImage(k.bars, k.scale, 420, 32, k.y);
    EXPECT_TRUE(seen == wanted) << k.name << ": first difference at " << FirstDifference(seen, wanted);
  }
}

// Rows of random bars without names and day numbers (so that what is compared is the bars, their ends and
// their marks: a text written twice in one place darkens its smoothed edges, and the row writes it once) in
// the scales' widths, crossing the edges, sharing days and colours, in random order.
TEST(PlannerStrip, RandomRowsPaintWhatThePlainLayoutPaints) {
  std::mt19937 random(20261201);
  // Scales of the axis (day, week, month cells of two widths) from a first day; the offset and the row's
  // width are drawn at random, the range reaches the right edge as the axis gives it.
  const PlannerScale scales[] = {{0x10001, 37, 0, D(2026, 12, 1), {}, 0},
                                 {0x10001, 58, 0, D(2026, 12, 3), {}, 0},
                                 {0x10002, 16, 0, D(2026, 11, 20), {}, 0},
                                 {0x20002, 124, 0, D(2026, 11, 1), {}, 0},
                                 {0x20002, 62, 0, D(2026, 9, 1), {}, 0}};
  const COLORREF palette[] = {0x0000FF, 0x00C000, 0xFF0000, 0x808080};
  for (int round = 0; round < 300; ++round) {
    PlannerScale scale = scales[round % std::size(scales)];
    scale.startOffset = -int(random() % unsigned(scale.baseWidth));
    const int width = 200 + int(random() % 200);
    if (scale.dateScale & 0x10000) {
      scale.rangeEnd = scale.rangeStart.CalculateDate((width - scale.startOffset - 1) / scale.baseWidth);
    } else {
      const int months = (width + scale.baseWidth - scale.startOffset - 1) / scale.baseWidth;
      scale.rangeEnd = scale.rangeStart.CalculateMonth(months).CalculateDate(-1);
    }
    const int32_t folder = round % 3 == 0 ? FUKURO_PLAN : round % 3 == 1 ? FUKURO_DETAILPLAN : FUKURO_PERIODSCHEDULE;
    const int count = 1 + int(random() % 30);
    const int span = int(scale.rangeEnd.GetJulianDay() - scale.rangeStart.GetJulianDay()) + 10;
    std::vector<CBar> bars;
    for (int i = 0; i < count; ++i) {
      const CPIMTime start = scale.rangeStart.CalculateDate(long(random() % span) - 5);
      const long length = round % 2 ? long(random() % 4) : long(random() % span);
      int kind = folder == FUKURO_PLAN ? 2 : folder == FUKURO_DETAILPLAN ? 4 : 5;
      if (folder == FUKURO_PLAN && random() % 4 == 0) kind = 3;
      if (round % 7 == 6) kind = 2 + int(random() % 4);  // a row of every kind at once
      const CPIMTime end = kind == 3 ? start : start.CalculateDate(length);
      bars.push_back({kind, start, end, "", palette[random() % std::size(palette)], 100 + i});
    }
    const QImage seen = RowImage(folder, bars, scale, width, 32, 18);
    const QImage wanted = PlainImage(bars, scale, width, 32, 18);
    ASSERT_TRUE(seen == wanted) << "round " << round << ": first difference at " << FirstDifference(seen, wanted);
  }
}

// The bars' names take one place each: where names would be written over each other, the latest one is
// written alone (the strip of a crowded month showed a black smear of names).
TEST(PlannerStrip, ANamePlaceShowsTheLatestNameAlone) {
  const PlannerScale scale{0x10001, 37, 0, D(2026, 12, 1), D(2026, 12, 12), 0};
  std::vector<CBar> bars = {{5, D(2026, 12, 3), D(2026, 12, 5), "ABCDEFGH", 0x0000FF, 1},
                            {5, D(2026, 12, 4), D(2026, 12, 4), "MMMM", 0xFF0000, 2},
                            {5, D(2026, 12, 3), D(2026, 12, 5), "XYZ", 0x00C000, 3},
                            {5, D(2026, 12, 9), D(2026, 12, 10), "far", 0x808080, 4}};
  const QImage seen = RowImage(FUKURO_PERIODSCHEDULE, bars, scale, 420, 32, 18);
  bars[0].name.clear();
  bars[1].name.clear();
  const QImage wanted = PlainImage(bars, scale, 420, 32, 18);
  EXPECT_TRUE(seen == wanted) << "first difference at " << FirstDifference(seen, wanted);
}

// A crowded strip: every bar meets most of the others, tens of thousands of pairs; the row keeps no more
// marks than it has columns to show them in.
TEST(PlannerStrip, ACrowdedRowKeepsNoMoreMarksThanColumns) {
  CPIMPlannerRow row;
  row.SetRow(FUKURO_PERIODSCHEDULE, 18, 0);
  row.SetScale({0x10001, 20, 0, D(2026, 12, 1), D(2026, 12, 20), 0}, QRect(0, 0, 400, 25));
  std::vector<std::pair<CPIMTime, CPIMTime>> days;
  for (int i = 0; i < 400; ++i) {
    const CPIMTime start = D(2026, 12, 1 + i % 10), end = start.CalculateDate(2 + i % 3);
    days.push_back({start, end});
    row.AddItem({5, start, end, "", COLORREF(0x102030 * (i % 5 + 1)), i + 1, 0});
  }
  size_t pairs = 0;
  for (size_t i = 0; i < days.size(); ++i)
    for (size_t j = 0; j < i; ++j) pairs += days[j].first <= days[i].second && days[i].first <= days[j].second;
  ASSERT_GT(pairs, 40000u);
  EXPECT_LE(ShownMarks(row).size(), 400u);
  EXPECT_GT(ShownMarks(row).size(), 0u);
}

// The x of a day from the other side: the day under x, as the layout maps pixels to days.
CPIMTime DayAt(const PlannerScale& s, int x) {
  const CPIMTime o = Day(s.rangeStart);
  const int a = x - s.startOffset;
  if (s.dateScale & 0x10000) return o.CalculateDate(a / s.baseWidth);
  const CPIMTime month = CPIMTime(o.GetYear(), o.GetMonth(), 1, 0, 0, 0).CalculateMonth(a / s.baseWidth);
  const int dim = CPIMTime::GetDaysInMonth(month.GetYear(), month.GetMonth());
  return month.CalculateDate(dim * (a % s.baseWidth) / s.baseWidth);
}

// The hit chosen at x, walking every item: a later hit takes the choice, but a plan bar never takes it from
// a milestone.
int PlainChoice(const std::vector<CBar>& bars, const PlannerScale& s, int x) {
  const CPIMTime day = DayAt(s, x);
  int choice = -1;
  for (size_t i = 0; i < bars.size(); ++i) {
    const CBar& b = bars[i];
    if (b.id == 0 || !(Day(b.start) <= day && day <= Day(b.end))) continue;
    const bool hit = b.kind == 3 ? (s.dateScale & 0x10000) && std::abs(x - XOf(s, Day(b.start))) <= 2
                                 : IsBar(b.kind) && XOf(s, Day(b.start)) - 2 <= x && x <= XOf(s, Day(b.end)) + 2;
    if (!hit) continue;
    if (choice >= 0 && bars[size_t(choice)].kind == 3 && b.kind == 2) continue;
    choice = int(i);
  }
  return choice;
}

// Under every pixel of random rows, the row's choice is the one the walk over every item makes.
TEST(PlannerStrip, TheHitUnderThePointerIsTheOneEveryItemWalkedGives) {
  std::mt19937 random(20261215);
  const PlannerScale scales[] = {{0x10001, 37, -20, D(2026, 12, 1), D(2026, 12, 11), 0},
                                 {0x10002, 16, -7, D(2026, 11, 20), D(2026, 12, 16), 0},
                                 {0x20001, 124, -31, D(2026, 11, 1), D(2027, 2, 28), 0}};
  for (int round = 0; round < 60; ++round) {
    const PlannerScale& scale = scales[round % std::size(scales)];
    std::vector<CBar> bars;
    const int count = 1 + int(random() % 25);
    for (int i = 0; i < count; ++i) {
      const CPIMTime start = scale.rangeStart.CalculateDate(long(random() % 40) - 5);
      const int kind = 2 + int(random() % 4);
      const CPIMTime end = kind == 3 ? start : start.CalculateDate(long(random() % 6));
      bars.push_back({kind, start, end, "", 0x0000FF, random() % 8 == 0 ? 0 : 100 + i});
    }
    CPIMPlannerRow row;
    row.SetRow(FUKURO_PLAN, 16, 0);
    row.SetScale(scale, QRect(0, 0, 300, 32));
    for (const CBar& b : bars) row.AddItem({b.kind, b.start, b.end, "", b.colour, b.id, 0});
    for (int x = 0; x < 300; ++x)
      ASSERT_EQ(row.ChooseHit(x), PlainChoice(bars, scale, x)) << "round " << round << ", x " << x;
  }
}

}  // namespace
