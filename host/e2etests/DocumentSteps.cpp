// The document list: opened from the program's window on a document that
// lies in the database's document folder, the row picked with the pointer,
// printed as a list, its display date shown, and the list closed by its key.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "ModuleSteps.h"
#include "PIMListCtrl.h"
#include "RivmelCommands.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <fstream>

using korvtest::WaitFor;

namespace {

class CDocumentSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run() {
    std::string folder;
    ASSERT_TRUE(m_run.Outside().GetDBLocation(m_run.Db(), 2, folder));
    const std::string docs = Cp932ToUtf8(folder);
    std::filesystem::create_directories(docs);
    std::ofstream(docs + "/見積.txt") << "金額 12000\n";
    const int32_t quote = PutRecord(FUKURO_DOCUMENT, TIPFLAG_DOCUMENT,
                                    [](CULDAObj& obj) { obj.SetFilename(Utf8ToCp932("見積.txt")); });
    ASSERT_NE(quote, 0);

    QMainWindow* list = OpenFromHost(WindowKind_DocumentList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("書類リスト - Korvastel"));
    auto* rows = list->findChild<CPIMListCtrl*>(QStringLiteral("documents"));
    ASSERT_NE(rows, nullptr);
    NoOtherDatabase(list, DocCmd_OtherDatabase);
    Menu(list, DocCmd_ModeReport, "一覧表示");
    ASSERT_TRUE(ClickRow(rows, quote));
    EXPECT_TRUE(MenuEnabled(list, DocCmd_PrintList)) << "a picked document can be printed";
    EXPECT_GE(PrintedPages([&] { Menu(list, DocCmd_PrintList, "選択書類(ﾘｽﾄ)印刷"); }, "documents"), 1);
    Keys(list, QKeySequence(Qt::CTRL | Qt::Key_A), "すべて選択");
    EXPECT_EQ(rows->GetSelectedRows().size(), 1u);
    Keys(list, QKeySequence(Qt::Key_F5), "最新の情報に更新");
    EXPECT_GE(RowOf(rows, quote), 0);

    QPointer<QWidget> window = list;
    Keys(list, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
    EXPECT_TRUE(Closed(window));
  }
};

}  // namespace

void RunDocumentSteps(CSuiteRun& run) { CDocumentSteps(run).Run(); }
