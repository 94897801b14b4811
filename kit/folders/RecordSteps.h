#pragma once
// RecordSteps: how work over many records that a person waits for (a
// selection's copies, check marks or board references; the records of a
// folder read for a send, an export or a delete) asks its window between
// two records. Told how far the work has come (done of total; total 0: not
// known), it answers whether the work may go on: false once the person
// chose 中止, and the work leaves off there, throwing away what it promised
// to land whole. An empty one always goes on (a program without windows, a
// test of the data alone).
#include <cstdint>
#include <functional>

using RecordSteps = std::function<bool(int64_t done, int64_t total)>;

// steps asked at done of total; true when there are none.
inline bool GoOnAt(const RecordSteps& steps, int64_t done, int64_t total) { return !steps || steps(done, total); }
