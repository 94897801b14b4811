/*
 * Builds a small test module whose exported entries open plain widgets that keep a log of what the
 * host does to them. Each entry leads through a factory to NewWindow, which constructs a
 * CTestWindow; its constructor joins the host through COstra and publishes the outcome as Qt
 * properties. Host events then arrive as sink calls and are appended to the "events" property,
 * while other properties set from outside steer some of the answers. The application object, its
 * counters and the template entries are shared by all windows of the module.
 */
#include "TestModule.h"

#include "HostEventSink.h"
#include "HostIds.h"
#include "ModuleEntry.h"
#include "Ostra.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

#include <cstdlib>
#include <string>

#define KORV_CAT_(a, b) a##b
// The extra level is needed because operands of ## are not macro-expanded: KORV_CAT_(TM, Doc) used
// directly would give TMDoc instead of the configured name followed by Doc.
#define KORV_CAT(a, b) KORV_CAT_(a, b)
#define TM KORV_TESTMOD_NAME

namespace {

int g_initCalls = 0;
int g_idleCalls = 0;

class CTestApp : public CModuleApp {
 public:
  BOOL InitInstance() override {
    ++g_initCalls;
    return CModuleApp::InitInstance();
  }
  // Asks for two more rounds, as command-state updates do.
  BOOL OnIdle(long count) override {
    ++g_idleCalls;
    return count < 2;
  }
};

CTestApp theApp;
CTemplateEntry s_doc, s_list;
CFrameEntry s_frm;

#ifdef KORV_TESTMOD_BARE
constexpr bool kBare = true;
#else
constexpr bool kBare = false;
#endif
bool IsBare() { return kBare; }

class CTestWindow : public QWidget, public CHostEventSink, public CPreTranslate {
 public:
  explicit CTestWindow(int kind) {
    setAttribute(Qt::WA_DeleteOnClose);
    const char* maskText = std::getenv("KORV_TESTMOD_MASK");
    // Base 0 takes decimal, 0x hex or octal with a leading 0, so "0x10" gives 16. Text without a
    // number gives 0, not the default, which applies only when the variable is unset.
    const int32_t mask = maskText ? static_cast<int32_t>(std::strtol(maskText, nullptr, 0)) : 0xFFFF;
    int32_t db = 0;
    m_ok = m_ostra.CreateForWindow(this, 1000, kind, this, mask, &db) == TRUE;
    // Dynamic properties let a holder of a plain QWidget pointer read these values without knowing
    // the class.
    setProperty("kind", kind);
    setProperty("dbId", db);
    setProperty("recordId", m_ostra.GetRecordId());
    setProperty("startDate", m_ostra.GetStartDate());
    setProperty("translated", 0);
    setProperty("events", QStringList());
    m_ostra.PlaceFrame(this, QSize(300, 200), QSize(120, 90));
  }
  bool Ok() const { return m_ok; }
  COstra& Ostra() { return m_ostra; }

  BOOL PreTranslateMessage(HOSTMSG* msg) override {
    if (!msg->event || msg->event->type() != QEvent::KeyPress) return FALSE;
    if (static_cast<QKeyEvent*>(msg->event)->key() != Qt::Key_F5) return FALSE;
    // Only an F5 press is counted and consumed; every other message gets FALSE.
    setProperty("translated", property("translated").toInt() + 1);
    return TRUE;
  }

  void OnTimeModeChange() override { Record(HostEvent_TimeModeChange); }
  void OnStartDayChange() override { Record(HostEvent_StartDayChange); }
  void OnHolidayChange() override { Record(HostEvent_HolidayChange); }
  void OnDateChange(int32_t y, int32_t m, int32_t d, int32_t mode) override {
    Record(HostEvent_DateChange, {y, m, d, mode});
  }
  void OnDateRangeChange(int32_t y1, int32_t m1, int32_t d1, int32_t y2, int32_t m2,
                         int32_t d2) override {
    Record(HostEvent_DateRangeChange, {y1, m1, d1, y2, m2, d2});
  }
  void OnQueryClose() override {
    Record(HostEvent_QueryClose);
    close();
  }
  // A window whose "keeps" property is set keeps itself when the quit asks.
  bool OnQueryCloseAsk() override { return !property("keeps").toBool(); }
  void OnSecretModeChange() override { Record(HostEvent_SecretModeChange, {m_ostra.GetSecretMode(property("dbId").toInt())}); }
  void OnBoxChange(int32_t code, int32_t box) override { Record(HostEvent_BoxChange, {code, box}); }
  void OnActivateSubDialog(int32_t type, int32_t* found) override {
    Record(HostEvent_ActivateSubDialog, {type});
    // The caller may pass no result pointer. An unset "subDialog" reads as 0, so it matches type
    // 0.
    if (found) *found = property("subDialog").toInt() == type ? 1 : 0;
  }
  void OnRestart() override { Record(HostEvent_Restart); }
  void OnUIChangeState(int32_t state) override {
    Record(HostEvent_UIChangeState, {state});
    setEnabled(state != 0);
  }
  void OnRefresh() override {
    Record(HostEvent_Refresh);
    // A window whose refresh command tells the host, as the list windows' refresh does.
    if (property("tellsRefresh").toBool()) m_ostra.Notify(0x4000);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    m_ostra.CloseWindow(this, false);
    e->accept();
  }

 private:
  void Record(int32_t id, std::initializer_list<int32_t> args = {}) {
    QStringList parts;
    for (int32_t a : args) parts << QString::number(a);
    // property() hands back a copy, so the list must be stored again after appending. Arguments
    // 2024, 5, 1, 0 are logged as the id, a colon and "2024,5,1,0"; an event without arguments
    // ends at the colon.
    QStringList events = property("events").toStringList();
    events << QString::number(id) + ":" + parts.join(',');
    setProperty("events", events);
  }

  COstra m_ostra;
  bool m_ok = false;
};

QWidget* NewWindow(int kind) {
  // A non-empty variable overrides the kind for documents, lists and frames alike.
  if (const char* k = std::getenv("KORV_TESTMOD_KIND"); k && *k) kind = std::atoi(k);
  // Only exactly "1" forces the failure, and it comes before any window is built, so the host is
  // never asked for one.
  if (const char* fail = std::getenv("KORV_TESTMOD_FAIL"); fail && std::string(fail) == "1")
    return nullptr;
  auto* w = new CTestWindow(kind);
  if (!w->Ok()) {
    // Deleted directly rather than closed, so closeEvent and its CloseWindow call do not run for a
    // window whose creation failed.
    delete w;
    return nullptr;
  }
  return w;
}

QWidget* NewDoc() { return NewWindow(IsBare() ? kBareDocKind : kTestDocKind); }
QWidget* NewList() { return NewWindow(IsBare() ? kBareListKind : kTestListKind); }
QWidget* NewFrm() {
  QWidget* w = NewWindow(IsBare() ? kBareFrmKind : kTestFrmKind);
  if (w) w->setWindowTitle(QStringLiteral("Frame"));
  return w;
}

}  // namespace

KORV_TEMPLATE_ENTRY(KORV_CAT(TM, Doc), theApp, s_doc, 1, NewDoc)
KORV_TEMPLATE_ENTRY(KORV_CAT(TM, List), theApp, s_list, 2, NewList)
KORV_FRAME_ENTRY(KORV_CAT(TM, Frm), theApp, s_frm, NewFrm)
KORV_MODULE_ENTRY(TM, theApp)

KORV_EXPORT void KORV_CAT(TM, Stats)(int* initCalls, int* idleCalls) {
  *initCalls = g_initCalls;
  *idleCalls = g_idleCalls;
}

// Which template each entry reached, for the position tests.
KORV_EXPORT int KORV_CAT(TM, Positions)(int* doc, int* list) {
  *doc = s_doc.position;
  *list = s_list.position;
  return theApp.GetDocTemplateCount();
}
