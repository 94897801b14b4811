/*
 * Shows one month of document pictures and turns mouse presses into picks, day changes and
 * openings. AddDay stores a day's titles and ids with the base class and its images in two maps
 * under the same day number, so the index of a document is the same in all of them. Painting and
 * hit testing work out the row layout afresh from the mode, the column width and the panel height,
 * which keeps what is clicked in step with what is drawn. A press records the pick before it goes
 * on to the page, and the release and double click that follow rely on what that press left
 * behind.
 */
#include "PIMPictureList.h"

#include "CodePage.h"
#include "DayPictureDialog.h"
#include "DocumentOpen.h"
#include "FolderReadFailure.h"
#include "Fukuro.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "PIMDocMonth.h"
#include "PIMFont.h"
#include "PageMouse.h"
#include "PanelFont.h"
#include "QuenbyApp.h"
#include "RecordsToOpen.h"
#include "WindowsInTurn.h"
#include "TextMeasure.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace {

// Names are wrapped with the print library's rule, measured on the panel's font.
class CFontMeasure : public CTextMeasure {
 public:
  explicit CFontMeasure(const QFont& font) : m_metrics(font) {}
  // The text is CP932 and is converted first, so the width measured is that of the characters the
  // panel draws, not of the bytes.
  int GetTextWidth(std::string_view cp932) const override {
    return m_metrics.horizontalAdvance(QString::fromStdString(Cp932ToUtf8(cp932)));
  }
  int GetTextHeight() const override { return m_metrics.height(); }

 private:
  QFontMetrics m_metrics;
};

// The name cut into lines of the wrap width, each ended by a line break.
std::string WrapName(const std::string& name, int width, const CTextMeasure& measure) {
  // Titles arrive ending in a line break. It is taken off before the lines are counted, and each
  // wrapped line then gets a break of its own.
  std::string text = name;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const int lines = CKRVSPrint::GetLineCnt(text, width, measure);
  std::string out;
  for (int i = 0; i < lines; ++i) out += CKRVSPrint::GetStrSingleLineData(text, i, width, measure) + "\n";
  return out;
}

QString ToQ(const std::string& cp932) { return QString::fromStdString(Cp932ToUtf8(cp932)); }

// Both pixmaps are loaded on the first call, which therefore has to come after the Qt application
// exists. Any size but 16 gets the large one.
const QPixmap& MarkIcon(int size) {
  static const QPixmap small(":/planning/icons/159.png");
  static const QPixmap large(":/planning/icons/160.png");
  return size == 16 ? small : large;
}

}  // namespace

CPIMPictureList::CPIMPictureList(int iconMode, CPIMDocMonth* page)
    : CPIMListPage(page), m_page(page), m_mode(iconMode) {
  setObjectName("CPIMDocMonth");
  SetHeaderHeight(15);
}

// An unchanged state returns early, so repeated calls while the axis moves cost no repaint.
void CPIMPictureList::SetGesture(bool on) {
  if (m_gesture == on) return;
  m_gesture = on;
  update();
}

void CPIMPictureList::SetPictureMonth(int dateScale, int width, const CPIMTime& firstShown) {
  m_scale = dateScale;
  m_width = width;
  // Kept without its time of day, since the columns' dates and the month calendar's days are
  // derived from it.
  m_firstShown = CPIMDateAxis::DateOnly(firstShown);
  SetMonth(dateScale, width, firstShown);
}

// The items and both image maps go together: a map left behind would pair old images with the new
// documents of the same day number.
void CPIMPictureList::ClearDays() {
  ClearDayItems();
  m_icons.clear();
  m_cells.clear();
}

void CPIMPictureList::DropCells() {
  // Each list keeps its length and only its pointers become null. Titles and ids are untouched, so
  // documents can still be picked while their outlines show.
  for (auto& [day, cells] : m_cells) cells.assign(cells.size(), nullptr);
}

// The number of documents is the number of ids. Painting tolerates shorter lists of titles, icons
// or cells, but a press reads the title at the hit document's index, so there must be a title for
// each id.
void CPIMPictureList::AddDay(int day, const std::vector<std::string>& titles, const std::vector<uint32_t>& ids,
                             const std::vector<QImage>& icons, const std::vector<const QImage*>& cells) {
  AddDocumentDay(day, static_cast<int>(ids.size()), titles, ids, {});
  m_icons[day] = icons;
  m_cells[day] = cells;
}

// Gives null for a day without an entry. The pointer leads into the list's own storage, so it must
// not be kept across ClearDays.
const CPIMDayItems* CPIMPictureList::DayItems(int day) const {
  for (const CPIMDayItems& items : Days()) {
    if (items.day == day) return &items;
  }
  return nullptr;
}

int CPIMPictureList::RowHeight() const {
  // Uses the same font as PaintDays sets on its painter. With another font here, the rows hit by
  // the mouse would drift from the rows drawn.
  return PictureModeGeometry(m_mode, m_width, QFontMetrics(PanelFont()).height()).rowHeight;
}

CPictureRowFit CPIMPictureList::FitOf(const CPIMDayItems& items) const {
  return FitPictureRows(PictureTwoColumns(m_mode, m_width), RowHeight(), height(), items.countA);
}

// With the 10th shown first and columns 70 wide, the 12th starts at (12 - 10) * 70 = 140. Days
// before the first shown one come out negative, left of the panel.
int CPIMPictureList::ColumnLeft(int day) const { return (day - m_firstShown.GetDay()) * m_width; }

void CPIMPictureList::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (DayScales()) {
    PaintDays(painter);
  } else {
    PaintMonth(painter, m_gesture, &m_page->WeekdayStrip(), &m_page->DayNumberStrip(), &m_page->BarStrip(), 0);
  }
}

void CPIMPictureList::PaintDays(QPainter& painter) {
  painter.setFont(PanelFont());
  painter.setPen(Qt::black);
  for (const CPIMDayItems& items : Days()) PaintDay(painter, items);
}

void CPIMPictureList::PaintDay(QPainter& painter, const CPIMDayItems& items) {
  const QFontMetrics metrics(painter.font());
  const CPictureModeGeometry g = PictureModeGeometry(m_mode, m_width, metrics.height());
  const bool two = PictureTwoColumns(m_mode, m_width);
  const CPictureRowFit fit = FitPictureRows(two, g.rowHeight, height(), items.countA);
  const int left = ColumnLeft(items.day);
  // A day without an entry gets an empty one here, and the index checks below then draw no icon,
  // or an outline in place of the thumbnail.
  const std::vector<QImage>& icons = m_icons[items.day];
  const std::vector<const QImage*>& cells = m_cells[items.day];
  // The names are joined and drawn as one text beside the icons, so each title must bring exactly
  // one line break to stay level with its icon.
  if (m_mode == 1) {
    std::string names;
    for (int k = 0; k < fit.documents; ++k) {
      const int r = k * g.rowHeight;
      if (k < static_cast<int>(icons.size()) && !icons[k].isNull()) {
        painter.drawImage(QRect(left + 2, r + 1, 16, 16), icons[k]);
      }
      if (k < static_cast<int>(items.texts.size())) names += items.texts[k];
    }
    if (fit.overflow) painter.drawPixmap(left + 2, fit.markRow * g.rowHeight + 1, 16, 16, MarkIcon(16));
    const QRect box(left + 2 + 16, 0, std::max(m_width - 4 - 16, 0), fit.documents * g.rowHeight + 3);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, ToQ(names));
    return;
  }
  const CFontMeasure measure(painter.font());
  const QPen red(QColor(255, 0, 0));
  for (int i = 0; i < fit.documents; ++i) {
    // In two columns, documents fill a row from left to right: document 3 goes to row 3 / 2 = 1,
    // column 3 % 2 = 1, which is 67 pixels further right.
    const int row = two ? i / 2 : i, column = two ? i % 2 : 0;
    const int r = row * g.rowHeight;
    const int x = left + g.pictureX + column * 67;
    const QImage* cell = i < static_cast<int>(cells.size()) ? cells[i] : nullptr;
    if (m_gesture || !cell || cell->isNull()) {
      // While the axis moves, and for a picture that was not read or does not decode: its outline.
      painter.setPen(red);
      // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so thumb - 1
      // makes the outline cover thumb pixels.
      painter.drawRect(x, r + 2, g.thumb - 1, g.thumb - 1);
      painter.setPen(Qt::black);
    } else {
      painter.drawImage(QPoint(x, r + 2), *cell);
    }
    const std::string name = i < static_cast<int>(items.texts.size()) ? items.texts[i] : std::string();
    const QRect box(left + g.nameLeft + column * 68, r + g.thumb + 2, g.nameWidth, g.rowHeight - g.thumb);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, ToQ(WrapName(name, g.wrap, measure)));
  }
  if (fit.overflow) {
    const int x = left + g.pictureX + (fit.markRight ? 68 : 0);
    painter.drawPixmap(x, fit.markRow * g.rowHeight + 2, 32, 32, MarkIcon(32));
  }
}

bool CPIMPictureList::DayUnder(const QPoint& at, CPIMTime* day) {
  if (DayScales()) {
    // Negative positions are refused before the division, which rounds toward zero: -5 / 70 would
    // give 0 and so the first day. At x 150, 150 / 70 = 2 gives the third column.
    if (m_width <= 0 || at.x() < 0) return false;
    *day = m_firstShown.CalculateDate(at.x() / m_width);
    // Columns past the end of the month belong to no day here. The date has been written to day
    // even then, so callers must go by the answer.
    return day->GetMonth() == m_firstShown.GetMonth();
  }
  const int d = DayAt(at.x(), at.y());
  if (d < 1 || d > CPIMTime::GetDaysInMonth(m_firstShown.GetYear(), m_firstShown.GetMonth())) return false;
  *day = CPIMTime(m_firstShown.GetYear(), m_firstShown.GetMonth(), d, 0, 0, 0);
  return true;
}

void CPIMPictureList::mousePressEvent(QMouseEvent* event) {
  m_page->Activated();
  if (event->button() != Qt::LeftButton) {
    CPIMListPage::mousePressEvent(event);
    return;
  }
  // The last pick is dropped first, so a press on an empty place or on the mark leaves no document
  // for the page to drag.
  m_selectedId = 0;
  m_selectedText.clear();
  m_pressRefused = false;
  m_hasHover = DayUnder(event->position().toPoint(), &m_hover);
  if (!DayScales()) return;  // the month calendars start no drag
  if (m_hasHover) {
    const CPIMDayItems* items = DayItems(m_hover.GetDay());
    if (items) {
      const CPictureRowFit fit = FitOf(*items);
      const int left = ColumnLeft(items->day);
      const CPictureHit hit = PictureHitTest(fit, PictureTwoColumns(m_mode, m_width), RowHeight(), m_width,
                                             items->countA, event->position().toPoint().x() - left,
                                             event->position().toPoint().y());
      // Where the mark shows, it wins over a document reported at the same place: nothing is
      // picked.
      const bool lastRightOfOverflow = hit.mark && fit.overflow;
      if (hit.document >= 0 && !lastRightOfOverflow) {
        const auto id = static_cast<int32_t>(items->ids[static_cast<size_t>(hit.document)]);
        std::string text = items->texts[static_cast<size_t>(hit.document)];
        const size_t brk = text.find_first_of("\r\n");
        if (brk != std::string::npos) text.resize(brk);
        // The record is read at the press, so an unreadable document is never offered for
        // dragging. Without a database object the status is an error too, and takes the same path.
        const int32_t status = m_page->Obj() ? m_page->Obj()->GetTip(m_page->Db(), FUKURO_DOCUMENT, id) : KITERR_BADARG;
        if (status != KIT_OK) {
          // Declared outside the condition so that the bracket, made only when there is a host,
          // lasts through the message box and the announcement after it.
          std::unique_ptr<CModalBracket> bracket;
          if (m_page->Host()) bracket = std::make_unique<CModalBracket>(*m_page->Host(), this);
          VAVARaraze(this).UldaErrMsgDisp(status, 771, 2);
          // One another program removed leaves the pane as on a delete made here.
          if (m_page->Obj()) AnnounceIfGone(*m_page->Obj(), m_page->Db(), FUKURO_DOCUMENT, id, status);
          m_pressRefused = true;
        } else {
          m_selectedId = id;
          m_selectedText = text;
          m_selectedDate = m_hover;
          // The left edge of the column, not the point clicked.
          m_clickX = left;
        }
      }
    }
  }
  // Forwarded last, when the pick is complete, because the page reads it through SelectedId and
  // its companions.
  ForwardMouseToParent(this, *event);
}

void CPIMPictureList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    CPIMTime day;
    // While the page drags a document it holds the mouse and decides itself
    // (a drop back on the start day after a move makes nothing current).
    if (!m_page->Dragging() && m_hasHover && DayUnder(event->position().toPoint(), &day) && day == m_hover) {
      m_page->DayChosen(day);
    }
    ForwardMouseToParent(this, *event);
    return;
  }
  CPIMListPage::mouseReleaseEvent(event);
}

void CPIMPictureList::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !DayScales() || m_width <= 0) return;
  // The gesture's first press found its document unreadable and said so:
  // its second click does not open it again.
  if (m_pressRefused) return;
  CWaitCursorScope wait;
  CPIMTime day;
  if (!DayUnder(event->position().toPoint(), &day)) return;
  const CPIMDayItems* items = DayItems(day.GetDay());
  if (!items) return;
  const CPictureRowFit fit = FitOf(*items);
  const CPictureHit hit =
      PictureHitTest(fit, PictureTwoColumns(m_mode, m_width), RowHeight(), m_width, items->countA,
                     event->position().toPoint().x() - ColumnLeft(items->day), event->position().toPoint().y());
  // Tested before the document, as in the press. The wait cursor is put back before the dialog or
  // the document opens.
  if (hit.mark) {
    wait.Restore();
    OpenDay(day);
    return;
  }
  if (hit.document < 0 || !m_page->Host() || !m_page->Obj()) return;
  const auto id = static_cast<int32_t>(items->ids[static_cast<size_t>(hit.document)]);
  wait.Restore();
  OpenDocumentRecord(*m_page->Obj(), m_page->Db(), id, *m_page->Host(), this);
}

void CPIMPictureList::OpenDay(const CPIMTime& day) {
  COstra* host = m_page->Host();
  CULDAObj* obj = m_page->Obj();
  if (!host || !obj) return;
  // The page's icon mode, not the list's own display mode, decides whether the dialog gets icons
  // or thumbnails.
  const int iconMode = m_page->IconMode();
  CDayPictureDialog dialog(obj, m_page->Db(), iconMode, day, window());
  std::vector<uint32_t> ids;
  int got = 0;
  if (iconMode == 1) {
    std::vector<QImage> icons;
    got = m_page->DayIcons(day, ids, icons);
    if (got) dialog.AddIcons(ids, icons);
  } else {
    CPIMDocData::CellList cells;
    std::vector<std::string> pictures;
    got = m_page->DayPictures(day, ids, cells, pictures);
    if (got) dialog.AddPictures(ids, std::move(cells), pictures);
  }
  if (!got) {
    // The cache gives nothing only when the document folder cannot be read.
    ShowFolderReadFailure(host, this);
    return;
  }
  int answer = 0;
  {
    // The bracket covers only the dialog and is gone before the chosen documents are opened.
    CModalBracket bracket(*host, this);
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted) return;
  // As a list window opens its selection: many asked about first, then one
  // a turn behind the wait box; a document that does not open is told in
  // its box and ends the opening, so that no box follows box.
  const std::vector<uint32_t> chosen = dialog.Selection();
  OpenWindowsInTurn(*host, this, static_cast<int>(chosen.size()), [&](int i) {
    return OpenDocumentRecord(*obj, m_page->Db(), static_cast<int32_t>(chosen[static_cast<size_t>(i)]), *host, this) ==
           CDocumentOpenResult::kOpened;
  });
}
