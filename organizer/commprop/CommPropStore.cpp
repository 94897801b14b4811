/*
 * Reads and writes single settings under the suite's CommProp key, each call through a
 * CTruvelRegKey of its own. The constructor notes whether the suite's key exists. Reads and writes
 * test that note first and give the default or false when it is not set.
 */
#include "CommPropStore.h"

#include "TruvelRegKey.h"

#include "Registry.h"

const char* CCommPropStore::SuiteKey() { return "Software\\Velto\\KORVSTL"; }
const char* CCommPropStore::CommKey() { return "Software\\Velto\\KORVSTL\\CommProp"; }

// The check runs once per object, so a store built before the suite's key exists keeps refusing
// after the key is made.
CCommPropStore::CCommPropStore() : m_suiteKey(Registry::KeyExists(SuiteKey())) {}

int32_t CCommPropStore::ReadLong(const char* name, int32_t defaultValue) const {
  CTruvelRegKey key;
  if (!m_suiteKey || !key.Open(CommKey())) return defaultValue;
  return key.ReadLong(name).value_or(defaultValue);
}

std::string CCommPropStore::ReadText(const char* name, const std::string& defaultValue) const {
  CTruvelRegKey key;
  if (!m_suiteKey || !key.Open(CommKey())) return defaultValue;
  return key.ReadText(name).value_or(defaultValue);
}

bool CCommPropStore::WriteLong(const char* name, int32_t value) {
  CTruvelRegKey key;
  return m_suiteKey && key.OpenOrMake(CommKey(), SuiteKey()) && key.WriteLong(name, value);
}

bool CCommPropStore::WriteText(const char* name, const std::string& value) {
  CTruvelRegKey key;
  return m_suiteKey && key.OpenOrMake(CommKey(), SuiteKey()) && key.WriteText(name, value);
}
