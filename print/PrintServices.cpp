#include "PrintServices.h"

#include "CodePage.h"
#include "PIMDColor.h"
#include "QuenbyApp.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

CPrintServices g_defaults;
CPrintServices* g_installed = nullptr;

}  // namespace

CPrintServices::CPrintServices() : m_dateColors(std::make_unique<CPIMDColor>()) {}

CPrintServices::~CPrintServices() = default;

void CPrintServices::BeginJob() { m_dateColors = std::make_unique<CPIMDColor>(); }

int CPrintServices::GetStartDayOfWeek() const { return GetPartsApp()->GetStartDayOfWeek(); }

COLORREF CPrintServices::GetHolidayColor() const { return GetPartsApp()->GetHolidayColor(); }

COLORREF CPrintServices::GetDateColor(int32_t db, CULDAObj* obj, const CPIMTime& date) {
  return m_dateColors->GetDateColor(db, obj, date);
}

int CPrintServices::GetWeeklyHolidayStatus(int32_t db, CULDAObj* obj, int weekday) {
  return m_dateColors->GetWeeklyHolidayStatus(db, obj, weekday);
}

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
