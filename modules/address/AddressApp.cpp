#include "AddressApp.h"

#include "CodePage.h"
#include "DragTempFiles.h"
#include "MessageTable.h"
#include "ModuleApp.h"

#include <map>
#include <string>

namespace {

class CAddressApp : public CModuleApp {
 public:
  CAddressApp() {
    SetHelpFilePath("Brelodan.hlp");
    // The module's own box texts, held while the module is loaded.
    std::map<int, std::string> texts;
    texts[61447] = Utf8ToCp932("アドレス1件が起動できません。");
    CMessageTable::Instance().RegisterModuleTexts("address", texts);
  }
  ~CAddressApp() override { CMessageTable::Instance().UnregisterModuleTexts("address"); }

  int ExitInstance() override {
    // The windows first: a closing window may still hand out a file.
    const int result = CModuleApp::ExitInstance();
    m_handedOut.RemoveAll();
    return result;
  }

  CDragTempFiles& HandedOut() { return m_handedOut; }

 private:
  CDragTempFiles m_handedOut;
};

CAddressApp& App() {
  static CAddressApp app;
  return app;
}

}  // namespace

CModuleApp& AddressApp() { return App(); }

CDragTempFiles& AddressHandedOutFiles() { return App().HandedOut(); }
