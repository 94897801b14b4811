#pragma once
// CKRVSPrint: the one entry into printing. A module builds it for one print
// command with its window, its database object, the database id and the
// print flag (the host's secret mode), calls one entry point and reads the
// result: 0 printed, 1 cancelled (at the page set-up, by 中止 while the
// job ran, or a kind this object cannot print), 2 the printer cannot be
// opened, 3 the printer failed during the job.
//
// Each entry point turns its arguments into a print kind; OnPrint runs the
// page set-up (A4, A4 small or B5 only), opens the device, pages through the
// job as the kind asks and draws each page through OnDraw, which lays the
// design page onto the paper (PageGeometry.h), hands the page to the kind's
// layout and writes the page number at the foot. A job that runs past a
// moment shows its progress with 中止 (PrintProgress.h).
#include "PIMTime.h"
#include "PrintDevice.h"
#include "PrintLayout.h"
#include "PrintRect.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CPIMPrintCalendar;
class CPrintDC;
class CTextMeasure;
class CULDAObj;
class QWidget;

class CKRVSPrint {
 public:
  // The layouts a print object holds, one per kind of record.
  enum class Layout { Address, ActionList, Schedule, Memo, Plan, DocumentList, BoxList };
  using DeviceFactory = std::function<std::unique_ptr<CPrintJobDevice>(int kind)>;

  CKRVSPrint(QWidget* owner, CULDAObj* obj, int32_t db, int32_t printFlag);
  virtual ~CKRVSPrint();
  CKRVSPrint(const CKRVSPrint&) = delete;
  CKRVSPrint& operator=(const CKRVSPrint&) = delete;

  // ---- entry points
  int PrintScheduleMonth(CPIMTime from, CPIMTime to);
  int PrintScheduleWeek(CPIMTime from, CPIMTime to);
  int PrintScheduleDay(CPIMTime from, CPIMTime to);
  int PrintSchedule(const CSelectTips* ids);
  int PrintSchedulePeriod(const CSelectTips* ids);  // the same print as PrintSchedule
  int PrintScheduleList(const CSelectTips* ids);
  int PrintActionList1(const CSelectTips* ids);
  int PrintActionList2(const CSelectTips* ids);
  int PrintAddress(const CSelectTips* ids);
  int PrintAddressList(const CSelectTips* ids, int option);
  int PrintMemo(const CSelectTips* ids);
  int PrintMemoList(const CSelectTips* ids);
  int PrintHarnelList(int32_t folder, const CSelectTips* ids);
  int PrintPlan(CPIMTime from, CPIMTime to);
  int PrintPlanList(const CSelectTips* ids, int option);
  int PrintDetailPlan(const CSelectTips* plans, CPIMTime from, CPIMTime to);
  int PrintFileList(const CSelectTips* ids);
  int PrintSchedulePeriod(CPIMTime from, CPIMTime to, int option);
  int PrintPlanPeriod(CPIMTime from, CPIMTime to, int option);
  int PrintDetailPlanPeriod(const CSelectTips* plans, CPIMTime from, CPIMTime to, int option);
  int PrintAddressCard(const CSelectTips* ids);

  // ---- where the job goes
  // A PDF file with no dialog in place of the printer (empty: the printer).
  void SetOutputFile(const std::string& pdfPath) { m_outputFile = pdfPath; }
  // The device of each job (tests record with their own).
  void SetDeviceFactory(DeviceFactory factory) { m_deviceFactory = std::move(factory); }
  // Puts a layout in place (the layouts of further record kinds, and tests).
  void SetLayout(Layout slot, std::unique_ptr<CPrintLayout> layout);
  CPrintLayout* GetLayout(Layout slot) const;

  // ---- scaling and text fitting for the layouts
  static CPrintRect GetA4A5SizeRect(int paper, const CPrintRect& r, float scale, const CPrintRect& design);
  static int GetA4A5SizeFont(int paper, int size, float scale);
  static int GetA4A5NumSize(int paper, int size, float scale);
  static int GetLineCnt(const std::string& text, int width, const CTextMeasure& dc);
  static std::string GetStrSingleLineData(const std::string& text, int line, int width, const CTextMeasure& dc);
  static std::string GetDispMoji(const std::string& text, int width, int unused, const CTextMeasure& dc);
  static std::string GetOneLineString(const char* text);
  static void CrLfToSpc(std::string& text);

  // ---- state a caller or layout may read
  const CSelectTips& GetSelection() const { return m_selection; }
  int32_t GetFolderId() const { return m_folderId; }
  int32_t GetPrintFlag() const { return m_printFlag; }
  int GetRowsPerPage() const { return m_rowsPerPage; }
  int GetPageNumber() const { return m_pageNumber; }
  const CPrintRect& GetDesignRect() const { return m_design; }
  float GetPageScale() const { return m_scale; }

  enum Result { kPrinted = 0, kCancelled = 1, kNoPrinter = 2, kPrinterFailed = 3, kReadFailed = 4 };

 protected:
  int OnPrint(int kind, int option, CPIMTime from, CPIMTime to);
  void OnDraw(CPrintDC* dc, int kind, int index, int count, int option, int32_t id, CPIMTime from, CPIMTime to);

 private:
  class Job;
  friend class Job;

  void CopySelection(const CSelectTips* ids);
  CPrintLayout* LayoutOfKind(int kind) const;

  std::unique_ptr<CPIMPrintCalendar> m_calendar;
  CULDAObj* m_obj;
  CULDAObj* m_jobObj = nullptr;  // what the running job reads through
  int32_t m_db;
  std::unique_ptr<CPrintLayout> m_layouts[7];
  int m_rowsPerPage = 36;
  int m_pageNumber = 0;
  int32_t m_folderId = 0;
  CPrintSetup m_setup;
  QWidget* m_owner;
  CPrintRect m_design;
  float m_scale = 1.0f;
  CSelectTips m_selection;
  int32_t m_printFlag;
  std::string m_outputFile;
  DeviceFactory m_deviceFactory;
};
