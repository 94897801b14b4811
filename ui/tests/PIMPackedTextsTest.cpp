// Rows whose texts are packed in one block: the texts come back byte for
// byte, and a list shows, copies and edits such a row as it does a row of
// strings.
#include "PIMListCtrl.h"
#include "PIMListRowSource.h"
#include "PIMPackedRow.h"
#include "PIMPackedTexts.h"

#include "CodePage.h"
#include "OwnerWindow.h"
#include "WindowStyles.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(PackedTexts, EveryTextComesBackByteForByte) {
  std::vector<std::vector<std::string>> cases = {
      {},
      {"", ""},
      {"", "", "98/05/01", Sj("表示の予定")},  // CP932 second bytes that are '\\'
      {std::string("a\0b", 3), "", "c"},
      {std::string(70000, 'x'), "tail", ""},  // beyond the 65,535 bytes of narrow ends
      // Each side of where the numbers of the head take one byte or two.
      {std::string(250, 'a'), "12345"},
      {std::string(250, 'a'), "123456"},
      {std::string(65530, 'b'), "12345"},
      {std::string(65530, 'b'), "123456"},
  };
  // More texts than one byte can count, with few bytes between them.
  std::vector<std::string> many(300);
  for (size_t i = 0; i < many.size(); i += 7) many[i] = std::to_string(i);
  cases.push_back(many);
  for (const auto& texts : cases) {
    const CPIMPackedTexts packed(texts);
    const CPIMPackedTexts copy = packed;
    ASSERT_EQ(copy.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(copy.at(i), texts[i]) << i;
    EXPECT_TRUE(copy.at(texts.size()).empty());
    EXPECT_EQ(copy.Unpack(), texts);
    // The same block in storage of its owner's: read alike, copied into a
    // block of the copy's own, and never freed by the set.
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    std::vector<char> storage(CPIMPackedTexts::BlockBytes(views.data(), views.size()) + 1, '#');
    {
      CPIMPackedTexts borrowed;
      borrowed.PackInto(storage.data(), views.data(), views.size());
      EXPECT_EQ(borrowed.Unpack(), texts);
      CPIMPackedTexts owned = borrowed;
      borrowed = CPIMPackedTexts();
      EXPECT_EQ(owned.Unpack(), texts);
    }
    EXPECT_EQ(storage.back(), '#');  // nothing written past the block
  }
}

class PackedListRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_list.Create(QRect(0, 0, 380, 280), &m_owner, 111, WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, 0));
    m_list.InsertColumn(0, "", 1);
    m_list.InsertColumn(1, "", 1);
    m_list.InsertColumn(2, Sj("設定日時"), 1);
    m_list.InsertColumn(3, Sj("内  容"), 1);
    m_list.InsertColumn(4, Sj("場所"), 1);
    m_list.SetSelWidth({18, 18, 120, 150, 60});
    CPIMListCtrl::CPIMListCtrlDataType strings(m_texts, 1, 100);
    CPIMListCtrl::CPIMListCtrlDataType packed({}, 1, 101);
    packed.m_packed = CPIMPackedTexts(m_texts);
    m_list.AddData(&strings);
    m_list.AddData(&packed);
    m_owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
  }
  QVariant Shown(int row, int column) {
    return m_list.GetView()->model()->index(row, column).data(Qt::DisplayRole);
  }

  // Four texts for five columns: the last column has none.
  const std::vector<std::string> m_texts{"", "", "98/05/01", Sj("会議室で打合せ")};
  quenbytest::OwnerWindow m_owner;
  CPIMListCtrl m_list{117};
};

TEST_F(PackedListRows, ShowAndCopyAsRowsOfStrings) {
  for (int column = 0; column < 5; ++column) EXPECT_EQ(Shown(1, column), Shown(0, column)) << column;
  EXPECT_EQ(Shown(1, 3).toString(), QStringLiteral("会議室で打合せ"));
  CPIMListCtrl::CPIMListCtrlDataType copy;
  ASSERT_TRUE(m_list.GetData(1, &copy));
  EXPECT_EQ(copy.m_texts, m_texts);
  EXPECT_EQ(copy.m_tipID, 101);
  EXPECT_EQ(copy.m_check, 1);
  // A copy replaces the row with texts of its own.
  copy.m_texts[3] = Sj("変更");
  ASSERT_TRUE(m_list.SetData(0, &copy));
  EXPECT_EQ(Shown(0, 3).toString(), QStringLiteral("変更"));
  EXPECT_EQ(Shown(1, 3).toString(), QStringLiteral("会議室で打合せ"));
}

TEST_F(PackedListRows, ALabelEditedOnAPackedRowKeepsItsOtherTexts) {
  ASSERT_TRUE(m_list.EditLabel(1));
  auto* editor = m_list.GetView()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("99/01/02"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view takes an editor's text in a posted call
  EXPECT_EQ(Shown(1, 2).toString(), QStringLiteral("99/01/02"));
  EXPECT_EQ(Shown(1, 3).toString(), QStringLiteral("会議室で打合せ"));
  CPIMListCtrl::CPIMListCtrlDataType copy;
  ASSERT_TRUE(m_list.GetData(1, &copy));
  EXPECT_EQ(copy.m_texts, (std::vector<std::string>{"", "", "99/01/02", Sj("会議室で打合せ")}));
}

// The schedule list's rows: texts packed behind the row, handed to the
// list by a source as the list keeps them.
TEST_F(PackedListRows, ARowWithItsTextsBehindItShowsCopiesAndEditsAsAnyRow) {
  class CBehindSource : public CPIMListRowSource {
   public:
    explicit CBehindSource(const std::vector<std::string>& t) : texts(t) {}
    bool ReadOn(size_t, std::vector<std::unique_ptr<Row>>& rows, bool* end) override {
      rows.push_back(CPIMPackedRow::Make({texts[0], texts[1], texts[2], texts[3]}, 1, 102, 7));
      *end = true;
      return true;
    }
    const std::vector<std::string>& texts;
  };
  ASSERT_TRUE(m_list.SetRowSource(std::make_shared<CBehindSource>(m_texts)));
  ASSERT_FALSE(m_list.IsReading());
  ASSERT_EQ(m_list.GetItemCount(), 1);
  ASSERT_NE(dynamic_cast<CPIMPackedRow*>(m_list.GetData(0)), nullptr);
  EXPECT_EQ(Shown(0, 3).toString(), QStringLiteral("会議室で打合せ"));
  EXPECT_EQ(Shown(0, 2).toString(), QStringLiteral("98/05/01"));
  const std::unique_ptr<CPIMListCtrl::CPIMListCtrlDataType> clone = m_list.GetData(0)->Clone();
  EXPECT_EQ(clone->CopyTexts(), m_texts);
  EXPECT_EQ(clone->m_data, 7);
  // An edit moves the texts into strings of the row's own.
  ASSERT_TRUE(m_list.EditLabel(0));
  auto* editor = m_list.GetView()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("99/01/02"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  CPIMListCtrl::CPIMListCtrlDataType copy;
  ASSERT_TRUE(m_list.GetData(0, &copy));
  EXPECT_EQ(copy.m_texts, (std::vector<std::string>{"", "", "99/01/02", Sj("会議室で打合せ")}));
  EXPECT_EQ(clone->CopyTexts(), m_texts);
  m_list.DeleteAllData();
}

}  // namespace
