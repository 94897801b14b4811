#pragma once
// CJpegMeter: the work a JPEG decode does, counted where the JPEG library
// does it, in the units of the forecast read from the file's bytes
// (PictureCost.h): every block of every scan as the library goes through
// it (whole units of an interleaved scan's components), each scan's
// set-up, and every block once more as the output is made.
//
// The forecast is a walk over the file's segments; the library reads the
// same bytes its own way, and where the two part (a reserved marker inside
// a scan sends the library searching forward through bytes the walk took
// for a segment, and finds scans there) the library may do a thousand
// times the work foreseen. So the decode's progress hook, which the library
// calls before every row of blocks of every scan and every row of output,
// asks the meter: it reads where the library stands (the scan it is in,
// the rows of blocks of that scan done, the rows of output blocks made),
// adds what was done since the last call, and answers false once the sum
// is past the budget (the forecast, at most the bound) or the library has
// begun more scans than a picture has. The decode then stops at once. A
// scan the library begins is gone through to its end; one past the budget
// ends the decode at its next row. Whatever a file's bytes make the
// library do, it stops within a row of blocks of its budget: by count,
// the same on any machine under any load.
#include <cstdint>

struct jpeg_decompress_struct;

// A JPEG's scans, counted alike by the forecast and the meter: a
// progressive picture has a dozen or so, one written to the finest steps a
// few dozen. Each scan costs its set-up (its tables made, its components'
// state reset) whatever blocks it holds, counted as that many block visits:
// an empty scan of a tiny picture is not free.
constexpr int kMostJpegScans = 500;
constexpr uint64_t kJpegScanSetUpBlocks = 64;

// What one decode went through, and what it was held to.
struct CJpegWork {
  uint64_t budget = 0;   // block visits it may make
  uint64_t done = 0;     // block visits counted
  int scans = 0;         // scans the library began
  bool stopped = false;  // ended at the budget, at the most scans or at what it would hold
  uint64_t held = 0;     // the bytes it held, or would have, at once (JpegRead.h)
};

class CJpegMeter {
 public:
  // A decode held to budget block visits, or to the cap set below when
  // that is smaller.
  explicit CJpegMeter(uint64_t budget);

  // Adds the work the library did since the last call; false once the
  // decode is past its budget.
  bool Count(const jpeg_decompress_struct& info);

  const CJpegWork& Work() const { return m_work; }

 private:
  CJpegWork m_work;
  int m_scan = 0;              // the scan counted last
  uint64_t m_scanDone = 0;     // its blocks counted
  uint64_t m_scanWhole = 0;    // all its blocks
  uint64_t m_outputDone = 0;   // output blocks counted
};

// The work of the last JPEG decode on the calling thread, as it ended: how
// a test or a fuzzing oracle sees that a decode kept to its budget.
CJpegWork LastJpegWork();
void KeepLastJpegWork(const CJpegWork& work);

// Holds every JPEG decode to at most blocks block visits, whatever its
// forecast; 0 (the default) to the forecast alone: how a test shows that
// the bound holds where a forecast is wrong. Set it only while no decode
// runs.
void SetJpegWorkCap(uint64_t blocks);
