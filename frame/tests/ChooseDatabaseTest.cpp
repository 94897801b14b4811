// "Another database": with nothing left to offer the user is told so in
// words instead of being shown an empty list; otherwise the selection opens
// on the databases that are left.
#include "ChooseDatabase.h"
#include "DBSelect.h"
#include "DBSelectModel.h"
#include "ModuleTestHost.h"
#include "Ostra.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

class ChooseDatabaseTest : public korvtest::ModuleTest {
 protected:
  ChooseDatabaseTest() : ModuleTest("current") {}
};

TEST_F(ChooseDatabaseTest, SaysThereIsNoOtherDatabaseOrOffersTheOthers) {
  QWidget view;
  COstra ostra;
  ASSERT_TRUE(ostra.CreateForWindow(&view, 1, WindowKind_ScheduleList, &view, 0, nullptr));
  std::vector<std::vector<uint32_t>> offered;
  const DBSelectFunction old = SetDBSelectFunction([&](CDBSelectModel& model) {
    model.Load();
    offered.emplace_back();
    for (const auto& row : model.Rows()) offered.back().push_back(row.id);
    return model.Rows().empty() ? false : model.Choose(0);
  });

  // One database, the window's own: one box in words, no empty list.
  int32_t status = 0;
  EXPECT_EQ(ChooseDatabase(ostra, m_obj, &view, WindowKind_ScheduleList, m_db, &status), 0);
  EXPECT_EQ(status, KITERR_CANCELLED);
  EXPECT_TRUE(offered.empty());
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "ほかのデータベースはありません。");
  // The box stood inside the modal bracket.
  EXPECT_EQ(m_log.uiStates, (std::vector<int32_t>{0, 1}));

  // A second database: the selection offers it alone and gives it back.
  std::string name = "second";
  int32_t second = 0;
  ASSERT_EQ(m_obj.Create(name, &second), KIT_OK);
  EXPECT_EQ(ChooseDatabase(ostra, m_obj, &view, WindowKind_ScheduleList, m_db, &status), second);
  EXPECT_EQ(status, KIT_OK);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], std::vector<uint32_t>{static_cast<uint32_t>(second)});
  EXPECT_EQ(m_boxes.size(), 1u);
  SetDBSelectFunction(old);
}

}  // namespace
