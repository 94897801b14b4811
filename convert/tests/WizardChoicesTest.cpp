// The choices the export and import wizards' pages share, without a screen.
#include <gtest/gtest.h>

#include "CsvTestUtil.h"
#include "ExportChoices.h"
#include "ImportChoices.h"

using csvtest::Sj;

namespace {

TEST(ExportChoices, CallerSelectionIsCopiedAndAnEmptyOneIsNone) {
  CExportChoices choices;
  CSelectTips caller{11, 12, 13};
  choices.SetCaller(nullptr, 5, &caller, 14, 1, 0);
  caller.RemoveAll();  // the caller's list may go once the wizard has it
  ASSERT_NE(choices.GetSelection(), nullptr);
  EXPECT_EQ(choices.GetSelection()->GetSize(), 3);
  choices.SetWay(3);
  EXPECT_EQ(choices.GetAttributeName(), Sj("選択データ（3件）"));

  // Another database chosen on the way, then a new caller with an empty
  // list: the whole folder of the caller's own database is offered.
  choices.SetDatabaseId(9);
  const CSelectTips none;
  choices.SetCaller(nullptr, 6, &none, 14, 1, 0);
  EXPECT_EQ(choices.GetSelection(), nullptr);
  EXPECT_EQ(choices.GetDatabaseId(), 6);
  EXPECT_EQ(choices.GetCallerDatabaseId(), 6);
}

TEST(ImportChoices, AttributeNameOnlyForPlainCsv) {
  CImportChoices choices;
  std::string name = "left over";
  choices.SetWay(2);
  EXPECT_EQ(choices.GetAttributeName(name), 0);  // a suite file brings its own kinds
  EXPECT_EQ(name, "");
  choices.SetWay(1);
  choices.SetAttribute(2);
  EXPECT_EQ(choices.GetAttributeName(name), 1);
  EXPECT_EQ(name, Sj("メモ"));
}

}  // namespace
