#include "KeepListDragDrop.h"

#include <QListView>

CKeepListDragDrop::CKeepListDragDrop(QListView* view)
    : m_view(view),
      m_drags(view->dragEnabled()),
      m_drops(view->acceptDrops()),
      m_viewportDrops(view->viewport()->acceptDrops()) {}

CKeepListDragDrop::~CKeepListDragDrop() {
  m_view->setDragEnabled(m_drags);
  m_view->setAcceptDrops(m_drops);
  // The drops arrive at the viewport: the list's own flag alone is not
  // handed down again once Qt has set the viewport's.
  m_view->viewport()->setAcceptDrops(m_viewportDrops);
}
