// The bytes of kDropDataMimeType, all numbers little-endian:
//
//   offset  size  field
//   0       4     "KVDD"
//   4       2     layout version, 1
//   6       2     0
//   8       4     kind flags (uint32)
//   12      4     source database id
//   16      4     count (may be negative: a target refuses it)
//   20      4     list origin (1: the source removes its items after a move)
//   24      4     next, 0
//   28      4     copied (-1 at the start of a drag)
//   32      4     keep files
//   36      4     accepted
//   40      4     picture point x
//   44      4     picture point y
//   48      4     shelf or box folder id
//   52      4     n, the number of ids that follow
//   56      4n    the record ids
//   then three strings, each a uint32 byte length and the bytes:
//           the text (CP932), the picture path (local path bytes),
//   then    4     m, the number of files, and m strings (local path bytes).
//
// Nothing may follow the last file. A reader refuses bytes that end early,
// carry a length past the end, or have more ids or files than bytes left.
#include "PIMDropData.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'K', 'V', 'D', 'D'};
constexpr uint16_t kVersion = 1;

void PutU32(QByteArray& out, uint32_t v) {
  char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
               static_cast<char>((v >> 24) & 0xFF)};
  out.append(b, 4);
}

void PutString(QByteArray& out, const std::string& s) {
  PutU32(out, static_cast<uint32_t>(s.size()));
  out.append(s.data(), static_cast<qsizetype>(s.size()));
}

class CReader {
 public:
  explicit CReader(const QByteArray& bytes) : m_bytes(bytes) {}
  bool U32(uint32_t& v) {
    if (Left() < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData()) + m_at;
    v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
        (static_cast<uint32_t>(p[3]) << 24);
    m_at += 4;
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool String(std::string& s) {
    uint32_t n = 0;
    if (!U32(n) || n > Left()) return false;
    s.assign(m_bytes.constData() + m_at, n);
    m_at += n;
    return true;
  }
  bool Bytes(void* out, size_t n) {
    if (n > Left()) return false;
    std::memcpy(out, m_bytes.constData() + m_at, n);
    m_at += n;
    return true;
  }
  size_t Left() const { return static_cast<size_t>(m_bytes.size()) - m_at; }

 private:
  const QByteArray& m_bytes;
  size_t m_at = 0;
};

}  // namespace

CSelectTips CPIMDropData::Tips() const {
  CSelectTips ids;
  if (m_lCount <= 0) return ids;
  const size_t n = std::min(static_cast<size_t>(m_lCount), m_aTipIDs.size());
  for (size_t i = 0; i < n; ++i) ids.Add(static_cast<uint32_t>(m_aTipIDs[i]));
  return ids;
}

void CPIMDropData::SetTips(const CSelectTips& ids) {
  m_aTipIDs.clear();
  for (uint32_t id : ids) m_aTipIDs.push_back(static_cast<int32_t>(id));
  m_lCount = static_cast<int32_t>(m_aTipIDs.size());
}

QByteArray CPIMDropData::ToMimeBytes() const {
  QByteArray out;
  out.append(kMagic, 4);
  out.append(static_cast<char>(kVersion & 0xFF));
  out.append(static_cast<char>(kVersion >> 8));
  out.append('\0');
  out.append('\0');
  PutU32(out, m_dwFlags);
  for (int32_t v : {m_lDBID, m_lCount, m_lListOrigin, m_lNext, m_lCopied, m_lKeepFiles, m_lAccept, m_lPictureX,
                    m_lPictureY, m_lFukuroID}) {
    PutU32(out, static_cast<uint32_t>(v));
  }
  PutU32(out, static_cast<uint32_t>(m_aTipIDs.size()));
  for (int32_t id : m_aTipIDs) PutU32(out, static_cast<uint32_t>(id));
  PutString(out, m_strText);
  PutString(out, m_strPicturePath);
  PutU32(out, static_cast<uint32_t>(m_aDropFiles.size()));
  for (const std::string& f : m_aDropFiles) PutString(out, f);
  return out;
}

std::optional<CPIMDropData> CPIMDropData::FromMimeBytes(const QByteArray& bytes) {
  CReader in(bytes);
  char magic[4];
  unsigned char version[4];
  if (!in.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !in.Bytes(version, 4)) return std::nullopt;
  if ((version[0] | (version[1] << 8)) != kVersion) return std::nullopt;
  CPIMDropData d;
  uint32_t n = 0;
  if (!in.U32(d.m_dwFlags) || !in.I32(d.m_lDBID) || !in.I32(d.m_lCount) || !in.I32(d.m_lListOrigin) ||
      !in.I32(d.m_lNext) || !in.I32(d.m_lCopied) || !in.I32(d.m_lKeepFiles) || !in.I32(d.m_lAccept) ||
      !in.I32(d.m_lPictureX) || !in.I32(d.m_lPictureY) || !in.I32(d.m_lFukuroID) || !in.U32(n)) {
    return std::nullopt;
  }
  if (n > in.Left() / 4) return std::nullopt;
  d.m_aTipIDs.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    if (!in.I32(d.m_aTipIDs[i])) return std::nullopt;
  }
  // A count that names more ids than travel would make a target read past them.
  if (d.m_lCount > static_cast<int32_t>(n)) return std::nullopt;
  if (!in.String(d.m_strText) || !in.String(d.m_strPicturePath) || !in.U32(n)) return std::nullopt;
  if (n > in.Left() / 4) return std::nullopt;
  d.m_aDropFiles.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    if (!in.String(d.m_aDropFiles[i])) return std::nullopt;
  }
  if (in.Left() != 0) return std::nullopt;
  return d;
}
