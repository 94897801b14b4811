// The duplicate check's entry points for the host.
#include "AstrelView.h"
#include "ModuleEntry.h"

namespace {

class CAstrelApp : public CModuleApp {};

CAstrelApp theApp;
CTemplateEntry s_astrel;

QWidget* NewAstrelWindow() {
  auto* frame = new CAstrelFrame;
  if (!frame->View()->Init()) {
    delete frame;
    return nullptr;
  }
  return frame;
}

}  // namespace

KORV_TEMPLATE_ENTRY(Astrel, theApp, s_astrel, 109, NewAstrelWindow)
KORV_MODULE_ENTRY(Astrel, theApp)
