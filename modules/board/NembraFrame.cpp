// The board's frame. The window manager owns a window's system menu, so
// the frame's menus cannot move into it here: the frame keeps an empty menu
// bar, as it would after the move, and a small "メニュー" button at its
// top-left corner pops up the same menus with the same commands and states.
#include "NembraCommands.h"
#include "NembraFrame.h"
#include "NembraView.h"
#include "PIMToolBar.h"
#include "RecordListFrame.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// Menu 108.
std::vector<CMenuItem> BoardMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", BoardCmd_OtherDatabase, {}},
        {},
        {"開く(&O)", BoardCmd_Open, {}},
        {},
        {"ｲﾝﾎﾟｰﾄ(&I)", BoardCmd_Import, {}},
        {"ｴｸｽﾎﾟｰﾄ(&X)", 0,
         {{"選択ﾃﾞｰﾀ(&S)", BoardCmd_ExportSelection, {}}, {"全ﾃﾞｰﾀ(&A)", BoardCmd_ExportAll, {}}}}}},
      {"編集(&E)", 0,
       {{"削除\tDEL", BoardCmd_Remove, {}},
        {"すべて選択(&A)\tCtrl+A", BoardCmd_SelectAll, {}},
        {},
        {"検索", BoardCmd_Search, {}}}},
      {"表示(&V)", 0,
       {{"サムネイル（中）", BoardCmd_ThumbnailsMedium, {}},
        {"サムネイル（小）", BoardCmd_ThumbnailsSmall, {}},
        {"一覧表示", BoardCmd_ThumbnailsList, {}},
        {},
        {"最新の情報に更新\tF5", BoardCmd_Refresh, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", BoardCmd_Help, {}}}},
  };
}

CListFrameTable BoardFrameTable() {
  CListFrameTable t;
  t.title = "";
  t.minimum = QSize(1, 1);
  t.menu = BoardMenu();
  t.keys = {
      {QKeySequence(Qt::CTRL | Qt::Key_A), BoardCmd_SelectAll},
      {QKeySequence(Qt::Key_F5), BoardCmd_Refresh},
      {QKeySequence(Qt::Key_F1), BoardCmd_HelpKey},
  };
  return t;
}

// The list frame with the menu button in place of the menu bar.
class CMainFrame : public CRecordListFrame {
 public:
  CMainFrame() : CRecordListFrame(BoardFrameTable()) {
    SetView(new CNembraView(this));
    const int barHeight = menuBar()->sizeHint().height();
    // The menus go to the button; the bar stays, empty and out of sight.
    m_popup = new QMenu(this);
    for (QAction* top : menuBar()->actions())
      if (top->menu()) m_popup->addMenu(top->menu());
    menuBar()->hide();
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("menuButton"));
    button->setText(QStringLiteral("メニュー"));
    button->setMenu(m_popup);
    button->setPopupMode(QToolButton::InstantPopup);
    ToolBar()->addWidget(button);
    resize(250, 300 - barHeight);
  }
  CNembraView* View() const { return static_cast<CNembraView*>(CRecordListFrame::View()); }
  QMenu* Popup() const { return m_popup; }

 private:
  QMenu* m_popup;
};

}  // namespace

CCommandFrame* NewNembraFrame() {
  auto* frame = new CMainFrame;
  if (!frame->View()->Init()) {
    delete frame;
    return nullptr;
  }
  frame->SetCommandState(
      [frame](UINT id, bool* enabled, bool* checked) { return frame->View()->CommandState(id, enabled, checked); });
  return frame;
}

CNembraView* BoardViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CMainFrame*>(frame);
  return f ? f->View() : nullptr;
}

QMenu* BoardMenuOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CMainFrame*>(frame);
  return f ? f->Popup() : nullptr;
}
