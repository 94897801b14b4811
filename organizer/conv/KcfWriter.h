#pragma once
// CKcfWriter: turns a selection of record ids of one database into suite CSV
// text (the form is described in kcf/KcfLineWriter.h).
//
// Preparation places every selected record in a box of the output form that
// the communication settings choose (Target 0-4); in form 3 the records they
// link to are collected one level deep and placed after the selected ones,
// and each selected record keeps the list of its links (SKIX). Then one step
// writes one record: before the first record of a box its heading group,
// after the last record of the text the trailer (form 1, two boxes or more)
// and the end mark. At most one kind's folders are open at a time: from the
// first record of a box to its last; Stop and the destructor close what an
// error left open.
//
// A record that is left out (secret while hidden, a period schedule in form
// 0, a one-day period in the period layout) is a step that writes nothing and
// reports id 0; its box's header count still counts it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PIMTime.h"
#include "SelectTips.h"
#include "TruvelProp.h"

class CCsvTextBuffer;
class CULDAObj;

class CKcfWriter {
 public:
  static constexpr int kBoxSlots = 10;

  CKcfWriter() = default;
  ~CKcfWriter();
  CKcfWriter(const CKcfWriter&) = delete;
  CKcfWriter& operator=(const CKcfWriter&) = delete;

  // Places the selection; the number of steps (>= 0), or -1 (memory), -2 (a
  // record cannot be placed), -3 (a folder or record cannot be read while
  // links are collected), -16 (the cancel check said stop).
  int Prepare(CULDAObj* database, int32_t databaseId, const TRUVELPROP& settings, CCsvTextBuffer* output,
              const CSelectTips& selection, int hideSecret, int withPictures);
  // Appends the next record with its heading or ending; recordId (may be
  // null) gets the id written or 0 when the record was left out. 0 or a
  // negative code (PelmarStatus).
  int WriteStep(int32_t* recordId);
  // Releases the link lists and closes the folders still open; 0.
  int Stop();

  int GetLineCount() const { return m_lineCount; }
  int GetNextLine() const { return m_nextLine; }
  // Asked every few records while Prepare places the selection and collects
  // its links: true stops Prepare. Empty: never asked.
  void SetCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
  // Link ids looked up among those already placed since Prepare began (each
  // lookup counts one), for tests that hold the collection linear.
  uint64_t GetLinkSteps() const { return m_linkSteps; }
  // The trailer's time of writing; the current time unless set (tests pin it).
  void SetWriteTime(const CPIMTime& when) { m_writeTime = when; m_fixedTime = true; }

 private:
  struct Box {
    CSelectTips ids;
    int layout = -1;
    std::vector<std::vector<uint32_t>> links;  // form 3: per record, its kept links
  };

  int Place(uint32_t id);
  int PlaceDocument(uint32_t id, int* box);
  int CollectLinks();
  // True (and the caller stops) when the cancel check, asked at every
  // kCancelEvery-th call, says so.
  bool Cancelled();
  int OpenKind(int kind);
  int CloseKind();
  int WriteRecord(int kind, const Box& box, int index, std::string& line, bool* written);
  // The record a kind's writer writes: read into the buffer, not left out.
  struct Record {
    const Box& box;
    int index;
    const std::vector<int>& cols;
    int secret;  // 1 secret, 0 not
  };

  int WriteSchedule(const Record& r, std::string& line, bool* written);
  int WriteAnniversary(const Record& r, std::string& line, bool* written);
  int WriteAddress(const Record& r, std::string& line, bool* written);
  int WriteMemo(const Record& r, std::string& line, bool* written);
  int WriteAction(const Record& r, std::string& line, bool* written);
  int WritePlan(const Record& r, std::string& line, bool* written);
  int WriteDocument(const Record& r, std::string& line, bool* written);
  int SecretOf(bool required, int* secret);
  // Reads record id of folder and its secret mark; *shown is false for a
  // secret record while secrets are hidden.
  int ReadRecord(int32_t folder, uint32_t id, bool secretRequired, int* secret, bool* shown);
  // The columns every kind writes alike (dates of entry and check, mark,
  // secret, record number, links); empty for any other.
  std::string CommonValue(const std::string& code, const Record& r);
  // One value per column from valueOf(code, value), a status; the record
  // line is appended only when every value could be read.
  int WriteValues(const std::vector<int>& cols, const std::function<int(const std::string&, std::string&)>& valueOf,
                  std::string& line, bool* written);
  std::string LinksOf(const Box& box, int index) const;
  void AppendLine(const std::vector<std::string>& values, std::string& line) const;

  CULDAObj* m_database = nullptr;
  int32_t m_databaseId = 0;
  std::unique_ptr<TRUVELPROP> m_settings;
  CCsvTextBuffer* m_output = nullptr;
  int m_hideSecret = 0;
  int m_withPictures = 1;
  int m_openKind = -1;
  std::vector<int32_t> m_openFolders;
  int m_lineCount = 0;
  int m_nextLine = 0;
  CSelectTips m_selection;
  Box m_boxes[7][kBoxSlots];
  int m_boxesWritten = 0;
  unsigned long m_recordsInBoxes = 0;
  CPIMTime m_writeTime;
  bool m_fixedTime = false;
  std::function<bool()> m_cancelled;
  unsigned m_cancelCalls = 0;
  uint64_t m_linkSteps = 0;
};
