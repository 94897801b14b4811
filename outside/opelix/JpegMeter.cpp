#include "JpegMeter.h"

#include "PictureWork.h"

#include <algorithm>
#include <atomic>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace {

thread_local CJpegWork t_last;
std::atomic<uint64_t> s_cap{0};

// The blocks of the present scan the library has gone through when rows of
// its iMCU rows are done: a scan of one component goes through that
// component's blocks, rows of v of them (fewer in the last); an interleaved
// one whole units of each of its components.
uint64_t ScanBlocks(const jpeg_decompress_struct& info, uint64_t rows) {
  if (info.comps_in_scan < 1) return 0;
  if (info.comps_in_scan == 1) {
    const jpeg_component_info& c = *info.cur_comp_info[0];
    return std::min<uint64_t>(rows * static_cast<uint64_t>(c.v_samp_factor), c.height_in_blocks) * c.width_in_blocks;
  }
  return rows * info.MCUs_per_row * static_cast<uint64_t>(info.blocks_in_MCU);
}

// The blocks the output has gone through when rows of its iMCU rows are
// made: each component's, v rows of them a row.
uint64_t OutputBlocks(const jpeg_decompress_struct& info, uint64_t rows) {
  uint64_t blocks = 0;
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& c = info.comp_info[i];
    blocks += std::min<uint64_t>(rows * static_cast<uint64_t>(c.v_samp_factor), c.height_in_blocks) * c.width_in_blocks;
  }
  return blocks;
}

uint64_t Gain(uint64_t now, uint64_t& counted) {
  const uint64_t gain = now > counted ? now - counted : 0;
  counted = std::max(now, counted);
  return gain;
}

}  // namespace

CJpegMeter::CJpegMeter(uint64_t budget) {
  const uint64_t cap = s_cap.load(std::memory_order_relaxed);
  m_work.budget = cap != 0 ? std::min(budget, cap) : budget;
}

bool CJpegMeter::Count(const jpeg_decompress_struct& info) {
  if (info.input_scan_number > m_scan) {
    // The library goes through every row of a scan it begins, so the scan
    // before is counted whole.
    m_work.done += m_scanWhole - std::min(m_scanDone, m_scanWhole);
    m_work.done += kJpegScanSetUpBlocks * static_cast<uint64_t>(info.input_scan_number - m_scan);
    m_scan = info.input_scan_number;
    m_scanDone = 0;
    m_scanWhole = ScanBlocks(info, info.total_iMCU_rows);
    m_work.scans = m_scan;
  }
  m_work.done += Gain(ScanBlocks(info, info.input_iMCU_row), m_scanDone);
  m_work.done += Gain(OutputBlocks(info, info.output_iMCU_row), m_outputDone);
  if (m_work.done > m_work.budget || m_scan > kMostJpegScans) m_work.stopped = true;
  return !m_work.stopped;
}

CJpegWork LastJpegWork() { return t_last; }

void KeepLastJpegWork(const CJpegWork& work) {
  t_last = work;
  KeepLastPictureWork(CPictureWork{work.budget, work.done, work.held, work.stopped});
}

void SetJpegWorkCap(uint64_t blocks) { s_cap.store(blocks); }
