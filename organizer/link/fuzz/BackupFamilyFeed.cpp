#include "BackupFamilyFeed.h"

#include "BackupBlocks.h"
#include "CxBackupReader.h"
#include "Kcf3To4.h"
#include "OxBackupReader.h"
#include "PxBackupReader.h"
#include "TxBackupReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Steps a check or a backup may take: a few a byte (the cut, the header's
// count, a block's decision) and a few more.
constexpr uint64_t kStepsPerByte = 8, kFixedSteps = 64;
// The plain model re-reads its header at every block: kept to inputs it
// reads soon.
constexpr size_t kLargestModelled = 8192;

using CFedBytes = std::vector<unsigned char>;

std::string Linear(const char* what, uint64_t steps, size_t size) {
  if (steps <= kStepsPerByte * size + kFixedSteps) return {};
  return std::string(what) + ": " + std::to_string(steps) + " steps for " + std::to_string(size) + " bytes";
}

// The organizer's blocks of data, each item through its 0x1A, at most
// `block` bytes: [begin, end) pairs.
std::vector<std::pair<size_t, size_t>> OrganizerBlocks(const uint8_t* data, size_t size, size_t block) {
  std::vector<std::pair<size_t, size_t>> blocks;
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && end - at < block && data[end] != 0x1A) ++end;
    if (end < size && end - at < block) ++end;  // the 0x1A
    blocks.emplace_back(at, end);
    at = end;
  }
  return blocks;
}

// What a backup side made of the blocks: whether it wrote, and what.
struct CBackupRun {
  bool written = false;
  CFedBytes text;
  uint64_t steps = 0;
};

template <class Reader>
CBackupRun BackUp(const uint8_t* data, size_t size, size_t block) {
  Reader reader(true);
  CBackupRun run;
  for (const auto& [begin, end] : OrganizerBlocks(data, size, block)) {
    const CBackupReader::Outcome outcome = reader.Take(data + begin, end - begin);
    if (outcome == CBackupReader::kWhole) {
      run.written = true;
      run.text = reader.Text();
      break;
    }
    if (outcome == CBackupReader::kRefused) break;
  }
  run.steps = reader.Steps();
  return run;
}

// ---- the plain model of the OX header rule: the gathered header read
// again from its start at every block of ten bytes or more.

enum { kModelWaiting, kModelHeader, kModelRefused };

int ModelOxHeader(const CFedBytes& text, long& items) {
  size_t lineEnd = 0;
  while (lineEnd + 1 < text.size() && !(text[lineEnd] == '\r' && text[lineEnd + 1] == '\n')) ++lineEnd;
  const size_t sizeAt = lineEnd + 2;
  if (lineEnd + 1 >= text.size() || sizeAt + 8 > text.size()) return kModelWaiting;
  std::string six;
  if (!Decode3To4(std::string_view(reinterpret_cast<const char*>(text.data()) + sizeAt, 8), six))
    return kModelRefused;
  const size_t size = size_t(static_cast<unsigned char>(six[3])) | size_t(static_cast<unsigned char>(six[4])) << 8 |
                      size_t(static_cast<unsigned char>(six[5])) << 16;
  size_t pairs = 0;
  for (size_t i = sizeAt; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') ++pairs;
  const size_t expected = lineEnd + 2 * pairs + 7 + Encoded3To4Length(size);
  if (text.size() > expected) return kModelRefused;
  if (text.size() < expected) return kModelWaiting;
  items = size < 2 ? 0 : static_cast<long>((size - 2) / 20);
  return kModelHeader;
}

// An "LXBAK" block whose number (-1 when it has none) is not the one
// expected.
bool ModelOutOfTurn(const unsigned char* block, size_t n, long expected) {
  if (n < 5 || std::memcmp(block, "LXBAK", 5) != 0) return false;
  long number = n < 11 ? -1 : 0;
  for (size_t i = 8; i < 11 && number >= 0; ++i) {
    const unsigned char c = block[i];
    int digit = -1;
    if (c == ' ' || c == '0') digit = 0;
    else if (c >= '1' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    number = digit < 0 ? -1 : number * 16 + digit;
  }
  return number != expected;
}

CBackupRun ModelOxBackUp(const uint8_t* data, size_t size, size_t block) {
  CBackupRun run;
  CFedBytes text;
  bool items = false;
  long announced = 0, counter = 0;
  for (const auto& [begin, end] : OrganizerBlocks(data, size, block)) {
    text.insert(text.end(), data + begin, data + end);
    const size_t n = end - begin;
    if (!items) {
      if (n < 10) continue;
      const int header = ModelOxHeader(text, announced);
      if (header == kModelRefused) return run;
      if (header == kModelWaiting) continue;
      items = true;
      counter = -1;
    } else if (ModelOutOfTurn(data + begin, n, counter)) {
      text.clear();
      items = false;
      counter = 0;
      continue;
    }
    if (n > 0 && data[end - 1] == 0x1A) ++counter;
    if (counter == announced) {
      run.written = true;
      run.text = text;
      return run;
    }
  }
  return run;
}

// ---- the families

using Check = bool (*)(const unsigned char*, size_t, uint64_t*, size_t);

template <class Reader>
std::string FeedItems(Check check, bool modelled, const uint8_t* data, size_t size) {
  const size_t small = 1 + size % 97;
  for (const size_t block : {kBackupBlock, small}) {
    const std::string at = " (blocks of " + std::to_string(block) + ")";
    uint64_t steps = 0;
    const bool whole = check(data, size, &steps, block);
    std::string verdict = Linear("check", steps, size);
    if (!verdict.empty()) return verdict + at;
    const CBackupRun run = BackUp<Reader>(data, size, block);
    verdict = Linear("backup", run.steps, size);
    if (!verdict.empty()) return verdict + at;
    const bool writesItself = run.written && run.text.size() == size && std::equal(run.text.begin(), run.text.end(), data);
    if (whole != writesItself)
      return std::string(whole ? "the check takes a file the backup does not write"
                               : "the check refuses a file the backup writes") + at;
    if (run.written && !check(run.text.data(), run.text.size(), nullptr, block))
      return "the backup writes " + std::to_string(run.text.size()) + " bytes the check refuses" + at;
    if (modelled && size <= kLargestModelled) {
      const CBackupRun model = ModelOxBackUp(data, size, block);
      if (model.written != run.written || model.text != run.text)
        return std::string("the backup ") + (run.written ? "writes" : "does not write") + " where the model " +
               (model.written ? "writes" : "does not write") +
               (model.written && run.written ? " other bytes" : "") + at;
    }
  }
  return {};
}

// The TX organizer's blocks: the header as block 1, the record as block
// 0xFFFF, the body as blocks 1, 3, 5, ... of 512 bytes (the last may be
// short), and an empty block 0xFFFF.
std::string FeedTx(const uint8_t* data, size_t size) {
  uint64_t steps = 0;
  const bool whole = IsWholeTxBackup(data, size, &steps);
  std::string verdict = Linear("check", steps, size);
  if (!verdict.empty()) return verdict;
  CTxBackupReader reader;
  const auto send = [&](size_t begin, size_t end, uint32_t number) {
    begin = std::min(begin, size);
    end = std::min(end, size);
    uint32_t next = 0;
    return reader.Take(data + begin, end - begin, number, &next);
  };
  CTxBackupReader::Outcome outcome = send(0, kTxHeader, 1);
  if (outcome == CTxBackupReader::kGoOn) outcome = send(kTxHeader, kTxBody, kTxEnd);
  uint32_t number = 1;
  for (size_t at = kTxBody; outcome == CTxBackupReader::kGoOn && at < size; at += kTxBlock, number += 2)
    outcome = send(at, at + kTxBlock, number);
  if (outcome == CTxBackupReader::kGoOn) outcome = send(size, size, kTxEnd);
  const bool written = outcome == CTxBackupReader::kEnded;
  verdict = Linear("backup", reader.Steps(), size);
  if (!verdict.empty()) return verdict;
  if (reader.Text().size() > kTxBody + 0xFFFFFF) return "the backup holds more than a header can announce";
  const CFedBytes& text = reader.Text();
  const bool writesItself = written && text.size() == size && std::equal(text.begin(), text.end(), data);
  if (whole != writesItself)
    return whole ? "the check takes a file the backup does not write" : "the check refuses a file the backup writes";
  if (written && !IsWholeTxBackup(text.data(), text.size()))
    return "the backup writes " + std::to_string(text.size()) + " bytes the check refuses";
  return {};
}

}  // namespace

std::string FeedBackupFamily(EBackupFamily family, const uint8_t* data, size_t size) {
  static const uint8_t kNothing = 0;
  if (!data) data = &kNothing;
  switch (family) {
    case EBackupFamily::kOx: return FeedItems<COxBackupReader>(IsWholeOxBackup, true, data, size);
    case EBackupFamily::kPx: return FeedItems<CPxBackupReader>(IsWholePxBackup, false, data, size);
    case EBackupFamily::kCx: return FeedItems<CCxBackupReader>(IsWholeCxBackup, false, data, size);
    case EBackupFamily::kTx: return FeedTx(data, size);
  }
  return "no such family";
}
