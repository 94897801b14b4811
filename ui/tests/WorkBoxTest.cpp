// A box of running work: every way out of it is its button as it stands.
// Esc typed into it and the window manager's close go in through the
// window system; reject(), accept(), done() and close() are called as other
// code calls them. Each presses the button once when it can be pressed, and
// is refused, the box staying, when the button is greyed or hidden or when
// the box has none; only the work's owner ends the box without its button.
#include "WorkBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

struct CWay {
  const char* name;
  std::function<void(CWorkBox&)> leave;
};

const CWay kWays[] = {
    {"Esc", [](CWorkBox& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Escape); }},
    {"the window manager's close", [](CWorkBox& box) { box.windowHandle()->close(); }},
    {"reject()", [](CWorkBox& box) { box.reject(); }},
    {"accept()", [](CWorkBox& box) { box.accept(); }},
    {"done()", [](CWorkBox& box) { box.done(QDialog::Rejected); }},
    {"close()", [](CWorkBox& box) { box.close(); }},
};

// A shown box whose button counts its presses; ends: the press ends the
// box as a preparation's 中止 does.
struct CBox {
  explicit CBox(bool ends = false) {
    auto* layout = new QVBoxLayout(&box);
    button = new QPushButton(QStringLiteral("中止"), &box);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &box, [this, ends] {
      ++presses;
      if (ends) box.EndBox();
    });
    box.SetWorkButton(button);
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
  }
  CWorkBox box;
  QPushButton* button = nullptr;
  int presses = 0;
};

TEST(WorkBox, EveryWayOutIsTheButtonAsItStands) {
  enum class EState { kUsable, kGreyed, kHidden, kNone };
  const struct {
    const char* what;
    EState state;
    bool ends;
    int presses;
    bool shown;
  } rows[] = {
      {"usable, the work goes on", EState::kUsable, false, 1, true},
      {"usable, the press ends the box", EState::kUsable, true, 1, false},
      {"greyed", EState::kGreyed, false, 0, true},
      {"hidden", EState::kHidden, false, 0, true},
      {"no button", EState::kNone, false, 0, true},
  };
  for (const auto& r : rows) {
    for (const CWay& way : kWays) {
      SCOPED_TRACE(std::string(r.what) + ", " + way.name);
      CBox b(r.ends);
      if (r.state == EState::kGreyed) b.button->setEnabled(false);
      if (r.state == EState::kHidden) b.button->hide();
      if (r.state == EState::kNone) b.box.SetWorkButton(nullptr);
      way.leave(b.box);
      QApplication::processEvents();
      EXPECT_EQ(b.presses, r.presses);
      EXPECT_EQ(b.box.isVisible(), r.shown);
    }
  }
}

TEST(WorkBox, ItsOwnerEndsItWithoutItsButton) {
  CBox b;
  b.box.EndBox();
  EXPECT_FALSE(b.box.isVisible());
  EXPECT_EQ(b.presses, 0);
  // Shown again for more work, it takes its closes as its button again.
  b.box.show();
  b.box.reject();
  EXPECT_TRUE(b.box.isVisible());
  EXPECT_EQ(b.presses, 1);
}

}  // namespace
