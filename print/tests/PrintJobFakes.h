#pragma once
// A recording print device and a recording layout for the job's tests.
#include "KRVSPrint.h"
#include "PrintDevice.h"
#include "PrintLayout.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace printtest {

struct DeviceLog {
  int setups = 0;
  int pages = 0;  // pages started
  bool begun = false;
  bool ended = false;
  bool aborted = false;
  // A digest of each page as drawn, once it is done (the next one started,
  // or the document ended): two jobs that drew the same pages compare.
  std::vector<QByteArray> drawn;
};

class CFakeDevice : public CPrintJobDevice {
 public:
  // papers: what each page set-up answers in turn; running out is a cancel.
  CFakeDevice(DeviceLog& log, std::deque<int> papers) : m_log(log), m_papers(std::move(papers)) {}

  bool RunPageSetup() override {
    ++m_log.setups;
    if (m_papers.empty()) return false;
    m_setup.paper = m_papers.front();
    m_papers.pop_front();
    return true;
  }
  CPrintSetup GetSetup() const override { return m_setup; }
  QPainter* BeginDocument(const std::string&) override {
    if (failBegin) return nullptr;
    // 127 dpi: 5 pixels a millimetre.
    m_image = QImage(1050, 1485, QImage::Format_RGB32);
    m_image.setDotsPerMeterX(5000);
    m_image.setDotsPerMeterY(5000);
    m_image.fill(Qt::white);
    m_painter.begin(&m_image);
    m_log.begun = true;
    m_log.pages = 1;
    return &m_painter;
  }
  bool NewPage() override {
    if (failPageAt && m_log.pages == failPageAt) return false;
    PageDone();
    m_image.fill(Qt::white);
    ++m_log.pages;
    return true;
  }
  bool EndDocument() override {
    PageDone();
    m_painter.end();
    m_log.ended = !failEnd;
    return !failEnd;
  }
  void AbortDocument() override {
    m_painter.end();
    m_log.aborted = true;
  }

  bool failBegin = false;
  int failPageAt = 0;
  bool failEnd = false;

 private:
  void PageDone() {
    m_log.drawn.push_back(QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(m_image.constBits()), m_image.sizeInBytes()),
        QCryptographicHash::Md5));
  }
  DeviceLog& m_log;
  std::deque<int> m_papers;
  // A4 with 20-mm margins.
  CPrintSetup m_setup{9, 2000, 2000, 2000, 2000, 210, 297};
  QImage m_image;
  QPainter m_painter;
};

struct DrawnPage {
  int kind, index, count, option;
  int32_t id;
  CPIMTime from, to;
  int pageNumber;
  int rows;
};

struct LoadCall {
  int mode;
  int32_t folder;
  int count;
};

class CFakeLayout : public CPrintLayout {
 public:
  bool LoadSelection(CULDAObj*, int32_t, const CSelectTips& ids, int mode, int32_t folder) override {
    loads.push_back({mode, folder, ids.GetSize()});
    return true;
  }
  void DrawPage(const CPrintPage& p) override {
    pages.push_back({p.kind, p.index, p.count, p.option, p.id, p.from, p.to, p.pageNumber, p.rows});
    // Record pages: a record goes on for as many further pages as asked.
    if (m_left == 0 && !m_started) {
      auto it = morePages.find(p.index);
      m_left = it == morePages.end() ? 0 : it->second;
      m_started = true;
    } else if (m_left > 0) {
      --m_left;
    }
  }
  int GetContinued() const override { return m_left; }
  void ClearContinued() override {
    m_left = 0;
    m_started = false;
  }
  bool HasOverflow() const override { return m_left > 0; }
  int GetRecordPages(int index) const override {
    auto it = morePages.find(index);
    return it == morePages.end() ? 1 : it->second + 1;
  }

  std::map<int, int> morePages;  // record index -> further pages
  std::vector<DrawnPage> pages;
  std::vector<LoadCall> loads;

 private:
  int m_left = 0;
  bool m_started = false;
};

// A print object whose every layout slot records, printing to a fake device.
struct RecordingPrint {
  // fakeLayouts false keeps the print object's own layouts.
  explicit RecordingPrint(std::deque<int> papers = {9}, CULDAObj* obj = nullptr, int32_t db = 1,
                          bool fakeLayouts = true)
      : print(nullptr, obj, db, 0) {
    for (auto slot : {CKRVSPrint::Layout::Address, CKRVSPrint::Layout::ActionList, CKRVSPrint::Layout::Schedule,
                      CKRVSPrint::Layout::Memo, CKRVSPrint::Layout::Plan, CKRVSPrint::Layout::DocumentList,
                      CKRVSPrint::Layout::BoxList}) {
      if (fakeLayouts || !print.GetLayout(slot)) print.SetLayout(slot, std::make_unique<CFakeLayout>());
    }
    print.SetDeviceFactory([this, papers](int) {
      auto device = std::make_unique<CFakeDevice>(log, papers);
      device->failBegin = failBegin;
      device->failPageAt = failPageAt;
      device->failEnd = failEnd;
      return device;
    });
  }
  CFakeLayout& Layout(CKRVSPrint::Layout slot) { return *static_cast<CFakeLayout*>(print.GetLayout(slot)); }

  CKRVSPrint print;
  DeviceLog log;
  bool failBegin = false;
  int failPageAt = 0;
  bool failEnd = false;
};

}  // namespace printtest
