/*
 * Offers a drag's content as a file list and as payload bytes, in either call order: whichever of
 * FilesToIDataObject and SetData runs second copies m_files into the shared record and encodes it
 * again.
 */
#include "PIMDataObject.h"

#include "DocFileName.h"

#include <QList>
#include <QUrl>

CPIMDataObject::CPIMDataObject() = default;
CPIMDataObject::~CPIMDataObject() = default;

bool CPIMDataObject::FilesToIDataObject(QWidget* /*owner*/, const std::string& folder,
                                        const std::vector<std::string>& names) {
  QList<QUrl> urls;
  for (const std::string& name : names) {
    if (!DocFileName::IsSafeBaseName(name)) continue;
    std::string path = DocFileName::Join(folder, name);
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    m_files.push_back(std::move(path));
  }
  if (urls.isEmpty()) return false;
  setUrls(urls);
  if (m_data) {
    m_data->m_aDropFiles = m_files;
    setData(kDropDataMimeType, m_data->ToMimeBytes());
  }
  return true;
}

void CPIMDataObject::SetData(const CPIMDropData& data) {
  // Each call makes a new record, so a pointer taken from Shared() earlier no longer follows this
  // object.
  m_data = std::make_shared<CPIMDropData>(data);
  if (!m_files.empty()) m_data->m_aDropFiles = m_files;
  setData(kDropDataMimeType, m_data->ToMimeBytes());
}
