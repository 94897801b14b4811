#include "KitDatabases.h"

#include "DataRoot.h"
#include "EngineFolderLock.h"
#include "EngineStatus.h"
#include "HostMessages.h"
#include "ULDAObj.h"

#include "CodePage.h"

#include <algorithm>

CKitDatabases::CKitDatabases() : m_obj(std::make_unique<CULDAObj>()) {
  // The host watches no folders: no owner for change notices.
  m_ready = m_obj->Init(nullptr);
  m_status = m_obj->InitStatus();
}

CKitDatabases::~CKitDatabases() {
  if (m_ready) m_obj->End();
}

const char* CKitDatabases::DefaultName() { return "Korvastel"; }

int32_t CKitDatabases::EnsureDefault(std::string* error) {
  if (!m_ready) {
    if (error)
      *error = (m_status == ENGERR_BUSY ? HostMessages::CatalogueBusy(QString::fromStdString(CatalogueFile()))
                                        : HostMessages::EngineNotStarted())
                   .toStdString();
    return 0;
  }
  CDWordArray listed;
  int32_t status = 0;
  if (!m_obj->GetAllDBID(listed, &status)) {
    // A list that cannot be read is no empty one: a database made now
    // would stand beside those it missed.
    if (error) *error = HostMessages::DatabasesNotListed(status).toStdString();
    return 0;
  }
  std::vector<int32_t> ids(listed.begin(), listed.end());
  if (ids.empty()) {
    // The look for a database and the creation of the first one are one
    // step: another suite starting at the same moment waits here, then
    // finds ours. Only a start that found none takes the turn, so a
    // program holding it keeps no later start waiting.
    const CEngineFolderLock firstStart;
    if (!firstStart.Locked()) {
      // Without the turn, a database made now could stand beside another
      // suite's first one.
      if (error)
        *error = (firstStart.Busy() ? HostMessages::FirstStartBusy(QString::fromStdString(firstStart.Path()))
                                    : HostMessages::FirstStartNoTurn(QString::fromStdString(firstStart.Path()),
                                                                     firstStart.Why()))
                     .toStdString();
      return 0;
    }
    listed.RemoveAll();
    if (!m_obj->GetAllDBID(listed, &status)) {
      if (error) *error = HostMessages::DatabasesNotListed(status).toStdString();
      return 0;
    }
    ids.assign(listed.begin(), listed.end());
    if (ids.empty()) {
      // First start in this data folder: a new database, seeded by the kit
      // (whole or not at all).
      std::string name = DefaultName();
      int32_t db = 0;
      const int32_t created = m_obj->Create(name, &db);
      if (created != 0 || db == 0) {
        if (error) *error = HostMessages::DatabaseNotCreated(created).toStdString();
        return 0;
      }
      m_obj->SetDefaultDBID(db);
      return db;
    }
  }
  int32_t db = 0;
  if (!m_obj->GetDefaultDBID(&db) || std::find(ids.begin(), ids.end(), db) == ids.end()) db = ids.front();
  // A listed database whose file is gone, damaged or held by another program
  // would leave every window empty without a word: try it now and say so.
  const int32_t opened = m_obj->Open(db);
  if (opened == 0) {
    m_obj->Close(db);
  } else if (error) {
    *error = HostMessages::DatabaseNotOpened(FromCp932(Name(db)), opened).toStdString();
  }
  return db;
}

int32_t CKitDatabases::AllIds(std::vector<int32_t>* ids) {
  ids->clear();
  if (!m_ready) return m_status != 0 ? m_status : KITERR_MEMORY;
  CDWordArray listed;
  int32_t status = 0;
  if (!m_obj->GetAllDBID(listed, &status)) return status;
  for (uint32_t id : listed) ids->push_back(static_cast<int32_t>(id));
  return 0;
}

std::string CKitDatabases::Name(int32_t db) {
  std::string name;
  if (m_ready && m_obj->GetDBName(db, name)) return name;
  return std::to_string(db);
}

int32_t CKitDatabases::Select(const std::vector<int32_t>& exclude, int32_t* chosen, QWidget*) {
  if (!m_ready) return KITERR_MEMORY;
  CDWordArray ids;
  for (int32_t id : exclude) ids.Add(static_cast<uint32_t>(id));
  const int32_t status = m_obj->DBSelect(ids, 0, 0);
  if (status == 0 && chosen && !ids.IsEmpty()) *chosen = static_cast<int32_t>(ids.GetAt(0));
  return status;
}
