/*
 * Drives the office, personal and free item pages as real widgets against a newly created
 * database, with a plain widget in place of the card view. Text set or typed in a field reaches
 * the page's rules, and the page reports to the view by window message. Boxes are answered by the
 * fixture, which keeps their numbers. Saving a page only fills the record object; PutTip under a
 * folder lock writes it to the database. Tests that look at the focus show and activate the view
 * first.
 */
#include "BoxRequest.h"
#include "CodePage.h"
#include "FreeItemPage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "OfficePage.h"
#include "PersonalPage.h"
#include "PimEdit.h"
#include "QuenbyApp.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {


// The card view stand-in: counts the page's reports.
class ViewStandIn : public QWidget {
 public:
  std::vector<std::pair<int, int>> messages;  // (MsgId index, wParam)
  // The message numbers in MsgId are turned back into their index, so the tests can compare with
  // plain 0 and 1. In these tests 0 is the change report and 1 the request to take the focus.
  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
    auto* m = static_cast<CWinMessageEvent*>(e);
    for (int i : {0, 1}) {
      if (static_cast<int>(m->message()) == MsgId[i]) messages.emplace_back(i, static_cast<int>(m->wParam()));
    }
    // Every window message ends at this widget, also one that matches neither index; other events
    // keep their normal QWidget handling.
    return true;
  }
  int Count(int index) const {
    int n = 0;
    for (const auto& m : messages) n += m.first == index;
    return n;
  }
};

// m_obj creates the database and serves the pages. m_other reads the same database through its own
// object, so what it finds was really stored and is not left over in m_obj's fields.
class AddressPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "pages";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    ASSERT_TRUE(m_other.Init(nullptr));
    // No box may wait for a person during a test: each is answered with IDOK at once and its
    // number kept. TearDown puts the previous answerer back, since this lambda holds a pointer to
    // the fixture.
    m_previous = SetBoxAnswerer([this](const CBoxRequest& r) {
      m_boxes.push_back(r.number);
      return IDOK;
    });
  }
  void TearDown() override {
    SetBoxAnswerer(m_previous);
    m_other.End();
    m_obj.End();
  }
  // Writes a new address record and returns its id. The id is set to 0 first because m_obj may
  // still carry an earlier record's; fill runs after the defaults and can override them. Closing
  // the lock is checked as well as the write.
  int32_t Store(const std::function<void(CULDAObj&)>& fill) {
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    m_obj.SetTipID(0);
    m_obj.SetTipFlag(TIPFLAG_ADDRESS);
    m_obj.SetName("n");
    m_obj.SetNameYomi("n");
    fill(m_obj);
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }
  CULDAObj m_obj;
  CULDAObj m_other;
  int32_t m_db = 0;
  std::vector<int> m_boxes;
  BoxAnswerer m_previous;
};

TEST_F(AddressPagesTest, OfficePageRoundTripThroughTheRecord) {
  const int32_t id = Store([](CULDAObj& o) {
    o.SetOfficeTel1("03-1234\r\n5678");
    o.SetOfficeRemark("a\r\nb");
    o.SetSection(Sj("営業部"));
  });
  ViewStandIn view;
  COfficePage page(&view);
  page.InitPage(GetPartsApp(), nullptr, &view);
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  EXPECT_TRUE(page.LoadFromRecord(&m_obj, id));
  EXPECT_EQ(page.Field(1083)->GetWindowText(), "03-1234 5678");  // flattened
  EXPECT_EQ(page.Field(1082)->GetWindowText(), "a\r\nb");         // as stored
  EXPECT_EQ(view.Count(0), 0);                                    // loading reports nothing

  // An empty company takes the reading when saved.
  page.Reading()->SetWindowText(Sj("ﾔﾏﾀﾞ"));
  // Text set from code counts as a change once the page is loaded, whereas LoadFromRecord reported
  // none for the same fields.
  EXPECT_EQ(view.Count(0), 1);
  ASSERT_TRUE(page.SaveToRecord(&m_obj));
  EXPECT_EQ(page.Company()->GetWindowText(), Sj("ﾔﾏﾀﾞ"));
  {
    // The block ends the lock scope before m_other reads the record.
    CFukuroScope lock(m_obj, m_db, FUKURO_ADDRESS, CFukuroScope::kLock);
    int32_t written = id;
    ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_ADDRESS, &written), KIT_OK);
  }
  ASSERT_EQ(m_other.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  std::string company, reading, tel, section;
  m_other.GetOfficeName(company);
  m_other.GetOfficeNameYomi(reading);
  m_other.GetOfficeTel1(tel);
  m_other.GetSection(section);
  EXPECT_EQ(company, Sj("ﾔﾏﾀﾞ"));
  EXPECT_EQ(reading, Sj("ﾔﾏﾀﾞ"));
  EXPECT_EQ(tel, "03-1234 5678");
  EXPECT_EQ(section, Sj("営業部"));

  EXPECT_FALSE(page.LoadFromRecord(&m_obj, 0));  // record id 0 empties every field
  for (CPimEdit* f : page.Fields()) EXPECT_TRUE(f->GetWindowText().empty());
}

TEST_F(AddressPagesTest, AKanjiInTheReadingIsReportedOnceAndStays) {
  ViewStandIn view;
  COfficePage page(&view);
  page.InitPage(GetPartsApp(), nullptr, &view);
  view.show();
  // Qt gives a widget the keyboard focus only in the active window, so showing and activating come
  // before setFocus.
  QApplication::setActiveWindow(&view);
  page.Reading()->GetEditor()->setFocus();
  page.Reading()->SetWindowText(Sj("やま"));
  EXPECT_TRUE(m_boxes.empty());
  page.Reading()->SetWindowText(Sj("やま田"));
  EXPECT_EQ(m_boxes, std::vector<int>{876});
  EXPECT_EQ(page.Reading()->GetWindowText(), Sj("やま田"));
  // 18 bytes pasted are cut to the first 16.
  page.Reading()->SetWindowText(Sj("ﾔﾏﾀﾞﾀﾛｳﾔﾏﾀﾞﾀﾛｳﾔﾏﾀﾞ"));
  EXPECT_EQ(page.Reading()->GetWindowText(), Sj("ﾔﾏﾀﾞﾀﾛｳﾔﾏﾀﾞﾀﾛｳﾔﾏ"));
}

TEST_F(AddressPagesTest, TabAtTheEndsHandsTheFocusToTheCard) {
  ViewStandIn view;
  COfficePage page(&view);
  page.InitPage(GetPartsApp(), nullptr, &view);
  QTest::keyClick(page.Field(1082)->GetEditor(), Qt::Key_Tab);
  QTest::keyClick(page.Company()->GetEditor(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(view.messages.size(), 2u);
  // The second number tells the card where the focus goes: Tab in the last field sends 4,
  // Shift+Tab in the first sends 0.
  EXPECT_EQ(view.messages[0], (std::pair<int, int>{1, 4}));
  EXPECT_EQ(view.messages[1], (std::pair<int, int>{1, 0}));
  QTest::keyClick(page.Company()->GetEditor(), Qt::Key_Escape);
  EXPECT_FALSE(page.isHidden());
}

TEST_F(AddressPagesTest, BirthdayTypingMovesOnAndAnImpossibleDayIsCleared) {
  ViewStandIn view;
  CPersonalPage page(&view);
  page.InitPage(GetPartsApp(), nullptr, &view);
  view.show();
  QApplication::setActiveWindow(&view);
  CPimEdit* year = page.Field(1322);
  CPimEdit* month = page.Field(1321);
  CPimEdit* day = page.Field(1320);
  year->GetEditor()->setFocus();
  QTest::keyClicks(year->GetEditor(), "1999");
  EXPECT_TRUE(month->GetEditor()->hasFocus());
  QTest::keyClicks(month->GetEditor(), "02");
  EXPECT_TRUE(day->GetEditor()->hasFocus());
  // The second digit fills the day and moves the focus on, and the check on leaving then empties
  // the field. The focus has already reached field 1077 and stays there.
  QTest::keyClicks(day->GetEditor(), "29");
  EXPECT_TRUE(page.Field(1077)->GetEditor()->hasFocus());
  EXPECT_TRUE(day->GetWindowText().empty());  // no 29 February in 1999
  EXPECT_EQ(month->GetWindowText(), "2");  // checked on leaving: the leading zero drops

  day->GetEditor()->setFocus();
  // One digit does not fill the field, so the focus has to be moved by hand to run the check. 2
  // February 1999 is a real date, so the text stays.
  QTest::keyClicks(day->GetEditor(), "2");
  page.Field(1077)->GetEditor()->setFocus();
  EXPECT_EQ(day->GetWindowText(), "2");

  const int32_t id = Store([](CULDAObj&) {});
  ASSERT_EQ(m_obj.GetTip(m_db, FUKURO_ADDRESS, id), KIT_OK);
  ASSERT_TRUE(page.SaveToRecord(&m_obj));
  std::string stored;
  m_obj.GetBirthday(stored);
  // The fields show "2" and "2", but the stored form pads both to two digits.
  EXPECT_EQ(stored.substr(0, 8), "19990202");  // the kit keeps the field's full width
}

TEST_F(AddressPagesTest, EnterInAFreeFieldBreaksTheLineWhenItFits) {
  ViewStandIn view;
  CFreeItemPage page(&view);
  page.InitPage(GetPartsApp(), nullptr, &view);
  view.show();
  QApplication::setActiveWindow(&view);
  CPimEdit* f3 = page.Field(2);
  f3->SetWindowText("ab");
  f3->GetEditor()->setFocus();
  f3->SetSel(1, 1);
  // SetWindowText has already sent change reports; clearing them leaves only what the Enter key
  // causes.
  view.messages.clear();
  QTest::keyClick(f3->GetEditor(), Qt::Key_Return);
  EXPECT_EQ(f3->GetWindowText(), "a\r\nb");
  EXPECT_GE(view.Count(0), 1);
  const std::string full(1023, 'x');
  f3->SetWindowText(full);
  f3->SetSel(5, 5);
  view.messages.clear();
  QTest::keyClick(f3->GetEditor(), Qt::Key_Return);
  EXPECT_EQ(f3->GetWindowText(), full);  // 1025 bytes would pass the limit
  EXPECT_EQ(view.Count(0), 1);           // still a change report

  // The test stores no item names, so the label shows the name given when there are none.
  page.LoadItemNames(&m_obj, m_db, GetPartsApp());
  EXPECT_EQ(page.Label(0)->text(), QStringLiteral("ﾌﾘｰ1"));
}

}  // namespace
