#pragma once
// The file-box list's rows for the record list, read on a run at a time:
// the records the box references, in its stored order, as the list shows
// them (the kind filter and secret mode of the moment the reading began),
// walked as every list's folder is (CPIMFolderRowSource); Failed() tells
// the window the box could not be opened or read, and it then closes. The
// plan secret flags it needed are read once per plan folder for the whole
// reading.
#include "HarnelListData.h"
#include "PIMFolderRowSource.h"

class CHarnelRowSource : public CPIMFolderRowSource {
 public:
  CHarnelRowSource(CHarnelListData& data, int filterValue, int secretMode);

  const CHarnelSecretCache& Secrets() const { return m_secrets; }

  // The list's row for a record row.
  static std::unique_ptr<Row> MakeRow(CHarnelRow&& row);

 protected:
  bool BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) override;
  bool ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override;

 private:
  CHarnelListData& m_data;
  int m_filterValue;
  int m_secretMode;
  CHarnelSecretCache m_secrets;
};
