#pragma once
// What a fuzzer's bytes go through as a plain CSV file, and the verdict.
//
// The bytes are read as the import reads a file: record by record (the
// worker's walk) and record by record again as the mapping page pages
// through them (CRecordPager), and every whole record is decoded as each of
// the six kinds would decode it, its columns taken as the export writes
// them. The oracle:
// - work: the bytes the reader and Unquote examine stay within a few times
//   the input's size, whatever the bytes are;
// - the walk and the check agree: the reader reads to the file's end (only
//   line ends follow its last record), only that last record may be cut in
//   an open quote (the record the import refuses), and the mapping page's
//   paging reads the same records;
// - what is accepted is what the writer writes: each decoded record,
//   written again by the export's encoder (quoting mode 1) and read back,
//   gives the same values, except where the form itself cannot carry a
//   value (an alarm offset the writer rounds to its unit, a text whose odd
//   last quote comes back doubled, a stray CR just before a text's CR LF,
//   all kept because files rely on the form), and a second trip holds to
//   the same.
// Any fault the sanitizers see is a finding too.
#include <cstddef>
#include <cstdint>
#include <string>

// Empty when the bytes kept to the oracle; else what broke, in words.
std::string FeedPlainCsv(const uint8_t* data, size_t size);
