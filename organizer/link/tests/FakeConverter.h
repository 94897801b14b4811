#pragma once
// A stand-in for the organizer conversion object, enough for the link's
// flows: it writes one line "REC,<id>" per record and reads lines
// "S,<memo>" (schedule), "A,<memo>" (anniversary) and "D,<name>" (address)
// into the database; 0x1A ends the text. A chosen received chunk can be
// refused as one that does not fit in memory. It notes the size of the
// receive-result box at every read, so tests see the batches land; a line
// "X,<words>" is refused (-14) with those words as its cause. After a
// chosen read it arms the engine's fault seam: a chosen statement from
// there fails. The database can be answered as locked after chosen reads,
// and a stop can be refused with a cause.
#include "TruvelConverter.h"

#include "Sql.h"

#include "Fukuro.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <string>
#include <vector>

class CFakeConverter : public CTruvelConverter {
 public:
  struct Shared {
    std::vector<int32_t> boxSizes;  // FUKURO_RECEIVE size at each read
    int lockedAnswers = 0;          // reads answered -11 first
    int lockedAfterReads = 0;       // reads answered as usual before those
    int failWriteAt = -1;
    int prepareAnswer = 0;          // what preparing to read answers
    int failAddAt = -1;             // the received chunk (from 0) that cannot be kept
    int added = 0;                  // received chunks offered
    int failStatementAfterRead = 0;  // the read (from 1) after which a statement fails
    int64_t failStatement = 1;       // which statement from there (1: the next)
    int stopAnswer = 0;              // what a stop answers; its cause in stopFailure
    std::string stopFailure;
    int reads = 0;                   // reads answered
  };
  explicit CFakeConverter(Shared* shared) : m_shared(shared) {}

  int SetWriteCSVLineInfo(QWidget*, CULDAObj*, TRUVELPROP*, long, CSelectTips& ids, int* lineCount, int,
                          int) override {
    m_ids.assign(ids.begin(), ids.end());
    m_next = 0;
    *lineCount = static_cast<int>(m_ids.size());
    return 0;
  }
  int WriteCSVLineToBuffer(long* recordId) override {
    if (m_next == m_shared->failWriteAt) return -3;
    const uint32_t id = m_ids.at(static_cast<size_t>(m_next++));
    m_text += "REC," + std::to_string(id) + "\r\n";
    if (m_next == static_cast<int>(m_ids.size())) m_text += '\x1A';
    if (recordId) *recordId = id;
    return 0;
  }
  int StopWriteCSVLineToBuffer() override { return 0; }
  const char* GetCSVDataBuffer() override { return m_has ? m_text.c_str() : (m_text.empty() ? nullptr : m_text.c_str()); }
  int FreeCSVBuffer() override {
    m_text.clear();
    m_has = false;
    return 0;
  }
  int AddCSVBuffer(const unsigned char* bytes, unsigned long length) override {
    if (m_shared->added++ == m_shared->failAddAt) return -1;
    m_text.append(reinterpret_cast<const char*>(bytes), length);
    m_has = true;
    return 0;
  }
  int SetReadCSVLineInfo(QWidget*, CULDAObj* database, TRUVELPROP*, long databaseId, unsigned int) override {
    m_db = database;
    m_dbId = static_cast<int32_t>(databaseId);
    m_at = 0;
    m_stored.RemoveAll();
    m_storedAnniversaries = 0;
    return m_shared->prepareAnswer;
  }
  int ReadCSVLineFromBuffer(int* end, long* bytesUsed, int*, long*, long* recordId,
                            unsigned short* recordType) override {
    const int code = ReadLine(end, bytesUsed, recordId, recordType);
    if (++m_shared->reads == m_shared->failStatementAfterRead) SqlFaults::FailStatement(m_shared->failStatement);
    return code;
  }
  std::string GetReadFailureText() override { return m_failure; }
  int GetReadStoredCount() override { return m_stored.GetSize() + m_storedAnniversaries; }
  // As the conversion object does: a stop that keeps what was stored lists
  // it in the receive-result box.
  int StopReadCSVLineFromBuffer(int putReceived) override {
    if (m_shared->stopAnswer != 0) {
      m_failure = m_shared->stopFailure;
      return m_shared->stopAnswer;
    }
    if (putReceived == 1 && !m_stored.IsEmpty()) m_db->PutTipToFukuro(m_dbId, FUKURO_RECEIVE, m_stored);
    return 0;
  }
  int EndReadCSVLineFromBuffer() override { return 0; }

 private:
  int ReadLine(int* end, long* bytesUsed, long* recordId, unsigned short* recordType) {
    int32_t size = 0;
    m_db->GetFukuroSize(m_dbId, FUKURO_RECEIVE, &size);
    m_shared->boxSizes.push_back(size);
    if (m_shared->lockedAnswers > 0 && m_shared->reads >= m_shared->lockedAfterReads) {
      --m_shared->lockedAnswers;
      return -11;
    }
    const size_t eol = m_text.find("\r\n", m_at);
    if (eol == std::string::npos) {
      *end = 1;
      *bytesUsed = static_cast<long>(m_text.size() - m_at);
      m_at = m_text.size();
      return 0;
    }
    const std::string line = m_text.substr(m_at, eol - m_at);
    *bytesUsed = static_cast<long>(eol + 2 - m_at);
    m_at = eol + 2;
    *end = 0;
    uint16_t kind = TIPFLAG_DAYSCHEDULE;
    int32_t folder = FUKURO_DAYSCHEDULE;
    if (line[0] == 'A') kind = TIPFLAG_ANNIVERSARY, folder = FUKURO_ANNIVERSARY;
    if (line[0] == 'D') kind = TIPFLAG_ADDRESS, folder = FUKURO_ADDRESSBOOK;
    if (line[0] == 'X') {
      m_failure = line.substr(2);
      return -14;
    }
    if (!m_db->SetTipFlag(kind)) return -3;
    if (kind == TIPFLAG_ADDRESS) m_db->SetName(line.substr(2));
    else m_db->SetMemo(line.substr(2));
    int32_t id = 0;
    if (m_db->FukuroLockOpen(m_dbId, folder) != 0) return -3;
    const int32_t status = m_db->PutTip(m_dbId, folder, &id);
    m_db->FukuroClose(m_dbId, folder);
    if (status != 0) return -3;
    if (kind == TIPFLAG_ANNIVERSARY)
      ++m_storedAnniversaries;
    else
      m_stored.Add(static_cast<uint32_t>(id));
    *recordId = id;
    *recordType = kind;
    return 0;
  }

  Shared* m_shared;
  std::vector<uint32_t> m_ids;
  int m_next = 0;
  std::string m_text;
  bool m_has = false;
  CULDAObj* m_db = nullptr;
  int32_t m_dbId = 0;
  size_t m_at = 0;
  CSelectTips m_stored;  // each record lands as it is put
  int m_storedAnniversaries = 0;
  std::string m_failure;
};
