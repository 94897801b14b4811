// The colour box with its dialog, and the display-order dialog of a folder.
#include "KRVSDataOrder.h"
#include "PIMColor.h"
#include "PIMColorDialog.h"

#include "CodePage.h"
#include "MessageBoxFlags.h"
#include "QuenbyTestDb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

TEST(ColorBox, AChosenSwatchIsTheColourAndAnOtherColourJoinsTheList) {
  CPIMColor box;
  box.SetColor(0xFF0000);  // blue: one of the swatches
  const int swatches = box.count();
  EXPECT_EQ(box.GetColor(), 0xFF0000u);
  EXPECT_FALSE(box.IsLastItemChosen());

  Q_EMIT box.activated(9);
  box.setCurrentIndex(9);
  EXPECT_EQ(box.GetColor(), RGB(255, 0, 0));

  // The last item opens the dialog (the owner's step); the colour held
  // stays until the owner sets the dialog's colour.
  box.setCurrentIndex(box.count() - 1);
  Q_EMIT box.activated(box.count() - 1);
  EXPECT_TRUE(box.IsLastItemChosen());
  EXPECT_EQ(box.GetColor(), RGB(255, 0, 0));

  CPIMColorDialog dialog(box.GetColor());
  QTimer::singleShot(0, &dialog, [&] {
    dialog.GetChannel(1)->setValue(100);
    dialog.accept();
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetColor(), RGB(255, 100, 0));
  box.SetColor(dialog.GetColor());
  EXPECT_EQ(box.count(), swatches + 1);
  EXPECT_EQ(box.GetColor(), RGB(255, 100, 0));
  EXPECT_FALSE(box.IsLastItemChosen());

  CPIMColorDialog cancelled(RGB(1, 2, 3));
  QTimer::singleShot(0, &cancelled, [&] { cancelled.reject(); });
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

class DataOrder : public quenbytest::SeededDb {};

TEST_F(DataOrder, TheChosenKeysBecomeTheFoldersSortCondition) {
  const auto fields = CKRVSDataOrder::FieldsOf(FUKURO_MEMO);
  ASSERT_GT(fields.size(), 2u);
  EXPECT_EQ(fields[0].code, "IDID");
  const auto memo = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.code == "MEMO"; });
  ASSERT_NE(memo, fields.end());

  CKRVSDataOrder dialog(&m_obj, m_db, FUKURO_MEMO, 0, nullptr, 0);
  dialog.GetKeyBox(0)->setCurrentIndex(static_cast<int>(memo - fields.begin()) + 1);
  dialog.GetDirectionBox(0)->setCurrentIndex(1);
  dialog.GetKeyBox(1)->setCurrentIndex(1);  // the order of entry
  dialog.GetKeyBox(2)->setCurrentIndex(static_cast<int>(memo - fields.begin()) + 1);  // twice: counted once
  QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
  ASSERT_EQ(dialog.DoModal(), IDOK);

  SortCnd stored;
  ASSERT_EQ(m_obj.GetFukuroSortCnd(m_db, FUKURO_MEMO, &stored), KIT_OK);
  EXPECT_EQ(stored, (SortCnd{{"MEMO", memo->type, SORTDIR_DESCENDING}, {"IDID", SORTTYPE_NUMBER, SORTDIR_ASCENDING}}));

  // Opened again, the dialog shows the stored order.
  CKRVSDataOrder again(&m_obj, m_db, FUKURO_MEMO, 0, nullptr, 0);
  EXPECT_EQ(again.GetSortCnd(), stored);

  // A file box offers only what every kind of record has.
  const auto mixed = CKRVSDataOrder::FieldsOf(0x4001);
  EXPECT_LT(mixed.size(), fields.size());
  EXPECT_EQ(mixed[0].code, "IDID");
}

}  // namespace
