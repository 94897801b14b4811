/*
 * Lets a test open real launcher windows while the services around them are replaced by recorders.
 * The fixture's SetUp installs the doubles and TearDown puts the previous ones back, so each test
 * starts with empty records. A test seeds the list file first, opens a window on it, acts, then
 * reads what the host, the boxes and the starter noted. All windows of one test share these
 * records.
 */
#pragma once
// The launcher window's test bench: a stub host that notes what the window
// asks of it, a box answerer that notes every box, a starter double, and
// the desktop's folders pointed into the test's own folder.
#include "AppEntry.h"
#include "AppFiles.h"
#include "AppListCodec.h"
#include "AppRunner.h"
#include "BoxRequest.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "HostControlFactory.h"
#include "MorvitFrame.h"
#include "MorvitListModel.h"
#include "MorvitListView.h"
#include "StubHostControl.h"
#include "TestBytes.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morvittest {

using korvtest::WaitFor;
using Names = std::vector<std::string>;

// The cast is unchecked, so v must sit in a frame such as Open makes.
inline QMainWindow* FrameOf(CMorvitListView* v) { return static_cast<QMainWindow*>(v->window()); }

// The button of a dialog that shows text.
inline QPushButton* Button(QWidget* w, const QString& text) {
  // The text must match exactly, width of kana included, and the first match wins.
  for (auto* b : w->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// The names a settings list shows, top to bottom (UTF-8).
inline Names Items(QTreeWidget* tree) {
  Names names;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) names.push_back(tree->topLevelItem(i)->text(0).toStdString());
  return names;
}

// Sums over every host of the test: two windows closed give closed == 2, while mask keeps just the
// latest value.
struct LauncherLog {
  int closed = 0;
  int32_t mask = 0;
  std::vector<int32_t> uiStates;
};

class CLauncherHost : public CStubHostControl {
 public:
  explicit CLauncherHost(LauncherLog& log) : m_log(log) {}
  BOOL WindowClosed(int32_t) override {
    ++m_log.closed;
    return TRUE;
  }
  BOOL SetNotifyMask(int32_t mask) override {
    m_log.mask = mask;
    return TRUE;
  }
  int32_t ChangeUIState(int32_t state) override {
    m_log.uiStates.push_back(state);
    return 1;
  }
  int32_t Kind() { return m_props[1]; }

 private:
  // Borrowed from the fixture, so the counts can still be read once the host is gone.
  LauncherLog& m_log;
};

struct Box {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
};

struct Start {
  std::string program;
  std::vector<std::string> arguments;
};

class MorvitWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.push_back(std::make_unique<CEnvScope>("XDG_DATA_HOME", Under("home")));
    m_env.push_back(std::make_unique<CEnvScope>("XDG_DATA_DIRS", Under("sys")));
    // With bin/ alone on the path, an entry's Exec=viewer is found as bin/viewer under the test's
    // folder.
    m_env.push_back(std::make_unique<CEnvScope>("PATH", Under("bin")));
    m_oldFactory = SetHostControlFactory([this](IHostEventTarget*) {
      auto host = std::make_unique<CLauncherHost>(m_log);
      // The caller owns the host; m_host only points at the newest one and must not be used after
      // that host is destroyed.
      m_host = host.get();
      return host;
    });
    m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
      // Noted before any answer is chosen, and turned into UTF-8 so that tests can compare with
      // plain literals.
      m_boxes.push_back({Cp932ToUtf8(r.text), Cp932ToUtf8(r.caption)});
      if (m_answer) return m_answer(r);
      return r.type & MB_YESNO ? IDYES : r.defaultButton;
    });
    m_oldStarter = SetAppStarter([this](const std::string& program, const std::vector<std::string>& args) {
      m_starts.push_back({program, args});
      return m_startWorks;
    });
  }
  void TearDown() override {
    // Frames go while the doubles are still installed, since those capture this fixture. A frame
    // already destroyed has left a null QPointer, and deleting null does nothing.
    for (auto& f : m_frames) delete f.data();
    QApplication::processEvents();
    SetAppStarter(m_oldStarter);
    SetBoxAnswerer(m_oldAnswerer);
    SetHostControlFactory(m_oldFactory);
    m_env.clear();
  }

  CMorvitListView* Open() {
    CCommandFrame* frame = NewMorvitFrame();
    if (!frame) return nullptr;
    // Kept before showing, so TearDown deletes the frame even when the test stops early.
    m_frames.emplace_back(frame);
    frame->show();
    return MorvitViewOf(frame);
  }
  static std::string AppData() { return korvtest::DataDir() + "/APPDATA.DAT"; }
  // Keeps the order of list, so a test can store an unsorted file.
  static void Seed(const CAppList& list) { testbytes::WriteBytes(AppData(), EncodeAppList(list)); }
  // A registered entry of a new program under bin/.
  static CAppEntry Program(const std::string& name, int state = kAppRegistered, const std::string& args = "") {
    return CAppEntry{state, 0, Utf8ToCp932(name), "", MakeProgram(Under("bin/" + name)), args};
  }
  // The names the list shows, top to bottom (UTF-8).
  static std::vector<std::string> Rows(CMorvitListView* v) {
    std::vector<std::string> rows;
    QAbstractItemModel* model = v->Model();
    for (int r = 0; r < model->rowCount(); ++r) rows.push_back(model->index(r, 0).data().toString().toStdString());
    return rows;
  }

  LauncherLog m_log;
  CLauncherHost* m_host = nullptr;
  std::vector<Box> m_boxes;
  // When empty, Yes/No boxes get Yes and others their default button.
  std::function<int(const CBoxRequest&)> m_answer;
  std::vector<Start> m_starts;
  // False makes starts fail, though m_starts still notes them.
  bool m_startWorks = true;
  std::vector<QPointer<QWidget>> m_frames;

 private:
  std::vector<std::unique_ptr<CEnvScope>> m_env;
  HostControlFactory m_oldFactory;
  BoxAnswerer m_oldAnswerer;
  AppStarter m_oldStarter;
};

}  // namespace morvittest
