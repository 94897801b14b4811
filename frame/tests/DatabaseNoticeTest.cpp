// The notices about a window's database itself: the colour reaches the
// frame's title-bar mark, the name the window's title and the mark, and
// any other message is left to the window.
#include "AdviseMessages.h"
#include "ColorRef.h"
#include "DatabaseNotice.h"
#include "ModuleTestHost.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QWidget>

namespace {

class DatabaseNoticeTest : public korvtest::ModuleTest {
 protected:
  DatabaseNoticeTest() : ModuleTest("notice") {}
  COLORREF MarkColour() const { return ToColorRef(m_frame.windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8)); }

  QWidget m_frame;
};

TEST_F(DatabaseNoticeTest, EachNoticeReachesWhatItChanges) {
  const struct {
    const char* what;
    int message;
    COLORREF colour;
    bool answered;
    int retitled;
  } cases[] = {
      {"a new colour", WM_ON_ADVISEDBCOLOR, RGB(10, 120, 200), true, 0},
      {"a new name", WM_ON_ADVISEDBNAME, RGB(200, 40, 40), true, 1},
      {"a record's change", WM_ON_ADVISEDATA, RGB(0, 160, 0), false, 0},
  };
  COLORREF shown = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(m_obj.SetDBColor(m_db, c.colour)) << c.what;
    int retitled = 0;
    EXPECT_EQ(AnswerDatabaseNotice(c.message, &m_frame, m_obj, m_db, [&] { ++retitled; }), c.answered) << c.what;
    EXPECT_EQ(retitled, c.retitled) << c.what;
    if (c.answered) shown = c.colour;
    EXPECT_EQ(MarkColour(), shown) << c.what;
  }
}

}  // namespace
