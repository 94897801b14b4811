#pragma once
// The memo list's rows for the record list, read on a run at a time: the
// memos of the folder in stored order as the list shows them (the filter
// and the secret mode of the moment the reading began), walked as every
// list's folder is (CPIMFolderRowSource).
#include "PIMFolderRowSource.h"

class CMemoListData;

class CMemoRowSource : public CPIMFolderRowSource {
 public:
  CMemoRowSource(CMemoListData& data, int filter, int secretMode);

 protected:
  bool BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) override;
  bool ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override;

 private:
  CMemoListData& m_data;
  int m_filter;
  int m_secretMode;
};
