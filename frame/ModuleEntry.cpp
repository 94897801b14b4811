/*
 * Does the work of the exported entry points that the header's macros generate. Init records a
 * counter value in the entry, Open uses it or a creator to make a frame, and both open paths
 * register the frame with the app. The message rule depends on that registration to recognise the
 * module's own windows.
 */
#include "ModuleEntry.h"

#include "ModuleVersion.h"

#include <QApplication>
#include <QWidget>

#include <memory>

void TemplateInit(CModuleApp& app, CTemplateEntry& entry, UINT resourceId,
                  CDocTemplate::Creator create) {
  if (entry.position != 0) return;
  app.AddDocTemplate(std::make_unique<CDocTemplate>(resourceId, std::move(create)));
  // The first template gets 1 and the second 2, matching GetDocTemplateAt, as long as nothing else
  // raises this counter in between; FrameInit raises the same one.
  entry.position = app.RaiseCounter();
}

BOOL TemplateOpen(CModuleApp& app, const CTemplateEntry& entry) {
  // Before Init there is no template of this entry: open nothing.
  CDocTemplate* docTemplate = app.GetDocTemplateAt(entry.position);
  if (!docTemplate) return FALSE;
  QWidget* frame = docTemplate->OpenDocumentFile();
  if (!frame) return FALSE;
  app.AddWindow(frame);
  return TRUE;
}

void FrameInit(CModuleApp& app, CFrameEntry& entry) {
  if (entry.initialised == 0) entry.initialised = app.RaiseCounter();
}

BOOL FrameOpen(CModuleApp& app, CFrameEntry& entry, const std::function<QWidget*()>& create) {
  QWidget* frame = create ? create() : nullptr;
  if (!frame) return FALSE;
  entry.lastFrame = frame;
  // Registered before it is shown, so the app already owns the frame when showing it runs event
  // handlers.
  app.AddWindow(frame);
  frame->show();
  return TRUE;
}

BOOL ModuleTranslateMessage(CModuleApp& app, HOSTMSG* msg) {
  // The widget check makes the static_cast below valid.
  if (!msg || !msg->hwnd || !msg->hwnd->isWidgetType()) return FALSE;
  auto* target = static_cast<QWidget*>(msg->hwnd);
  QWidget* main = QApplication::activeWindow();
  if (!main || !app.OwnsWindow(main)) return FALSE;
  // isAncestorOf stays within one window, so a target inside a separate child dialog is refused.
  if (target != main && !main->isAncestorOf(target)) return FALSE;
  auto* translator = dynamic_cast<CPreTranslate*>(main);
  return translator ? translator->PreTranslateMessage(msg) : FALSE;
}

void ModuleIdle(CModuleApp& app) {
  // With the base OnIdle, which returns FALSE, this makes one call with count 0.
  for (long count = 0; app.OnIdle(count); ++count) {
  }
}

int ModuleGetVersionInfo(const void* addressInModule, _VERSIONINF* record) {
  if (!record) return 1;
  const auto file = ModuleFileOf(addressInModule);
  if (!file) return 1;
  const auto version = ReadModuleVersion(*file);
  if (!version) return 1;
  record->kind = VERSIONKIND_MODULE;
  record->major = version->major;
  record->minor = version->minor;
  record->buildHigh = version->build;
  record->buildLow = version->revision;
  return 0;
}
