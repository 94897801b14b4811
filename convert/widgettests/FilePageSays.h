#pragma once
// A wizard's file page as a person types names into it: for each name, what
// the line under the name says (and whether it shows), and whether 次へ can
// be pressed, which is exactly when nothing is said.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWizard>

#include <string>
#include <vector>

namespace convertwidgettest {

struct SNameSaid {
  const char* what;
  std::string typed;
  std::string said;  // UTF-8; empty: nothing, and 次へ goes on
};

inline void ExpectNamesSaid(QWizard& sheet, QWizardPage* page, QLineEdit* name, const std::vector<SNameSaid>& cases) {
  auto* problem = page->findChild<QLabel*>(QStringLiteral("nameProblem"));
  ASSERT_NE(problem, nullptr);
  for (const SNameSaid& c : cases) {
    SCOPED_TRACE(c.what);
    name->selectAll();
    QTest::keyClicks(name, QString::fromStdString(c.typed));
    ASSERT_EQ(name->text().toStdString(), c.typed);
    EXPECT_EQ(problem->isVisible(), !c.said.empty());
    EXPECT_EQ(problem->text().toStdString(), c.said);
    EXPECT_EQ(sheet.button(QWizard::NextButton)->isEnabled(), c.said.empty());
  }
}

}  // namespace convertwidgettest
