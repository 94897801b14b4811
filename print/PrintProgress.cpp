/*
 * Passes a print job's steps to a CWorkSteps, which calls back here to put the page on the box and
 * to run the hooks. Page and GoOn both go through Step, which sets m_newPage first so that the
 * turn hook can tell a new page from work within one.
 */
#include "PrintProgress.h"

#include "PrintProgressBox.h"
#include "WorkSteps.h"

#include <QApplication>

namespace {

int g_moment = -1;
std::function<void(int)> g_pageHook;
std::function<void()> g_workHook;

int Moment() { return g_moment >= 0 ? g_moment : kPrintBoxMomentMs; }

}  // namespace

void SetPrintBoxMoment(int ms) { g_moment = ms; }
void SetPrintProgressHook(std::function<void(int page)> hook) { g_pageHook = std::move(hook); }
void SetPrintWorkHook(std::function<void()> hook) { g_workHook = std::move(hook); }

CPrintProgress::CPrintProgress(QWidget* owner)
    : m_steps(std::make_unique<CWorkSteps>(owner, QString(),
                                           [](QWidget* parent) { return new CPrintProgressBox(parent); })) {
  // Taken once, so a later SetPrintBoxMoment affects only jobs begun after it.
  m_steps->SetMoment(Moment());
  // The cast holds because the factory above makes only CPrintProgressBox.
  m_steps->SetShow([this](CPIMListWaitBox* box) { static_cast<CPrintProgressBox*>(box)->SetPage(m_page); });
  // The tests' hooks: a page's, or a step's within a read or a page.
  m_steps->SetTurnHook([this](CPIMListWaitBox*) {
    if (m_newPage ? !g_pageHook : !g_workHook) return;
    m_newPage ? g_pageHook(m_page) : g_workHook();
    QApplication::processEvents(QEventLoop::AllEvents);
  });
}

CPrintProgress::~CPrintProgress() = default;

bool CPrintProgress::Page(int page) {
  m_page = page;
  return Step(true);
}

bool CPrintProgress::GoOn() { return Step(false); }

bool CPrintProgress::Stopped() const { return m_steps->Stopped(); }

bool CPrintProgress::Step(bool newPage) {
  m_newPage = newPage;
  return m_steps->Step(newPage);
}
