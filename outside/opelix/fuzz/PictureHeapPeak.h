#pragma once
// What a decode held on the heap, seen from outside the door.
//
// The door counts what each decode holds (PictureWork.h) from the sizes it
// works out; a copy it makes without counting it (a picture turned, widened
// to 32 bits, scaled) is held all the same and counted nowhere. Here every
// block of the heap of at least kLargeBlock bytes that the measuring thread
// asks for while a measure lasts is noted with its size, and let go of when
// it is freed (on any thread): the most such bytes held at once is the
// measure's peak. Small blocks (a library's tables, a few rows) are left
// out; a picture, a copy of one, a coefficient array or a strip of rows of
// any size worth a bound is not.
//
// The heap is watched through the sanitizer's allocation hooks where the
// program is built with AddressSanitizer (the fuzzers, `make sanitize`),
// else by the test program's own malloc and free, which hand every call
// on to the C library's.
#include <cstddef>
#include <cstdint>

inline constexpr size_t kLargeBlock = size_t{64} << 10;

class CHeapPeak {
 public:
  // Starts measuring on the calling thread; one measure at a time.
  CHeapPeak();
  ~CHeapPeak();
  CHeapPeak(const CHeapPeak&) = delete;
  CHeapPeak& operator=(const CHeapPeak&) = delete;

  // The most bytes of large blocks asked for since the start and held at
  // once.
  uint64_t Peak() const;
  // False when the heap cannot be watched in this program, or more large
  // blocks were held at once than a measure notes (its peak then tells
  // nothing).
  bool Seen() const;
};
