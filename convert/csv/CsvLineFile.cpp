#include "CsvLineFile.h"

#include "InputFile.h"

#include <algorithm>
#include <limits>

namespace {

static_assert(CCsvLineFile::kLargestFile <= std::numeric_limits<DWORD>::max());

// Each LF that does not follow a CR becomes CR LF.
void ExpandLoneLineFeeds(std::string& field) {
  size_t lone = 0;
  for (size_t i = 0; i < field.size(); ++i)
    if (field[i] == '\n' && (i == 0 || field[i - 1] != '\r')) ++lone;
  if (lone == 0) return;
  std::string out;
  out.reserve(field.size() + lone);
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\n' && (i == 0 || field[i - 1] != '\r')) out.push_back('\r');
    out.push_back(field[i]);
  }
  field.swap(out);
}

}  // namespace

BOOL CCsvLineFile::Open(const std::string& path) {
  Close();
  // Only a regular file, opened without waiting (a FIFO would block).
  CInputFile file;
  if (file.Open(path) != InputFileStatus::Read) return FALSE;
  std::string data;
  if (file.ReadAll(kLargestFile, &data) != InputFileStatus::Read) return FALSE;
  return OpenBytes(std::move(data), static_cast<time_t>(file.ModifiedTime()));
}

BOOL CCsvLineFile::OpenBytes(std::string bytes, time_t modified) {
  Close();
  if (bytes.size() > kLargestFile) return FALSE;
  m_data = std::move(bytes);
  m_nLength = static_cast<DWORD>(m_data.size());
  m_nRemaining = m_nLength;
  m_timeModified = modified;
  m_bOpen = TRUE;
  return TRUE;
}

void CCsvLineFile::Close() {
  m_data.clear();
  m_data.shrink_to_fit();
  m_nRemaining = 0;
  m_nLength = 0;
  m_bOpen = FALSE;
  m_cutInQuotes = false;
  m_endsFrom = m_endsTo = 0;
  m_work = 0;
}

void CCsvLineFile::Seek(DWORD offset) {
  if (offset > m_nLength) offset = m_nLength;
  m_nRemaining = m_nLength - offset;
}

int CCsvLineFile::ReadRecord(std::vector<std::string>& fields, DWORD* bytesRead) {
  fields.clear();
  std::string field;
  bool inQuotes = false;
  DWORD consumed = 0;
  int result = 1;
  const char* data = m_data.data();
  while (m_nRemaining > 0) {
    char c = data[m_nLength - m_nRemaining];
    ++consumed;
    --m_nRemaining;
    if (c == '"') {
      inQuotes = !inQuotes;
      field.push_back(c);
      continue;
    }
    if (!inQuotes) {
      if (c == '\r') continue;
      if (c == '\n') {
        // The record is the last one when nothing but line ends follows it.
        // Blank lines are records of their own, so the run ahead is walked
        // once and remembered for the records that start inside it.
        const DWORD next = m_nLength - m_nRemaining;
        if (next < m_endsFrom || next > m_endsTo) {
          DWORD i = next;
          while (i < m_nLength && (data[i] == '\r' || data[i] == '\n')) ++i;
          m_work += i - next + (i < m_nLength ? 1 : 0);
          m_endsFrom = next;
          m_endsTo = i;
        }
        result = m_endsTo == m_nLength ? 1 : 0;
        break;
      }
      if (c == ',') {
        fields.push_back(std::move(field));
        field.clear();
        continue;
      }
    }
    field.push_back(c);
  }
  m_work += consumed;
  m_cutInQuotes = inQuotes;
  if (!field.empty()) fields.push_back(std::move(field));
  for (std::string& f : fields) ExpandLoneLineFeeds(f);
  if (bytesRead) *bytesRead = consumed;
  return result;
}

int CCsvLineFile::LineAt(DWORD offset) const {
  const auto end = m_data.begin() + std::min<size_t>(offset, m_data.size());
  return static_cast<int>(std::count(m_data.begin(), end, '\n')) + 1;
}

void CCsvLineFile::Unquote(std::string& text, uint64_t* work) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return;
  // Inside the enclosing pair the quotes are taken in groups of four, in
  // order: of each whole group the first and the fourth go (a phrase
  // ""...""  comes back as "..."); the quotes after the last whole group
  // stay as they are.
  const size_t inner = text.size() - 2;
  size_t quotes = 0;
  for (size_t i = 1; i <= inner; ++i)
    if (text[i] == '"') ++quotes;
  const size_t grouped = quotes - quotes % 4;
  size_t out = 0, seen = 0;
  for (size_t i = 1; i <= inner; ++i) {
    const char c = text[i];
    if (c == '"') {
      const size_t place = seen++;
      if (place < grouped && (place % 4 == 0 || place % 4 == 3)) continue;
    }
    text[out++] = c;
  }
  text.resize(out);
  if (work) *work += 2 * inner;
}
