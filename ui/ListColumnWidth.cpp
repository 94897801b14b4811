#include "ListColumnWidth.h"

#include "CodePage.h"
#include "PIMListCtrl.h"
#include "PIMTime.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

std::vector<CPIMTime> WidestDateSamples() {
  // Digits are as wide as each other in most fonts but not in all: a few
  // spellings of each field, morning and evening.
  return {CPIMTime(2028, 12, 28, 8, 58, 0), CPIMTime(2028, 12, 28, 20, 58, 0), CPIMTime(2000, 10, 30, 10, 0, 0),
          CPIMTime(2099, 9, 29, 9, 59, 0), CPIMTime(2066, 6, 26, 16, 46, 0)};
}

int ColumnWidthFor(const CPIMListCtrl& list, int column, const std::vector<std::string>& samples) {
  int width = list.GetTextColumnWidth(samples);
  if (const QHeaderView* header = list.findChild<QHeaderView*>()) {
    // As the header sizes a section from its contents.
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = column;
    option.text = FromCp932(list.GetTitle(column));
    option.fontMetrics = header->fontMetrics();
    if (header->isSortIndicatorShown()) option.sortIndicator = QStyleOptionHeader::SortDown;
    width = std::max(width, header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width());
  }
  return width;
}
