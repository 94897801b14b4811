#include "MorvitFrame.h"

#include "CommandFrame.h"
#include "MorvitIds.h"
#include "MorvitListView.h"
#include "MorvitRules.h"
#include "PIMToolBar.h"
#include "QuenbyApp.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>

namespace {

std::vector<CMenuItem> LauncherMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"開く(&O)", kCmdOpen, {}},
        {"名前の変更(&M)", kCmdRename, {}},
        {},
        {"閉じる(&C)\tCtrl+W", kCmdClose, {}}}},
      {"表示(&V)", 0,
       {{"大きいｱｲｺﾝ(&G)", kCmdLargeIcons, {}},
        {"小さいｱｲｺﾝ(&M)", kCmdSmallIcons, {}},
        {"一覧(&L)", kCmdList, {}},
        {"詳細(&D)", kCmdDetails, {}}}},
      {"ｵﾌﾟｼｮﾝ(&O)", 0, {{"設定(&S)", kCmdSettings, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", kCmdHelp, {}}}},
  };
}

class CMorvitFrame : public CCommandFrame {
 public:
  CMorvitFrame() : CCommandFrame(QSize(120, 100)) {
    setWindowTitle(QStringLiteral("アプリケーションリスト"));
    m_view = new CMorvitListView(this);
    setCentralWidget(m_view);
    LoadMenu(LauncherMenu());
    ToolBar()->hide();  // the launcher has no tool bar
    AddAccelerator(QKeySequence(Qt::Key_F1), kCmdHelp);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_W), kCmdClose);
    SetCommandHandler([this](UINT id) { m_view->OnCommand(id); });
  }
  CMorvitListView* View() const { return m_view; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    m_view->CloseLauncher();
  }

 private:
  CMorvitListView* m_view;
};

int Profile(const CMorvitProfileKey& k) {
  return GetPartsApp()->GetProfileInt(kProfileSection, k.key, k.defaultValue);
}

void Place(QWidget* frame) {
  QRect screens;
  for (const QScreen* s : QGuiApplication::screens()) screens |= s->geometry();
  const CFrameRect r = LauncherFramePlacement(
      {Profile(kProfileLeft), Profile(kProfileTop), Profile(kProfileRight), Profile(kProfileBottom)},
      {screens.left(), screens.top(), screens.left() + screens.width(), screens.top() + screens.height()});
  // The stored corner is the frame's own, its title bar included (as the
  // other windows keep theirs); the size is the inside's.
  frame->move(r.left, r.top);
  frame->resize(r.right - r.left, r.bottom - r.top);
  // A launcher left minimised opens as it was before (the flag stays in the
  // profile as written): without a task bar a minimised window is a window
  // the person cannot find, and each further opening would only add one.
  if (Profile(kProfileZoomed) == 1) frame->setWindowState(Qt::WindowMaximized);
}

}  // namespace

CCommandFrame* NewMorvitFrame() {
  auto* frame = new CMorvitFrame;
  if (!frame->View()->Init()) {
    delete frame;
    return nullptr;
  }
  frame->SetCommandState(
      [frame](UINT id, bool* enabled, bool* checked) { return frame->View()->CommandState(id, enabled, checked); });
  Place(frame);
  return frame;
}

CMorvitListView* MorvitViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CMorvitFrame*>(frame);
  return f ? f->View() : nullptr;
}
