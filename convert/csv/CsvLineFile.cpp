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
  m_data.swap(data);
  m_nLength = static_cast<DWORD>(m_data.size());
  m_nRemaining = m_nLength;
  m_timeModified = static_cast<time_t>(file.ModifiedTime());
  m_bOpen = TRUE;
  return TRUE;
}

void CCsvLineFile::Close() {
  m_data.clear();
  m_data.shrink_to_fit();
  m_nRemaining = 0;
  m_nLength = 0;
  m_bOpen = FALSE;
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
        result = 1;
        for (DWORD i = m_nLength - m_nRemaining; i < m_nLength; ++i) {
          if (data[i] != '\r' && data[i] != '\n') {
            result = 0;
            break;
          }
        }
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
  m_cutInQuotes = inQuotes;
  if (!field.empty()) fields.push_back(std::move(field));
  for (std::string& f : fields) ExpandLoneLineFeeds(f);
  if (bytesRead) *bytesRead = consumed;
  return result;
}

void CCsvLineFile::Unquote(std::string& text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return;
  text = text.substr(1, text.size() - 2);
  size_t from = 0;
  for (;;) {
    size_t q[4];
    size_t at = from;
    int found = 0;
    for (; found < 4; ++found) {
      size_t p = text.find('"', at);
      if (p == std::string::npos) break;
      q[found] = p;
      at = p + 1;
    }
    if (found < 4) return;
    // Remove the fourth first so that the first's index stays valid.
    text.erase(q[3], 1);
    text.erase(q[0], 1);
    from = q[3] - 1;
  }
}
