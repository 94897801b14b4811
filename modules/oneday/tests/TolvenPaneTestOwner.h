#pragma once
// A stand-in for the one-day view around one pane: a parent window with a
// host wrapper from the module test host, and an owner that notes what the
// pane reports and, like the view, hands the pane's own writes back to it
// as changes.
#include "ChangeList.h"
#include "Ostra.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TolvenPaneOwner.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace tolventest {

struct NewRequest {
  int32_t folder = 0;
  CPIMTime start;
  bool hasEnd = false;
};

class FakeOwner : public ITolvenPaneOwner {
 public:
  void PaneNewRecord(int32_t folder, const CPIMTime& start, const CPIMTime* end) override {
    news.push_back({folder, start, end != nullptr});
  }
  void PaneOpenRecords(const std::vector<uint16_t>& kinds, const CSelectTips& ids) override {
    openedKinds.push_back(kinds);
    std::vector<uint32_t> v(ids.begin(), ids.end());
    openedIds.push_back(v);
  }
  void PaneRecordsChanged(int32_t folder, const CSelectTips& ids) override {
    changedFolders.push_back(folder);
    if (!relay) return;
    std::vector<std::unique_ptr<CChkItem>> items;
    CTipIDList list;
    for (uint32_t id : ids) {
      items.push_back(std::make_unique<CChkItem>(db, folder, static_cast<int32_t>(id)));
      list.Add(items.back().get());
    }
    relay(1, &list);
  }

  int32_t db = 0;
  std::function<void(int, const CTipIDList*)> relay;
  std::vector<NewRequest> news;
  std::vector<std::vector<uint16_t>> openedKinds;
  std::vector<std::vector<uint32_t>> openedIds;
  std::vector<int32_t> changedFolders;
};

// The view's window with its host wrapper.
struct FakeView {
  FakeView() {
    window.resize(600, 400);
    ostra.Create("", 0, QRect(50, 50, 50, 50), &window, 101);
  }
  QWidget window;
  COstra ostra;
};

// A change list of one folder.
struct Changes {
  Changes(int32_t db, int32_t folder, std::vector<int32_t> ids) {
    for (int32_t id : ids) {
      items.push_back(std::make_unique<CChkItem>(db, folder, id));
      list.Add(items.back().get());
    }
  }
  std::vector<std::unique_ptr<CChkItem>> items;
  CTipIDList list;
};

}  // namespace tolventest
