#pragma once
// The address list's rows for the record list, read on a run at a time: a
// kana row of the address book box 0x3009 (in reading order, from the
// first record of the row found by bisection, in one or two reading
// ranges), or the members of one company in the address storage 0x300A.
// Each record read that the list shows is appended to the list data's page
// as well, so the page is whole once the reading has ended.
//
// The reading goes through the list data's walker, a database object apart
// from the window's, whose read position is the reading's alone (one
// reading at a time: a new one replaces the last); the folder stays open
// in it until the last record was read, a read failed or the reading was
// dropped. The secret mode and the category are those of the
// moment the reading began.
#include "PIMListRowSource.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAddressListData;
class CFukuroScope;
class CULDAObj;

class CAddressRowSource : public CPIMListRowSource {
 public:
  using ErrorSink = std::function<void(int message, int context, int32_t status)>;
  using Texts = std::function<std::vector<std::string>(int page, int index)>;

  // A kana row (1..12) of the personal list.
  static std::shared_ptr<CAddressRowSource> ForRow(CAddressListData& data, int row, int category);
  // The company page: the members of name/reading.
  static std::shared_ptr<CAddressRowSource> ForCompany(CAddressListData& data, const std::string& name,
                                                       const std::string& reading);
  ~CAddressRowSource() override;

  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  // The texts of page entry index (the columns chosen).
  void SetTexts(Texts texts) { m_texts = std::move(texts); }
  int Page() const { return m_page; }
  bool Ended() const { return m_ended; }
  bool Failed() const { return m_failed; }
  // Records read from the database so far (the bisection's probes included).
  int64_t RecordsRead() const { return m_recordsRead; }

  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override;

 private:
  struct Pass {
    std::string lower, upper;  // reading keys; upper empty: to the folder's end
    bool bisect = false;
  };
  CAddressRowSource(CAddressListData& data, int page, int category);
  bool Begin();
  bool StartPass();
  void Fail(int context, int32_t status);

  CAddressListData& m_data;
  int m_page;  // 0..11 kana rows, 12 the company page
  int m_category;
  int m_secretMode = 0;
  int32_t m_folder = 0;
  std::string m_companyName, m_companyReading;
  std::vector<Pass> m_passes;
  size_t m_pass = 0;
  bool m_started = false;
  bool m_ended = false;
  bool m_failed = false;
  bool m_passStarted = false;
  int64_t m_recordsRead = 0;
  ErrorSink m_sink;
  Texts m_texts;
  CULDAObj* m_walker = nullptr;  // the list data's
  std::unique_ptr<CFukuroScope> m_open;
};

// The rows of a page already read (a row shown again): the same rows from
// memory, a run at a time, with no database reading.
class CAddressPageRowSource : public CPIMListRowSource {
 public:
  CAddressPageRowSource(CAddressListData& data, int page, CAddressRowSource::Texts texts);
  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override;

 private:
  CAddressListData& m_data;
  int m_page;
  int m_next = 0;
  CAddressRowSource::Texts m_texts;
};
