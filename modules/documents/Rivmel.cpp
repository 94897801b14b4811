// The document list's entry points for the host (window kind 21). The
// module leaves the thread's priority alone: the host's UI thread is shared
// by every module.
#include "CommandFrame.h"
#include "ModuleEntry.h"
#include "RivmelFrame.h"

namespace {

class CRivmelApp : public CModuleApp {
 public:
  CRivmelApp() { SetHelpFilePath("Brelodan.hlp"); }
};

CRivmelApp theApp;
CTemplateEntry s_documents;

QWidget* NewDocumentWindow() { return NewRivmelFrame(); }

}  // namespace

KORV_TEMPLATE_ENTRY(Document, theApp, s_documents, 113, NewDocumentWindow)
KORV_MODULE_ENTRY(Document, theApp)
