// A module view's start: the database the host names or else the default
// one, the host control made for the window, and no start where the host
// gives no control.
#include "ModuleTestHost.h"
#include "Ostra.h"
#include "ViewStart.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

class ViewStartTest : public korvtest::ModuleTest {
 protected:
  ViewStartTest() : ModuleTest("start") {}

  // The view's start, as its Init makes it; *db is where it opens.
  bool Start(int32_t* db, COstra** ostra) {
    CULDAObj database;
    return StartView(&m_view, &m_view, {1007, WindowKind_ActionItem, 0, "x"}, database, ostra, db);
  }

  QWidget m_view;
};

TEST_F(ViewStartTest, TheWindowOpensOnTheHostsDatabaseOrElseTheDefault) {
  std::string name = "another";
  int32_t other = 0;
  ASSERT_EQ(m_obj.Create(name, &other), KIT_OK);
  ASSERT_EQ(m_obj.SetDefaultDBID(other), KIT_OK);

  const struct {
    const char* what;
    int32_t hostNames;
    int32_t opens;
  } cases[] = {{"the host's", m_db, m_db}, {"none named: the default", 0, other}};
  for (const auto& c : cases) {
    m_log.db = c.hostNames;
    m_log.props.clear();
    int32_t db = 0;
    COstra* ostra = nullptr;
    ASSERT_TRUE(Start(&db, &ostra)) << c.what;
    EXPECT_EQ(db, c.opens) << c.what;
    ASSERT_NE(ostra, nullptr);
    EXPECT_EQ(ostra->parentWidget(), &m_view);
    EXPECT_EQ(ostra->GetDlgCtrlID(), 1007u);
    EXPECT_EQ(m_log.props[HostProp_WindowKind], WindowKind_ActionItem) << c.what;
    delete ostra;
  }
}

TEST_F(ViewStartTest, WithoutAHostControlTheViewDoesNotStart) {
  SetHostControlFactory({});
  int32_t db = 0;
  COstra* ostra = nullptr;
  EXPECT_FALSE(Start(&db, &ostra));
  EXPECT_EQ(db, 0);
  // The control was made: the view that owns it lets it go with itself.
  ASSERT_NE(ostra, nullptr);
  EXPECT_EQ(ostra->parentWidget(), &m_view);
  EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
