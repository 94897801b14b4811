// The duplicate check as a person works it: its frame never shows (its menu
// holds only help, which has no viewer here), so its commands are the
// buttons of the condition dialog and of a result dialog, each pressed once
// with the pointer, with what it must do to the dialog and the database.
#include "AstrelView.h"
#include "BoxRequest.h"
#include "CodePage.h"
#include "DupCheckDialog.h"
#include "DupResultDialog.h"
#include "DupTestDb.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace {

using korvtest::WaitFor;
using korvtest::WhenModal;

// Holds the frame through a QPointer because closing the module destroys the frame, and the tests
// read that as a null pointer. A test stores its records first and then calls Start.
class AstrelButtons : public duptest::DupDb {
 protected:
  // The frame goes before the database fixture under it; data() is null once the module has closed
  // itself, and deleting null does nothing.
  void TearDown() override {
    delete m_frame.data();
    DupDb::TearDown();
  }
  // Starts the module; setup ticks the condition dialog's boxes, and the
  // dialog's own button (run or cancel) is pressed with the pointer.
  void Start(std::function<void(CDupCheckDialog&)> setup, bool run) {
    // Armed before the frame is made, since the modal dialog comes up during the calls below and
    // has to be answered from there.
    WhenModal<CDupCheckDialog>([setup, run](CDupCheckDialog* d) {
      setup(*d);
      QPushButton* button = run ? d->RunButton() : nullptr;
      if (!button) {
        // The cancel button is found by its caption; if none matches, the expectation below fails
        // on the null button instead of clicking it.
        for (QPushButton* b : d->findChildren<QPushButton*>())
          if (b->text() == QStringLiteral("ｷｬﾝｾﾙ")) button = b;
      }
      QString why;
      EXPECT_TRUE(button && userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why))
          << why.toStdString();
      if (d->isVisible()) d->reject();  // refused: the test looks at the box
    });
    m_frame = new CAstrelFrame;
    ASSERT_TRUE(m_frame->View()->Init());
    m_frame->show();
    // A cancelled start may have deleted the frame already, so the null test comes before View()
    // is called.
    ASSERT_TRUE(WaitFor([this] { return !m_frame || m_frame->View()->RunsEnded() > 0; }));
  }
  static void Press(QPushButton* button) {
    QString why;
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  }
  static void ClickRow(QTreeWidget* list, int row) {
    QString why;
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    EXPECT_TRUE(userway::Click(list->viewport(), r.center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  }

  QPointer<CAstrelFrame> m_frame;
};

TEST_F(AstrelButtons, CancellingTheConditionsClosesTheModule) {
  // Equal records are stored so that a check run in spite of the cancel would have something to
  // find.
  PutAction("same", 2);
  PutAction("same", 2);
  Start([](CDupCheckDialog&) {}, false);
  EXPECT_TRUE(WaitFor([this] { return m_frame.isNull(); }));
  EXPECT_EQ(m_log.closed, 1);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AstrelButtons, EveryButtonOfAResultDialogWorksFromThePointer) {
  const int32_t a = PutAction("same", 2);
  const int32_t b = PutAction("same", 2);
  const int32_t c = PutAction("same", 2);
  const int32_t d = PutAction("same", 2);
  const int32_t e = PutAction("other", 3);
  const int32_t f = PutAction("other", 3);
  Start(
      [](CDupCheckDialog& dialog) {
        dialog.ScheduleBox()->setChecked(false);
        dialog.AddressBox()->setChecked(false);
      },
      true);
  ASSERT_TRUE(m_frame);
  CDupResultDialog* result = m_frame->View()->Result(1);
  ASSERT_NE(result, nullptr);
  QTreeWidget* list = result->List();
  ASSERT_EQ(list->topLevelItemCount(), 6);
  struct Case {
    QPushButton* button;
    const char* what;
    std::function<void()> arrange;
    std::function<bool()> happened;
  };
  // The cases run in order on one dialog, each starting from what the last left: 6 rows, 5 without
  // b, 4 without f, then 2 when bulk delete drops c and d. Close comes last because it ends the
  // module.
  const Case cases[] = {
      {result->OpenButton(), "opens the selected record", [&] { ClickRow(list, 0); },
       [&] {
         return !m_log.opened.empty() && m_log.opened.back().kind == WindowKind_ActionItem &&
                m_log.opened.back().ids == std::vector<uint32_t>{uint32_t(a)};
       }},
      {result->DeleteButton(), "deletes the selected record after asking", [&] { ClickRow(list, 1); },
       [&] { return !Exists(b) && Exists(a) && m_boxes.back() == "821" && list->topLevelItemCount() == 5; }},
      {result->RefreshButton(), "leaves out what was deleted elsewhere",
       [&] {
         // A second session deletes f; the session and its lock go out of scope before Refresh is
         // pressed. Record e stays listed though its group now has one member.
         CULDAObj other;
         ASSERT_TRUE(other.Init(nullptr));
         CFukuroScope lock(other, m_db, FUKURO_ACTION, CFukuroScope::kLock);
         ASSERT_EQ(other.RemoveTip(m_db, FUKURO_ACTION, CSelectTips{static_cast<uint32_t>(f)}), KIT_OK);
       },
       [&] { return list->topLevelItemCount() == 4; }},
      {result->BulkButton(), "keeps one record of every group after asking", {},
       [&] {
         return Exists(a) && !Exists(c) && !Exists(d) && Exists(e) && list->topLevelItemCount() == 2 &&
                !result->BulkButton()->isEnabled();
       }},
      {result->CloseButton(), "closes the dialog and the module", {},
       [&] { return WaitFor([this] { return m_frame.isNull(); }) && m_log.closed == 1; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Bulk and close need no selection and leave arrange empty; calling an empty std::function
    // would throw.
    if (k.arrange) k.arrange();
    Press(k.button);
    EXPECT_TRUE(k.happened()) << k.what;
  }
}

}  // namespace
