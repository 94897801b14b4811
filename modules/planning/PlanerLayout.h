#pragma once
// CPlanerLayout: where the planning window's two panes stand, apart from
// any widget. The plan pane is above the picture pane; the split line is
// the plan pane's bottom and the picture pane's top. In mode 3 both are
// the split line; in mode 1 the plan pane reaches the bottom and the
// picture pane keeps the split line as its top; in mode 2 the picture pane
// starts at the plan pane's top and the plan pane keeps the split line as
// its bottom. So the split line survives every mode change.
//
// Heights are measured in the pane area (the window's client area below
// the menu bar, beside the tool bar). The split is kept between caption + 8
// and the height - caption - 12 at every layout, the upper bound winning.
// The ratio stored at closing is the split line in percent of the pane
// height; a height of 0 (a tiny or minimized window) stores -1, and a stored
// ratio outside 0..100 is not used.
struct CPaneSpan {
  int top = 0;
  int bottom = 0;
  int Height() const { return bottom - top; }
};

class CPlanerLayout {
 public:
  // The panes as created, tiled (plan 0..planHeight, picture planHeight..bottom).
  void Tile(int planHeight, int pictureBottom);
  // The stored settings: windowMode -1 (never stored) starts in mode 1 and
  // arms the first-layout reset; a usable ratio puts the split there.
  void Start(int storedMode, int storedRatio);
  // A resize of the pane area to cy; caption is the panes' caption height.
  // Answers the height each pane is told (its SetPaneHeight).
  int Resize(int cy, int caption);
  // The user moved the split handle to y (both panes shown).
  void MoveSplit(int y);
  // Switches to mode; false when it is the mode already.
  bool Switch(int mode);
  // A minimize saves both spans; the restore after it puts them back once.
  void Minimized();
  void Restored();
  // The ratio to store at closing.
  int Ratio() const;

  int Mode() const { return m_mode; }
  int Split() const { return m_mode == 1 ? m_picture.top : m_plan.bottom; }
  const CPaneSpan& Plan() const { return m_plan; }
  const CPaneSpan& Picture() const { return m_picture; }
  // Set by Start with no stored mode, cleared by the first resize that used it.
  bool TakeFirstLayout() {
    const bool first = m_firstLayout && m_armed;
    if (first) m_firstLayout = false;
    return first;
  }
  bool FirstLayoutPending() const { return m_firstLayout; }
  bool MinimizedFlag() const { return m_minimized; }

 private:
  int m_mode = 3;
  CPaneSpan m_plan{0, 100};
  CPaneSpan m_picture{100, 200};
  CPaneSpan m_savedPlan, m_savedPicture;
  bool m_minimized = false;
  bool m_firstLayout = false;
  bool m_armed = false;
};
