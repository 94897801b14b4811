#include "PrintServices.h"

#include "CodePage.h"
#include "NestedLoopScope.h"
#include "PIMDColor.h"
#include "PlainTextBoxes.h"
#include "QuenbyApp.h"
#include "VAVARaraze.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdio>

namespace {

CPrintServices g_defaults;
CPrintServices* g_installed = nullptr;

// Qt's page set-up warns that it is meant for system printers; on Linux it
// sets the paper and margins of a PDF file just as well, so that warning
// would only alarm whoever reads the error output.
QtMessageHandler g_nextHandler = nullptr;
void DropPageSetupWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QPageSetupDialog: Cannot be used on non-native")))
    return;
  if (g_nextHandler) g_nextHandler(type, context, text);
}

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
  // The suite's box, which reports to the error output without windows.
  VAVARaraze boxes(nullptr);
  boxes.SetCaption(Sj("印刷"));
  boxes.TmpWarnMessageBox(cp932Text, MB_OK | style);
}

bool CPrintServices::ChoosePrinter(QPrinter& printer, QWidget* owner) {
  // The dialog is a loop of its owner's window: a close of the window waits for it.
  CNestedLoopScope loop(owner);
  // Its questions about the file name typed in it show the name as typed.
  CPlainTextBoxes plain;
  QPrintDialog dialog(&printer, owner);
  dialog.setWindowTitle(QString::fromUtf8("印刷"));
  // What is printed is the command's own (its selection or its dates): no
  // page ranges or selection to choose here.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  return dialog.exec() == QDialog::Accepted;
}

bool CPrintServices::RunPageSetup(QPrinter& printer, QWidget* owner) {
  // The dialog is a loop of its owner's window: a close of the window waits for it.
  CNestedLoopScope loop(owner);
  g_nextHandler = qInstallMessageHandler(DropPageSetupWarning);
  QPageSetupDialog dialog(&printer, owner);
  qInstallMessageHandler(g_nextHandler);
  dialog.setWindowTitle(QString::fromUtf8("ページ設定"));
  return dialog.exec() == QDialog::Accepted;
}

CPrintServices& GetPrintServices() { return g_installed ? *g_installed : g_defaults; }

void InstallPrintServices(CPrintServices* services) { g_installed = services; }
