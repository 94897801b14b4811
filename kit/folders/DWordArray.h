#pragma once
// An array of 32-bit values with the calls the suite's code makes on it
// (Add, GetSize, GetAt ...). Database ids and record ids travel in it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CDWordArray {
 public:
  CDWordArray() = default;
  CDWordArray(std::initializer_list<uint32_t> values) : m_values(values) {}
  virtual ~CDWordArray() = default;
  CDWordArray(const CDWordArray&) = default;
  CDWordArray& operator=(const CDWordArray&) = default;
  bool operator==(const CDWordArray& other) const { return m_values == other.m_values; }

  int GetSize() const { return static_cast<int>(m_values.size()); }
  bool IsEmpty() const { return m_values.empty(); }
  uint32_t GetAt(int i) const { return m_values[static_cast<size_t>(i)]; }
  void SetAt(int i, uint32_t value) { m_values[static_cast<size_t>(i)] = value; }
  uint32_t& operator[](int i) { return m_values[static_cast<size_t>(i)]; }
  uint32_t operator[](int i) const { return m_values[static_cast<size_t>(i)]; }
  int Add(uint32_t value) {
    m_values.push_back(value);
    return GetSize() - 1;
  }
  void InsertAt(int i, uint32_t value) { m_values.insert(m_values.begin() + i, value); }
  void RemoveAt(int i) { m_values.erase(m_values.begin() + i); }
  void RemoveAll() { m_values.clear(); }
  // n values at once, after the others (a list's million selected ids).
  void Append(const uint32_t* values, size_t n) { m_values.insert(m_values.end(), values, values + n); }
  const uint32_t* GetData() const { return m_values.data(); }
  auto begin() const { return m_values.begin(); }
  auto end() const { return m_values.end(); }

 private:
  std::vector<uint32_t> m_values;
};
