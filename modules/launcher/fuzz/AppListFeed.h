#pragma once
// What a fuzzer's bytes go through as the launcher's list files, and the
// verdict on them.
//
// The bytes are read as APPDATA.DAT (old form paths taken as they stand:
// expanding short names looks at folders, which says nothing of the
// reading) and as DELDATA.DAT. The oracle: each reading's counted work
// stays within kAppListStepsPerByte steps a byte (the shortest old-form
// line, three bytes, is checked as the twenty-byte line it is written
// as); every line of the current form that gave an entry is one a writer of
// the form could have written: quoted fields, each quote inside doubled,
// joined by commas and nothing else (the field texts are the reading's
// business: numbers read leniently, fields past the fifth skipped); and what
// APPDATA.DAT gave, written as the launcher writes it (EncodeAppList) and
// read again, is the same list with nothing passed over, and writing that
// gives the same bytes: a list the launcher took is one it can save and
// take back whole.
// Any fault the sanitizer sees is a finding too.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kAppListStepsPerByte = 16;

// Empty when the bytes were read within the bound and came back whole;
// else what broke, in words.
std::string FeedAppList(const uint8_t* data, size_t size);
