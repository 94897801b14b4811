/*
 * Shows a day's pictures or icons in a list and keeps the records the user picks. Ids and their
 * images are queued first; exec then fills the list once and runs the dialog. Icon mode 1 draws
 * from the icons, other modes from the pictures, whose cells are redrawn as thumbnails made from
 * their files arrive. Ids, images and files are matched by index, so they must be added in the
 * same order.
 */
#include "DayPictureDialog.h"

#include "CodePage.h"
#include "PIMDayDocumentCtrl.h"
#include "Thumbnail.h"
#include "ThumbnailMaker.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CDayPictureDialog::CDayPictureDialog(CULDAObj* obj, int32_t db, int iconMode, const CPIMTime& day, QWidget* parent)
    : QDialog(parent), m_obj(obj), m_db(db), m_iconMode(iconMode), m_day(day),
      m_maker(std::make_unique<CThumbnailMaker>()) {
  setMinimumSize(200, 200);
  setSizeGripEnabled(true);
  resize(285, 375);
  setWindowTitle(TitleFor(day));
  auto* layout = new QVBoxLayout(this);
  m_list = new CPIMDayDocumentCtrl(obj, iconMode, this);
  m_list->setObjectName("pictures");
  layout->addWidget(m_list, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDayPictureDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDayPictureDialog::reject);
  m_list->onDoubleClick = [this] { accept(); };
}

CDayPictureDialog::~CDayPictureDialog() = default;

QString CDayPictureDialog::TitleFor(const CPIMTime& day) {
  return QString::asprintf("画像 - %d年%d月%d日(", day.GetYear(), day.GetMonth(), day.GetDay()) +
         QString::fromStdString(Cp932ToUtf8(day.Format("%PIMDAYOFWEEK"))) + ")";
}

void CDayPictureDialog::AddPictures(const std::vector<uint32_t>& ids, std::vector<std::unique_ptr<QImage>> pictures,
                                    const std::vector<std::string>& files) {
  m_ids.insert(m_ids.end(), ids.begin(), ids.end());
  const size_t first = m_pictures.size();
  for (auto& p : pictures) m_pictures.push_back(std::move(p));
  // Padding before and after the append keeps each file at its picture's index. With 2 pictures
  // held, adding 3 with one file puts that file at index 2 and fills up to 5 with empty names,
  // which get no thumbnail.
  m_files.resize(first);
  m_files.insert(m_files.end(), files.begin(), files.end());
  m_files.resize(m_pictures.size());
}

void CDayPictureDialog::AddIcons(const std::vector<uint32_t>& ids, const std::vector<QImage>& icons) {
  m_ids.insert(m_ids.end(), ids.begin(), ids.end());
  m_icons.insert(m_icons.end(), icons.begin(), icons.end());
}

void CDayPictureDialog::Populate() {
  // A second exec keeps the filled list, so anything added after the first is not shown.
  if (m_filled) return;
  m_filled = true;
  m_list->Create(m_db);
  m_list->clear();
  for (size_t i = 0; i < m_ids.size(); ++i) {
    const auto id = static_cast<int32_t>(m_ids[i]);
    if (m_iconMode == 1) {
      m_list->AddIconItem(id, i < m_icons.size() ? m_icons[i] : QImage());
    } else {
      m_list->AddPictureItem(id, i < m_pictures.size() ? m_pictures[i].get() : nullptr);
    }
  }
  if (m_iconMode == 1) return;
  for (size_t i = 0; i < m_pictures.size() && i < m_files.size(); ++i) {
    if (!m_pictures[i] || m_files[i].empty()) continue;
    const std::string file = m_files[i];
    const int mode = m_iconMode;
    // The index in the key keeps records that share a file apart, as in 0|a.jpg and 1|a.jpg. The
    // decoder holds copies of file and mode and does not touch the dialog.
    m_maker->Ask(
        std::to_string(i) + "|" + file, [file, mode] { return DecodeThumbnail(file, mode); },
        [this, i](const QImage& thumbnail) {
          if (thumbnail.isNull()) return;  // the icon stays
          PutThumbnailInCell(*m_pictures[i], thumbnail);
          m_list->SetPictureItem(static_cast<int32_t>(m_ids[i]), m_pictures[i].get());
        });
  }
}

int CDayPictureDialog::exec() {
  Populate();
  return QDialog::exec();
}

void CDayPictureDialog::accept() {
  m_selection = m_list->SelectedRecords();
  // OK with nothing selected ends as a cancel, so an accepted result means at least one record.
  if (m_selection.empty()) {
    reject();
    return;
  }
  QDialog::accept();
}
