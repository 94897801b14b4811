#include "RecordListFrame.h"
#include "SearchCommands.h"
#include "SearchFrames.h"
#include "SearchView.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>

namespace {

// Menu 103.
std::vector<CMenuItem> SearchMenu() {
  return {
      {"ﾌｧｲﾙ(&F)", 0,
       {{"他のﾃﾞｰﾀﾍﾞｰｽを開く(&F)", SearchCmd_OtherDatabase, {}}, {}, {"閉じる(&C)\tCtrl+W", SearchCmd_Close, {}}}},
      {"編集(&E)", 0,
       {{"取消(&U)\tCtrl+Z", SearchCmd_Undo, {}},
        {},
        {"ｶｯﾄ(&T)\tCtrl+X", SearchCmd_Cut, {}},
        {"ｺﾋﾟｰ(&C)\tCtrl+C", SearchCmd_Copy, {}},
        {"ﾍﾟｰｽﾄ(&P)\tCtrl+V", SearchCmd_Paste, {}}}},
      {"ﾍﾙﾌﾟ(&H)", 0, {{"操作説明(&D)", SearchCmd_Help, {}}}},
  };
}

double ScreenDpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

CListFrameTable SearchFrameTable() {
  CListFrameTable t;
  t.title = "検索";
  t.minimum = SearchFrameMinimum(ScreenDpiY());
  t.menu = SearchMenu();
  // The window has no tool-bar buttons: no empty strip above the form.
  t.noToolBar = true;
  // Ctrl+Z, X, C and V are the edits' own keys. The class library's
  // next/previous pane keys (F6, Shift+F6) have no second pane to go to.
  t.keys = {
      {QKeySequence(Qt::Key_F1), SearchCmd_HelpKey},
      {QKeySequence(Qt::ALT | Qt::Key_Backspace), SearchCmd_Undo},
      {QKeySequence(Qt::SHIFT | Qt::Key_Delete), SearchCmd_Cut},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), SearchCmd_Copy},
      {QKeySequence(Qt::SHIFT | Qt::Key_Insert), SearchCmd_Paste},
      // The menu names Ctrl+W for closing, as the file-box list's keys have it.
      {QKeySequence(Qt::CTRL | Qt::Key_W), SearchCmd_Close},
  };
  return t;
}

}  // namespace

QSize SearchFrameMinimum(double logicalDpiY) {
  return logicalDpiY * 9 / 72 < 13 ? QSize(409, 339) : QSize(470, 420);
}

CCommandFrame* NewSearchFrame() {
  CCommandFrame* frame = NewRecordListFrame<CSearchView>(SearchFrameTable());
  // The user does not resize the search window.
  if (frame) frame->setFixedSize(frame->size());
  return frame;
}

CSearchView* SearchViewOf(CCommandFrame* frame) {
  auto* f = dynamic_cast<CRecordListFrame*>(frame);
  return f ? dynamic_cast<CSearchView*>(f->View()) : nullptr;
}
