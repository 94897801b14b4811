#include "QPrinterDevice.h"

#include "CodePage.h"
#include "PdfFileWrite.h"
#include "PrintServices.h"

#include <QFile>

#include <cerrno>

int PaperCodeOf(const QPageSize& size) {
  switch (size.id()) {
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    case QPageSize::A3: return 8;
    case QPageSize::A4: return 9;
    case QPageSize::A4Small: return 10;
    case QPageSize::A5: return 11;
    case QPageSize::JisB4: return 12;
    case QPageSize::JisB5: return 13;
    default: return 0;
  }
}

CQPrinterDevice::CQPrinterDevice(QWidget* owner, const std::string& pdfFile, bool landscape)
    : m_owner(owner), m_pdfFile(pdfFile), m_printer(QPrinter::HighResolution) {
  if (!m_pdfFile.empty()) {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setResolution(600);
    m_printer.setOutputFileName(QString::fromStdString(m_pdfFile));
    m_printer.setPageSize(QPageSize(QPageSize::A4));
    m_printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
  }
  // The dialogs start in the layout's orientation: a landscape page laid on
  // portrait paper would shrink into its top half.
  m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

CQPrinterDevice::~CQPrinterDevice() {
  if (m_painter.isActive()) AbortDocument();
}

bool CQPrinterDevice::RunPageSetup() {
  if (!m_pdfFile.empty()) return true;
  CPrintServices& services = GetPrintServices();
  if (!m_destinationChosen) {
    if (!services.ChoosePrinter(m_printer, m_owner)) return false;
    m_destinationChosen = true;
  }
  return services.RunPageSetup(m_printer, m_owner);
}

CPrintSetup CQPrinterDevice::GetSetup() const {
  const QPageLayout layout = m_printer.pageLayout();
  const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
  const QRectF full = layout.fullRect(QPageLayout::Millimeter);
  CPrintSetup setup;
  setup.paper = PaperCodeOf(layout.pageSize());
  setup.marginLeft = static_cast<int>(margins.left() * 100);
  setup.marginTop = static_cast<int>(margins.top() * 100);
  setup.marginRight = static_cast<int>(margins.right() * 100);
  setup.marginBottom = static_cast<int>(margins.bottom() * 100);
  setup.horzSize = static_cast<int>(full.width());
  setup.vertSize = static_cast<int>(full.height());
  return setup;
}

QPainter* CQPrinterDevice::BeginDocument(const std::string& name) {
  m_failure.clear();
  m_printer.setDocName(FromCp932(name));
  // Pages are placed from the paper's corner: the margins are the layout's.
  m_printer.setFullPage(true);
  if (!m_printer.isValid()) return nullptr;
  if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty()) {
    m_fileName = m_printer.outputFileName();
    m_file = std::make_unique<CPdfFileWrite>(QFile::encodeName(m_fileName).toStdString());
    const QString pipe = m_file->Begin();
    if (pipe.isEmpty()) {
      m_failure = PdfWriteFailureText(m_fileName.toStdString(), m_file->Error());
      EndFile();
      return nullptr;
    }
    m_printer.setOutputFileName(pipe);
  }
  const bool begun = m_painter.begin(&m_printer);
  if (m_file) m_file->WriterOpened();
  if (!begun) {
    if (m_file) {
      m_file->Abandon();  // the drain has ended: its failure, if any, is known and no longer written
      m_failure = PdfWriteFailureText(m_fileName.toStdString(), m_file->Error() ? m_file->Error() : EIO);
    }
    EndFile();
    return nullptr;
  }
  return &m_painter;
}

bool CQPrinterDevice::NewPage() {
  // A file that can no longer be written whole (a full disk) ends the job
  // here rather than after its last page.
  if (m_file && m_file->WritesFailed()) {
    m_failure = PdfWriteFailureText(m_fileName.toStdString(), EIO);
    return false;
  }
  return m_painter.isActive() && m_printer.newPage();
}

bool CQPrinterDevice::EndDocument() {
  if (!m_painter.isActive()) return false;
  const bool ended = m_painter.end();
  const bool printed =
      ended && m_printer.printerState() != QPrinter::Error && m_printer.printerState() != QPrinter::Aborted;
  if (!m_file) return printed;
  const bool written = printed && m_file->Commit();
  if (!written) m_failure = PdfWriteFailureText(m_fileName.toStdString(), m_file->Error() ? m_file->Error() : EIO);
  EndFile();
  return written;
}

void CQPrinterDevice::AbortDocument() {
  if (!m_painter.isActive()) return;
  m_printer.abort();
  // A PDF's writer cannot be aborted: it ends the file with the pages drawn
  // so far, which goes; the file that had the name stays.
  m_painter.end();
  if (m_file && !m_failure.empty()) {
    // The words of a failed write name its cause, known once the writer
    // has closed the file.
    m_file->Abandon();
    if (m_file->Error() != 0) m_failure = PdfWriteFailureText(m_fileName.toStdString(), m_file->Error());
  }
  EndFile();
}

void CQPrinterDevice::EndFile() {
  if (!m_file) return;
  m_file.reset();  // given up unless committed
  m_printer.setOutputFileName(m_fileName);
  m_fileName.clear();
}
