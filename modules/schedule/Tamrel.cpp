// The schedule module's entry points for the host: the entry window (kind 7)
// and the schedule list (kind 8).
#include "CodePage.h"
#include "CommandFrame.h"
#include "DragTempFiles.h"
#include "MessageTable.h"
#include "ModuleEntry.h"
#include "TamrelHandedOutFiles.h"
#include "TamrelFrames.h"

namespace {

class CTamrelApp : public CModuleApp {
 public:
  int ExitInstance() override {
    const int result = CModuleApp::ExitInstance();
    // Targets had the module's time to read the files handed to them.
    TamrelHandedOutFiles().RemoveAll();
    return result;
  }
};

// The module's own box texts, held while the module is loaded.
struct CTamrelTexts {
  CTamrelTexts() {
    std::map<int, std::string> texts;
    const std::pair<int, const char*> list[] = {
        {100, "開始日が終了日より後にあります"},
        {101, "終了時間のみの入力はできません"},
        {102, "開始時間が終了時間より後にあります"},
        {103, "アラームが設定されていますが、開始時間が設定されていません"},
        {104, "ＤＢへの複製が途中でできなくなりました"},
        {106, "日付がありません"},
        {107, "繰り返し設定値がありません"},
        {108, "すでにアラーム時刻を過ぎています。"},
        {109, "開始日と終了日が同じ場合は、開始時間のみ\nまたは終了時間のみの入力はできません。"},
    };
    for (const auto& [number, text] : list) texts[number] = Utf8ToCp932(text);
    CMessageTable::Instance().RegisterModuleTexts("tamrel", texts);
  }
  ~CTamrelTexts() { CMessageTable::Instance().UnregisterModuleTexts("tamrel"); }
};
CTamrelTexts s_texts;

CTamrelApp theApp;
CTemplateEntry s_tamrel;
CTemplateEntry s_tamrelList;

QWidget* NewEntryWindow() { return NewTamrelFrame(); }
QWidget* NewListWindow() { return NewTamrelListFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Tamrel, theApp, s_tamrel, 114, NewEntryWindow)
KORV_TEMPLATE_ENTRY(TamrelList, theApp, s_tamrelList, 115, NewListWindow)
KORV_MODULE_ENTRY(Tamrel, theApp)
