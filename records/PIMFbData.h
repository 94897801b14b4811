#pragma once
// The records of one file box, one entry per day (WindowedData.h): a box
// holds references to records of any kind, each placed on a date that its
// kind gives, with the folder its kind is stored in and, for a document,
// the document's small icon. The whole box is held: the window is fixed to
// 1901-01-01 .. 2099-12-31, and a move or a full reload reads the box again.
//
// Placement: action items on their limit day (or display start day); plans,
// detail plans and period schedules on the date of their end; one-day
// schedules on their start (a day's re-read takes the date of the end);
// addresses and memos on their entry day; documents on the file's update
// time; milestones on their limit day. A plan, detail plan or schedule
// without an end lies on its start's date; a record of a kind without a
// storage folder is left out.
#include "WindowedData.h"

#include <QImage>

struct CPIMFbDataEntry : CDayDigest {
  std::vector<uint32_t> folders;  // the storage folder of each record's kind
  std::vector<QImage> icons;      // a document's small icon; null for other records
};

class CPIMFbData : public CPIMWindowedData<CPIMFbDataEntry> {
 public:
  using FbData = CPIMFbDataEntry;

  CPIMFbData() = default;
  ~CPIMFbData() override;

  // Loads the whole box folder of database db; 1 done, 0 failed.
  int DataInit(int32_t db, int32_t folder);
  // Reads the box again only for a range beyond 1901 .. 2099; always 1.
  int DataAdd(CPIMTime from, CPIMTime to) override;
  int GetData(CPIMTime day, int& count, std::vector<std::string>& texts, CDWordArray& ids,
              std::vector<uint32_t>& secrets, std::vector<uint32_t>& folders, std::vector<QImage>& icons);
  int Read1DayData(CPIMTime day, EntryPtr* out) override;
  // The system folder a box entry of kind belongs to (how it is placed and
  // drawn): its storage folder, the address book for an address, the
  // documents' folder for a document; 0 for a kind without one.
  static int32_t GetFukuroFlag(uint16_t kind);
  // The small icon of the file at path (CP932), with the link arrow for a
  // ".lnk" path (the shortcut is not followed); always 1.
  int GetDocIcon(const std::string& path, QImage& icon);

  using CPIMWindowedData::SearchOnMemoryData;

 protected:
  int32_t Folder() const override { return m_folder; }
  int ReadRange(CPIMTime from, CPIMTime to, DayList& list, bool toEndOfFolder) override;
  int StoredPlacement(int32_t id, CPIMTime* day) override;
  int Reload(CPIMTime) override { return DataInit(m_db, m_folder); }

 private:
  using CPIMWindowedData::DataInit;
  // The placement date of the record in the buffer (whole load: the
  // DataInit column, else the day re-read's); false when it has none.
  bool Placement(bool wholeLoad, CPIMTime* day);
  // The record in the buffer appended to e.
  void AppendBuffer(FbData& e);

  int32_t m_folder = 0;
};
