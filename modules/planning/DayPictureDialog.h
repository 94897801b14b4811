#pragma once
// CDayPictureDialog: every document of one day, as icons (icon mode 1) or
// thumbnails, for choosing the ones to open. Resizable, never smaller than
// 200 x 200; its title names the day. OK with a selection ends with 1 and
// the chosen ids in list order; OK without one ends like Cancel (2).
// Thumbnails are decoded off the window's thread (CThumbnailMaker): each
// shows its file's icon until its picture is drawn into it.
#include "PIMTime.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPIMDayDocumentCtrl;
class CThumbnailMaker;
class CULDAObj;

class CDayPictureDialog : public QDialog {
 public:
  CDayPictureDialog(CULDAObj* obj, int32_t db, int iconMode, const CPIMTime& day, QWidget* parent);
  ~CDayPictureDialog() override;

  // Thumbnails (modes other than 1): the dialog keeps them until it closes.
  // files names, for each cell, the picture to decode into it (empty or
  // missing: the cell stays as given).
  void AddPictures(const std::vector<uint32_t>& ids, std::vector<std::unique_ptr<QImage>> pictures,
                   const std::vector<std::string>& files = {});
  void AddIcons(const std::vector<uint32_t>& ids, const std::vector<QImage>& icons);

  // Fills the list from what was added (exec does it when not done yet).
  void Populate();
  int exec() override;
  const std::vector<uint32_t>& Selection() const { return m_selection; }
  CPIMDayDocumentCtrl* List() const { return m_list; }
  // The title for a day.
  static QString TitleFor(const CPIMTime& day);

  void accept() override;

 private:
  bool m_filled = false;

  CULDAObj* m_obj;
  int32_t m_db;
  int m_iconMode;
  CPIMTime m_day;
  std::vector<uint32_t> m_ids;
  std::vector<std::unique_ptr<QImage>> m_pictures;
  std::vector<std::string> m_files;
  std::vector<QImage> m_icons;
  std::vector<uint32_t> m_selection;
  CPIMDayDocumentCtrl* m_list = nullptr;
  // Last: it goes first, so no picture arrives for cells already gone.
  std::unique_ptr<CThumbnailMaker> m_maker;
};
