#include "BackupFamilyFeed.h"

#include "BackupBlocks.h"
#include "BackupFamilyModels.h"
#include "CxBackupReader.h"
#include "OxBackupReader.h"
#include "PxBackupReader.h"
#include "TxBackupReader.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Steps a check or a backup may take: a few a byte (the cut, the header's
// count, a block's decision) and a few more.
constexpr uint64_t kStepsPerByte = 8, kFixedSteps = 64;
// The OX model reads its header again at every block: kept to inputs it
// reads soon. The others are linear, and every input they are given lies
// well within what any backup may hold.
constexpr size_t kLargestOxModelled = 8192;

using CFedBytes = std::vector<unsigned char>;

std::string Linear(const char* what, uint64_t steps, size_t size) {
  if (steps <= kStepsPerByte * size + kFixedSteps) return {};
  return std::string(what) + ": " + std::to_string(steps) + " steps for " + std::to_string(size) + " bytes";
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

// ---- the families

std::optional<CModelBackup> OxModel(const uint8_t* data, size_t size, const COrganizerBlocks& blocks) {
  if (size > kLargestOxModelled) return std::nullopt;
  return ModelOxBackUp(data, blocks);
}

std::optional<CModelBackup> PxModel(const uint8_t* data, size_t, const COrganizerBlocks& blocks) {
  return ModelPxBackUp(data, blocks);
}

std::optional<CModelBackup> CxModel(const uint8_t* data, size_t size, const COrganizerBlocks&) {
  return ModelCxBackUp(data, size);
}

using Check = bool (*)(const unsigned char*, size_t, uint64_t*, size_t);

// The family's plain model over the organizer's blocks; none past what it
// is kept to.
using Model = std::optional<CModelBackup> (*)(const uint8_t*, size_t, const COrganizerBlocks&);

template <class Reader>
std::string FeedItems(Check check, Model model, const uint8_t* data, size_t size) {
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
    if (const std::optional<CModelBackup> modelled = model(data, size, OrganizerBlocks(data, size, block))) {
      if (modelled->written != run.written || modelled->text != run.text)
        return std::string("the backup ") + (run.written ? "writes" : "does not write") + " where the model " +
               (modelled->written ? "writes" : "does not write") +
               (modelled->written && run.written ? " other bytes" : "") + at;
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
  const CModelBackup modelled = ModelTxBackUp(data, size);
  if (modelled.written != written || (written && modelled.text != text))
    return std::string("the backup ") + (written ? "writes" : "does not write") + " where the model " +
           (modelled.written ? "writes" : "does not write") + (modelled.written && written ? " other bytes" : "");
  return {};
}

}  // namespace

std::string FeedBackupFamily(EBackupFamily family, const uint8_t* data, size_t size) {
  static const uint8_t kNothing = 0;
  if (!data) data = &kNothing;
  switch (family) {
    case EBackupFamily::kOx: return FeedItems<COxBackupReader>(IsWholeOxBackup, OxModel, data, size);
    case EBackupFamily::kPx: return FeedItems<CPxBackupReader>(IsWholePxBackup, PxModel, data, size);
    case EBackupFamily::kCx: return FeedItems<CCxBackupReader>(IsWholeCxBackup, CxModel, data, size);
    case EBackupFamily::kTx: return FeedTx(data, size);
  }
  return "no such family";
}
