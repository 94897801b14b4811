#pragma once
// Qt's QListView turns its drags and drops off whenever its view mode
// changes or its movement is set to Static (it takes a grid whose items
// cannot move for a list that neither gives nor takes anything), and
// nothing turns them on again. A list that gives drags or takes drops
// holds one of these while it changes its style: the drag and drop state it
// had before comes back when the change is done.
class QListView;

class CKeepListDragDrop {
 public:
  explicit CKeepListDragDrop(QListView* view);
  ~CKeepListDragDrop();
  CKeepListDragDrop(const CKeepListDragDrop&) = delete;
  CKeepListDragDrop& operator=(const CKeepListDragDrop&) = delete;

 private:
  QListView* m_view;
  bool m_drags;
  bool m_drops;
  bool m_viewportDrops;
};
