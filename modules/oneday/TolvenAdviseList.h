#pragma once
// A pane's change-notice subscriptions for single records (the links it
// shows): {database, 0, record} items, each record once, handed to the
// database object as one list and cancelled as one.
#include "ChangeList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CULDAObj;

class CTolvenAdviseList {
 public:
  explicit CTolvenAdviseList(CULDAObj* obj) : m_obj(obj) {}
  ~CTolvenAdviseList();
  CTolvenAdviseList(const CTolvenAdviseList&) = delete;
  CTolvenAdviseList& operator=(const CTolvenAdviseList&) = delete;

  // Cancels the subscriptions and forgets them.
  void Cancel();
  // Notes a record (once); Subscribe hands the noted ones over.
  void Add(int32_t db, int32_t id);
  void Subscribe();
  bool Holds(int32_t id) const;

 private:
  CULDAObj* m_obj;
  std::vector<std::unique_ptr<CChkItem>> m_items;
  CTipIDList m_list;
  bool m_subscribed = false;
};
