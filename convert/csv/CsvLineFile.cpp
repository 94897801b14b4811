#include "CsvLineFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <limits>
#include <memory>

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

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
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return FALSE;
  struct stat st {};
  if (fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return FALSE;
  // Offsets and lengths of the form are 32-bit.
  if (static_cast<uint64_t>(st.st_size) > std::numeric_limits<DWORD>::max()) return FALSE;
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), file.get());
  if (got != data.size()) return FALSE;
  m_data.swap(data);
  m_nLength = static_cast<DWORD>(m_data.size());
  m_nRemaining = m_nLength;
  m_timeModified = st.st_mtime;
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
