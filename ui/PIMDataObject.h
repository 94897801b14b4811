#pragma once
// What a drag offers: the record payload (CPIMDropData as its MIME bytes)
// and files as the usual file list, both in one data object. A target in
// this process reaches the source's own drop record through Shared(), so
// what it answers there is what the source reads after the drag.
#include "PIMDropData.h"

#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

class QWidget;

class CPIMDataObject : public QMimeData {
  Q_OBJECT
 public:
  CPIMDataObject();
  ~CPIMDataObject() override;

  // Offers folder/name for each name (folder and names as local path
  // bytes). A name that is not a plain base name is left out. False when
  // nothing was offered.
  bool FilesToIDataObject(QWidget* owner, const std::string& folder, const std::vector<std::string>& names);
  // Offers the record payload; the files already offered join its file list.
  void SetData(const CPIMDropData& data);

  // The drop record the source and an in-process target share (null before SetData).
  std::shared_ptr<CPIMDropData> Shared() const { return m_data; }
  const std::vector<std::string>& Files() const { return m_files; }

 private:
  std::shared_ptr<CPIMDropData> m_data;
  std::vector<std::string> m_files;
};
