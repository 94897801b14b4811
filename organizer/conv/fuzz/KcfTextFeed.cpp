#include "KcfTextFeed.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "CodePage.h"
#include "DWordArray.h"
#include "Fukuro.h"
#include "KcfReader.h"
#include "KcfScanner.h"
#include "KcfTables.h"
#include "KcfValues.h"
#include "KcfWriter.h"
#include "PelmarConv.h"
#include "SelectTips.h"
#include "TruvelProp.h"
#include "ULDAObj.h"

namespace {

// The reader walks the text in its check, again as it reads, and a refused
// line's part once more: past this it walks something twice too often.
constexpr uint64_t kWalkPerByte = 4;
constexpr uint64_t kWalkSlack = 64;

// The process's database object, made again only when the data folder
// changed (each unit test has a folder of its own).
CULDAObj& Database() {
  static std::unique_ptr<CULDAObj> obj;
  static std::string folder;
  const char* now = std::getenv("KORVASTEL_DATA_DIR");
  if (!obj || folder != (now ? now : "")) {
    obj.reset();
    obj = std::make_unique<CULDAObj>();
    obj->Init(nullptr);
    folder = now ? now : "";
  }
  return *obj;
}

// A database made for one text and deleted with the scope.
class CScratchDatabase {
 public:
  explicit CScratchDatabase(const char* name) {
    std::string n = name;
    if (Database().Create(n, &m_id) != 0) m_id = 0;
  }
  ~CScratchDatabase() {
    if (m_id) Database().Delete(m_id, 0);
  }
  CScratchDatabase(const CScratchDatabase&) = delete;
  CScratchDatabase& operator=(const CScratchDatabase&) = delete;
  int32_t Id() const { return m_id; }

 private:
  int32_t m_id = 0;
};

// Records in every folder of the database.
int64_t RecordCount(int32_t db) {
  CDWordArray folders;
  if (Database().GetAllFukuroID(db, folders) != 0) return -1;
  int64_t total = 0;
  for (int i = 0; i < folders.GetSize(); ++i) {
    int32_t n = 0;
    if (Database().GetFukuroSize(db, static_cast<int32_t>(folders.GetAt(i)), &n) == 0) total += n;
  }
  return total;
}

// A form-3 text with its record numbers (tPID) and the links to them (SKIX)
// numbered in the order they first appear, one line a record: the same
// records written from two databases give the same lines, whatever ids
// each database gave them.
std::string Renumbered(std::string_view text) {
  CKcfScanner scan = CKcfScanner::WithoutNul(text, true);
  std::map<uint32_t, uint32_t> numbers;
  const auto number = [&](uint32_t n) { return numbers.emplace(n, numbers.size() + 1).first->second; };
  std::vector<int> columns;
  std::string out, value;
  char kind = 0;
  while (scan.NextLine(&kind) == CKcfScanner::Next::kLine) {
    out.push_back(kind);
    if (kind == 'I' || kind == 'i') {
      scan.ReadFieldCodes(columns);
      for (int c : columns) out += "," + std::to_string(c);
    } else if (kind == 'M') {
      scan.ReadBoxHeader(nullptr, nullptr);
    } else {
      for (size_t i = 0; scan.ReadField(value); ++i) {
        const std::string& code = kind == 'D' && i < columns.size() ? KcfFieldCode(columns[i]) : std::string();
        if (code == "tPID" && !value.empty()) {
          value = std::to_string(number(KcfReadHexNumber(value)));
        } else if (code == "SKIX") {
          std::vector<uint32_t> links;
          KcfReadNumberList(value, links);
          value.clear();
          for (uint32_t link : links) value += std::to_string(number(link)) + "/";
        }
        out += "," + value;
      }
    }
    scan.SkipLine();
    out.push_back('\n');
  }
  return out;
}

// The text through the writer in form 3: the ids written, in order, and the
// text; when the writer refuses, what it refused, in words.
std::string WriteBack(int32_t db, const CSelectTips& ids, std::vector<uint32_t>& written, std::string& text) {
  TRUVELPROP settings{};
  settings.Target = 3;
  CPelmarConv conv;
  int lines = 0;
  if (int rc = conv.SetWriteCSVLineInfo(nullptr, &Database(), &settings, db, ids, &lines, 0, 1); rc != 0)
    return "the writer could not place what the reader stored (" + std::to_string(rc) + ")";
  for (int i = 0; i < lines; ++i) {
    int32_t id = 0;
    if (int rc = conv.WriteCSVLineToBuffer(&id); rc != 0) {
      const char* partial = conv.GetCSVDataBuffer();
      const std::string so = partial ? partial : "";
      return "the writer refused line " + std::to_string(i + 1) + " of what the reader stored (" +
             std::to_string(rc) + ") after:\n" + so.substr(so.size() > 400 ? so.size() - 400 : 0);
    }
    if (id) written.push_back(static_cast<uint32_t>(id));
  }
  const char* data = conv.GetCSVDataBuffer();
  text.assign(data ? data : "");
  return {};
}

struct ReadOutcome {
  std::string verdict;             // empty when the reader kept to the oracle
  std::string refused;             // what the reader said of the first record it refused (UTF-8)
  std::vector<uint32_t> reported;  // ids reported line by line
  CSelectTips stored;              // every kind's stored records
};

// Reads text into db as the door does and holds the reader to the oracle.
ReadOutcome Read(std::string_view text, int32_t db, int target, unsigned mode, bool stopAtRefusal) {
  ReadOutcome out;
  TRUVELPROP settings{};
  settings.Target = target;
  CPelmarConv conv;
  conv.AddCSVBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  const int64_t before = RecordCount(db);
  const int prepared = conv.SetReadCSVLineInfo(nullptr, &Database(), &settings, db, mode);
  CKcfReader& reader = *conv.GetLineReader();
  const uint64_t bound = kWalkPerByte * text.size() + kWalkSlack;
  if (prepared != 0) {
    if (RecordCount(db) != before) out.verdict = "the check refused the text (" + std::to_string(prepared) + ") but records were stored";
    return out;
  }
  // Where the reader stands (the bytes each call says it used) and the
  // record lines it answered for, stored or refused: each call that does
  // not end the text answers for one.
  const uint64_t checkedEnd = reader.GetCheckedEnd() + 1, checkedLines = reader.GetCheckedRecordLines();
  uint64_t position = 0, lines = 0;
  int end = 0, links = 0;
  while (!end) {
    int32_t used = 0, summary = 0, id = 0;
    uint16_t type = 0;
    const int rc = conv.ReadCSVLineFromBuffer(&end, &used, &links, &summary, &id, &type);
    position += static_cast<uint64_t>(used);
    if (!end && (rc == 0 || rc == PELMAR_ERR_IMPORT)) ++lines;
    if (reader.GetBytesWalked() > bound) {
      out.verdict = "the reader walked " + std::to_string(reader.GetBytesWalked()) + " bytes of a text of " +
                    std::to_string(text.size());
      return out;
    }
    // Past the check's end mark, or past as many lines as the check met,
    // the reader took the inside of some line for lines of its own.
    if (position > checkedEnd || lines > checkedLines) {
      out.verdict = "the reader went past the check: at byte " + std::to_string(position) + " after " +
                    std::to_string(lines) + " record lines, where the check ended at byte " +
                    std::to_string(checkedEnd) + " after " + std::to_string(checkedLines);
      return out;
    }
    if (rc == PELMAR_ERR_IMPORT) {
      if (reader.GetFailureText().empty()) out.verdict = "a refused record with no words for it";
      if (out.refused.empty()) out.refused = Cp932ToUtf8(reader.GetFailureText());
      if (stopAtRefusal || !out.verdict.empty()) break;
      continue;
    }
    if (rc != 0) {
      out.verdict = "the check passed the text but the reader stopped with " + std::to_string(rc);
      return out;
    }
    if (!end) out.reported.push_back(static_cast<uint32_t>(id));
  }
  // A reading to the end mark ends where the check's did, having met the
  // same record lines: a refused line left elsewhere than the check left it
  // (at an end mark or a CR LF inside one of its quoted values) shows here
  // even when nothing stored differs.
  if (end && (position != checkedEnd || lines != checkedLines)) {
    out.verdict = "the reader ended at byte " + std::to_string(position) + " after " + std::to_string(lines) +
                  " record lines, the check at byte " + std::to_string(checkedEnd) + " after " +
                  std::to_string(checkedLines);
    return out;
  }
  if (links) conv.SaveStickData();
  for (int k = 0; k < kKcfKindCount; ++k)
    for (uint32_t id : reader.GetImported()[static_cast<size_t>(k)]) out.stored.Add(id);
  conv.EndReadCSVLineFromBuffer();
  return out;
}

}  // namespace

std::string FeedKcfText(const uint8_t* data, size_t size, EKcfDoor door) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int target = 3;
  unsigned mode = 1;
  if (door == EKcfDoor::Receive) {
    if (text.empty()) return {};
    target = static_cast<unsigned char>(text[0]) % 5;
    text.remove_prefix(1);
    mode = 0;
  }
  CScratchDatabase first("fed");
  if (!first.Id()) return "no database could be made for the text";
  const ReadOutcome read = Read(text, first.Id(), target, mode, door == EKcfDoor::Receive);
  if (!read.verdict.empty() || read.stored.IsEmpty()) return read.verdict;

  // What was stored, written as the writer writes it, read back.
  std::vector<uint32_t> written;
  std::string again;
  if (std::string refused = WriteBack(first.Id(), read.stored, written, again); !refused.empty()) return refused;
  CScratchDatabase second("back");
  if (!second.Id()) return "no database could be made for the text written back";
  const ReadOutcome back = Read(again, second.Id(), 3, 0, false);
  if (!back.verdict.empty()) return "the writer's text: " + back.verdict;
  if (back.reported.size() != written.size())
    return std::to_string(written.size()) + " records written, " + std::to_string(back.reported.size()) +
           " read back: " + back.refused + "\n" + again;
  // The records read back, written again, give the text they were read from.
  std::vector<uint32_t> rewritten;
  std::string third;
  if (std::string refused = WriteBack(second.Id(), back.stored, rewritten, third); !refused.empty())
    return "read back: " + refused;
  const std::string was = Renumbered(again), is = Renumbered(third);
  if (was != is) return "the records read back are written otherwise:\n" + was + "-- read back and written --\n" + is;
  return {};
}
