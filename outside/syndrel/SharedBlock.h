#pragma once
// CSharedBlock: one named shared memory block of the engine wire (see
// SydWire.h). Create makes a fresh object of this user, mode 0600, mapped
// read-write; Open maps an existing one read-only after checking that it
// belongs to this user and no one else may open it. Release unmaps it; the
// creator also removes the name.
#include <cstddef>
#include <string>
#include <vector>

class CSharedBlock {
 public:
  CSharedBlock() = default;
  ~CSharedBlock() { Release(); }
  CSharedBlock(const CSharedBlock&) = delete;
  CSharedBlock& operator=(const CSharedBlock&) = delete;

  // name: "SYD_RAW_F_%08X" or "SYD_RAW_B_%08X". A leftover of this user
  // under the same name (a crashed run) is replaced.
  bool Create(const std::string& name, size_t size);
  bool Open(const std::string& name);
  void Release();

  bool IsMapped() const { return m_view != nullptr; }
  unsigned char* Data() { return static_cast<unsigned char*>(m_view); }
  const unsigned char* Data() const { return static_cast<const unsigned char*>(m_view); }
  size_t Size() const { return m_size; }

  // The data block (big-endian length and bytes) at the start, when its
  // length lies inside the mapping and is at most capacity; false otherwise.
  bool ReadBlock(std::vector<unsigned char>& out, size_t capacity) const;

  // The object's name in the system: the user id keeps users apart.
  static std::string SystemName(const std::string& name);

 private:
  void* m_view = nullptr;
  size_t m_size = 0;
  std::string m_createdName;
};
