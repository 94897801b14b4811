/*
 * Keeps the split line between two stacked panes as plain numbers through resizes, mode changes
 * and minimizing. Tile must come before Start, which scales the stored ratio by the tiled heights.
 * In modes 1 and 2 the hidden pane holds the split in one of its edges, and the later steps take
 * it from there.
 */
#include "PlanerLayout.h"

#include <algorithm>

void CPlanerLayout::Tile(int planHeight, int pictureBottom) {
  m_plan = {0, planHeight};
  m_picture = {planHeight, pictureBottom};
}

void CPlanerLayout::Start(int storedMode, int storedRatio) {
  if (storedMode != 1 && storedMode != 2 && storedMode != 3) {
    m_mode = 1;
    m_firstLayout = true;
    return;
  }
  m_mode = storedMode;
  if (storedRatio < 0 || storedRatio > 100) return;
  // A ratio of 40 over panes 0..100 and 100..200 puts the split at 40 * 200 / 100 = 80.
  const int split = storedRatio * (m_plan.Height() + m_picture.Height()) / 100;
  m_plan.bottom = split;
  m_picture.top = split;
  if (m_mode == 1) m_plan.bottom = m_picture.bottom;
  if (m_mode == 2) m_picture.top = m_plan.top;
}

int CPlanerLayout::Resize(int cy, int caption) {
  if (m_minimized) return 0;
  if (!m_armed) {
    // The first size only arms the layout: the panes keep their tiled places.
    m_armed = true;
    return cy;
  }
  // The shown pane's overlap is undone first, so that both spans meet at the split before they are
  // scaled.
  if (m_mode == 1) m_plan.bottom = m_picture.top;
  if (m_mode == 2) m_picture.top = m_plan.bottom;
  const int g = m_plan.bottom - m_plan.top + 1;
  const int whole = m_picture.bottom - m_picture.top + g + 1;
  int split = whole > 0 ? cy * g / whole : 0;
  split = std::max(split, caption + 8);
  split = std::min(split, cy - caption - 12);
  m_plan.bottom = split;
  m_picture.top = split;
  m_picture.bottom = cy - 4;
  int height = cy;
  if (m_mode == 3) {
    height = cy - caption - 12;
  } else if (m_mode == 1) {
    m_plan.bottom = cy - 4;
  } else {
    m_picture.top = m_plan.top;
  }
  return height;
}

void CPlanerLayout::MoveSplit(int y) {
  if (m_mode != 3) return;
  m_plan.bottom = y;
  m_picture.top = y;
}

bool CPlanerLayout::Switch(int mode) {
  if (mode == m_mode || mode < 1 || mode > 3) return false;
  if (mode == 1) {
    // The split is copied before the plan pane's bottom, which holds it, is overwritten.
    m_picture.top = m_plan.bottom;
    m_plan.bottom = m_picture.bottom;
  } else if (mode == 2) {
    m_plan.bottom = m_picture.top;
    m_picture.top = m_plan.top;
  } else {
    if (m_mode == 1) {
      m_plan.bottom = m_picture.top;
    } else {
      m_picture.top = m_plan.bottom;
    }
  }
  m_mode = mode;
  return true;
}

void CPlanerLayout::Minimized() {
  m_minimized = true;
  m_savedPlan = m_plan;
  m_savedPicture = m_picture;
}

void CPlanerLayout::Restored() {
  if (!m_minimized) return;
  m_plan = m_savedPlan;
  m_picture = m_savedPicture;
  // Used once: a later restore from a maximized window keeps the present spans.
  m_minimized = false;
}

int CPlanerLayout::Ratio() const {
  const int planHeight = m_plan.Height();
  int num = 0, den = 0;
  // The modes find the same split by different edges: with a split of 80 in a height of 200, mode
  // 3 divides 80 by 200 + 80 - 80 and mode 1 divides 80 + 200 - 200 by 200, both 40 percent.
  if (m_mode == 3) {
    num = planHeight;
    den = m_picture.bottom + planHeight - m_picture.top;
  } else if (m_mode == 1) {
    num = m_picture.top + planHeight - m_picture.bottom;
    den = planHeight;
  } else if (m_mode == 2) {
    num = planHeight;
    den = m_picture.bottom - m_picture.top;
  }
  if (den <= 0 || num < 0) return -1;
  const int ratio = num * 100 / den;
  return ratio > 100 ? -1 : ratio;
}
