// The document list as the host loads it by name: its window opens on a
// database, lists the documents of its folder, and a document opened from
// it goes to the desktop's program through the host.
#include "CodePage.h"
#include "CommandFrame.h"
#include "DocumentOpener.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "PIMListCtrl.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QUrl>

#include <filesystem>
#include <fstream>

namespace {

// Takes the desktop's place: it keeps each URL it is asked to open and answers true, so the test
// starts no program. The test writes a file into the database's document folder and stores a
// record naming it, opens the list through the host, runs a command on the selected row and
// compares the recorded URL with the file's path.
class CRecordingOpener : public IDocumentOpener {
 public:
  bool Open(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<QUrl> opened;
};

TEST(HostDocumentList, OpensTheListByNameAndADocumentFromIt) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "papers";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  std::string folder;
  ASSERT_TRUE(obj.GetDBLocation(db, 2, folder));
  // The folder comes back in CP932, while the file calls and the expected URL below use UTF-8.
  const std::string docs = Cp932ToUtf8(folder);
  std::filesystem::create_directories(docs);
  std::ofstream(docs + "/見積.txt") << "金額";
  {
    CFukuroScope lock(obj, db, FUKURO_DOCUMENT, CFukuroScope::kLock);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_DOCUMENT));
    // The record holds the bare file name; the expected URL joins it to the folder.
    ASSERT_TRUE(obj.SetFilename(Utf8ToCp932("見積.txt")));
    int32_t id = 0;
    ASSERT_EQ(obj.PutTip(db, FUKURO_DOCUMENT, &id), KIT_OK);
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  CRecordingOpener opener;
  host.SetDocumentOpener(&opener);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_DocumentList, params), kHostOpenDone);
  QWidget* frame = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_DocumentList) frame = w->Owner();
  ASSERT_NE(frame, nullptr);
  // Lets events queued by the opening run before the rows are counted.
  QApplication::processEvents();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("書類リスト - papers"));
  auto* list = frame->findChild<CPIMListCtrl*>(QStringLiteral("documents"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 1);

  list->AllSelectItem();
  auto* commands = dynamic_cast<CCommandFrame*>(frame);
  ASSERT_NE(commands, nullptr);
  EXPECT_TRUE(commands->RunCommand(32790));
  // No events are processed after the command, so the opener must have been called before
  // RunCommand returned.
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QString::fromStdString(docs + "/見積.txt")));
  frame->close();
  QApplication::processEvents();
}

}  // namespace
