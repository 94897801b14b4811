#include "PelmarConv.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "InputFile.h"
#include "Registry.h"
#include "ReplaceFile.h"
#include "ShellLink.h"
#include "ShellLinkWriter.h"
#include "TempFiles.h"

char* CPelmarConv::GetCSVDataBuffer() { return m_buffer ? m_buffer->GetData() : nullptr; }

int CPelmarConv::FreeCSVBuffer() {
  if (!m_buffer) return PELMAR_ERR_NOBUFFER;
  m_buffer->Free();
  return PELMAR_OK;
}

int CPelmarConv::AddCSVBuffer(const unsigned char* bytes, unsigned long length) {
  if (!m_buffer) {
    m_buffer.reset(new (std::nothrow) CCsvTextBuffer);
    if (!m_buffer) return PELMAR_ERR_MEMORY;
  }
  if (length && !bytes) return PELMAR_ERR_MEMORY;
  return m_buffer->Append(bytes, length) == 0 ? PELMAR_OK : PELMAR_ERR_MEMORY;
}

int CPelmarConv::WriteCSVBufferToFile(const std::string& path) {
  const char* text = GetCSVDataBuffer();
  if (!text) return PELMAR_ERR_NOBUFFER;
  const size_t length = strnlen(text, m_buffer->GetLength());
  return WriteFileReplacing(path, std::string_view(text, length)) ? PELMAR_OK : PELMAR_ERR_WRITEFILE;
}

int CPelmarConv::AddCSVFileToBuffer(const std::string& path) {
  // Only a regular file, opened without waiting, and only of a size that a
  // suite CSV file can have: it is held in memory whole.
  std::string bytes;
  switch (ReadInputFile(path, kLargestCsvFile, &bytes)) {
    case InputFileStatus::Read: break;
    case InputFileStatus::TooLarge: return PELMAR_ERR_MEMORY;
    default: return PELMAR_ERR_READFILE;
  }
  const size_t nul = bytes.find('\0');
  const size_t length = nul == std::string::npos ? bytes.size() : nul;
  return AddCSVBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), length);
}

int CPelmarConv::GetTempFileFolder(std::string& folder) {
  std::optional<std::string> path = TempFiles::Folder();
  if (!path) return PELMAR_ERR_TEMPFILE;
  folder = *path + "/";
  return PELMAR_OK;
}

int CPelmarConv::MakeTempFile(std::string& path) {
  std::optional<std::string> made = TempFiles::CreateHeld("kvp", "kcf", {});
  if (!made) return PELMAR_ERR_TEMPFILE;
  path = *made;
  return PELMAR_OK;
}

int CPelmarConv::RemoveTempFile() {
  std::vector<std::string> paths;
  for (int n = 1;; ++n) {
    const std::string name = "temp" + std::to_string(n);
    std::optional<std::string> value = Registry::ReadString(kPelmarTempListKey, name);
    if (!value || *value == "SearchEnd") break;
    paths.push_back(*value);
    Registry::DeleteValue(kPelmarTempListKey, name);
  }
  if (!paths.empty()) Registry::DeleteKey(kPelmarTempListKey);
  // A path in the settings shows no more than a name: the files themselves
  // go only where the record of work files shows the suite made them.
  if (!paths.empty()) TempFiles::RemoveLeftovers("kvp", "kcf");
  return PELMAR_OK;
}

int CPelmarConv::RemoveLeftoverTempFiles() {
  // Only what no running suite holds: another suite's file of a drag still
  // being read stays.
  return TempFiles::RemoveLeftovers("kvp", "kcf");
}

int CPelmarConv::ResolveLink(std::string& target, const std::string& link) {
  const std::string path = link;  // target and link may be one string
  std::string resolved;
  if (!ResolveShellLink(path, &resolved)) return 0;
  target = resolved;
  return 1;
}

int CPelmarConv::CreateLink(const std::string& target, const std::string& link) {
  return WriteShellLinkFile(link, target) ? 1 : 0;
}
