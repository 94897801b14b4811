#include "PrintServices.h"

#include "CodePage.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

CPrintServices g_defaults;
CPrintServices* g_installed = nullptr;

}  // namespace

int CPrintServices::GetStartDayOfWeek() const { return 1; }

COLORREF CPrintServices::GetHolidayColor() const { return RGB(255, 0, 0); }

COLORREF CPrintServices::GetDateColor(int32_t, CULDAObj*, const CPIMTime&) { return 0; }

int CPrintServices::GetWeeklyHolidayStatus(int32_t, CULDAObj*, int weekday) { return weekday == 0 ? 1 : 0; }

void CPrintServices::ShowWarning(const std::string& cp932Text, unsigned style) {
  (void)style;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QMessageBox::warning(nullptr, QString::fromUtf8("印刷"), FromCp932(cp932Text));
  } else {
    std::fprintf(stderr, "%s\n", Cp932ToUtf8(cp932Text).c_str());
  }
}

CPrintServices& GetPrintServices() { return g_installed ? *g_installed : g_defaults; }

void InstallPrintServices(CPrintServices* services) { g_installed = services; }
