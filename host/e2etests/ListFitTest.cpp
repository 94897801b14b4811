// Every list window, opened from the program's window at the size it first
// has: its list lies inside the window, down to the lowest row it shows, so
// no row is cut by the window's lower edge. The window's client area is
// what the window system gives its top-level window; the list's place is
// where its viewport lies on the screen.
#include "HostIds.h"
#include "PIMListCtrl.h"
#include "SarnetCommands.h"
#include "SuiteRun.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMainWindow>
#include <QWindow>

#include <ostream>
#include <string>

namespace {

struct CListWindow {
  const char* name;
  int32_t kind;
  const char* list;  // the list's object name ("": the window's only record list)
};

void PrintTo(const CListWindow& w, std::ostream* out) { *out << w.name; }

class CListFitSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  // The window as a person first opens it: the file-box list from the
  // cabinet (its received-data box), every other from the program's window.
  QMainWindow* Open(int32_t kind) {
    if (kind != WindowKind_FileBoxList) return OpenFromHost(kind);
    QMainWindow* cabinet = OpenFromHost(WindowKind_Cabinet);
    if (!cabinet || !Menu(cabinet, SarnetCmd_OpenPlans + 6, "ﾌｧｲﾙﾎﾞｯｸｽを開く > 受信結果")) return nullptr;
    return AwaitWindow(WindowKind_FileBoxList);
  }

  // The scrolling area of the window's list: the named widget itself or the
  // one inside it.
  static QAbstractScrollArea* ListArea(QMainWindow* window, const char* name) {
    QWidget* list = *name ? window->findChild<QWidget*>(QString::fromLatin1(name))
                          : static_cast<QWidget*>(RowsIn(window, ""));
    if (!list) return nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(list)) return area;
    return list->findChild<QAbstractScrollArea*>();
  }
};

class ListFit : public testing::TestWithParam<CListWindow> {};

TEST_P(ListFit, TheListLiesInsideItsWindowAtTheFirstSize) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CListFitSteps steps(run);
  QMainWindow* window = steps.Open(GetParam().kind);
  ASSERT_NE(window, nullptr);
  QAbstractScrollArea* area = CListFitSteps::ListArea(window, GetParam().list);
  ASSERT_NE(area, nullptr);
  QWidget* viewport = area->viewport();
  ASSERT_NE(window->windowHandle(), nullptr);
  const auto client = [&] { return window->windowHandle()->geometry(); };
  const auto shown = [&] { return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()); };
  // Looked at once the window system shows the window at its size and what
  // that brought has been handled.
  ASSERT_TRUE(korvtest::WaitFor([&] { return window->windowHandle()->isExposed(); }));
  QCoreApplication::processEvents();
  ASSERT_TRUE(viewport->isVisible());
  EXPECT_TRUE(client().contains(shown()))
      << "the list's rows reach " << shown().bottom() << " (right " << shown().right()
      << "), the window's client area ends at " << client().bottom() << " (right " << client().right() << ")";
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(Windows, ListFit,
                         testing::Values(CListWindow{"MemoList", WindowKind_MemoList, "memoList"},
                                         CListWindow{"ScheduleList", WindowKind_ScheduleList, ""},
                                         CListWindow{"ActionList", WindowKind_ActionList, ""},
                                         CListWindow{"AddressList", WindowKind_AddressList, "addressList"},
                                         CListWindow{"Board", WindowKind_Board, "board"},
                                         CListWindow{"Documents", WindowKind_DocumentList, "documents"},
                                         CListWindow{"FileBoxList", WindowKind_FileBoxList, "boxList"}),
                         [](const testing::TestParamInfo<CListWindow>& info) { return std::string(info.param.name); });

}  // namespace
