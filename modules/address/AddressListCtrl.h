#pragma once
// The address list's record list: room for 80 x 60 face pictures. A row
// carries its face picture's bytes (shared with the list data's page); the
// picture is decoded only when its row is drawn, and the last pictures
// decoded are kept in a small cache, so filling a row of any size decodes
// nothing and scrolling decodes only what comes into view. Pictures are
// decoded off the window's thread (CThumbnailMaker), at the size shown
// where the format allows; the default face shows until one is ready. A
// row without a picture, or whose picture cannot be read, shows the
// default face.
#include "PIMListCtrl.h"

#include <QPixmap>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>

class CThumbnailMaker;

// A row of the address list: the texts, check and id, and the face bytes.
struct CAddressListRow : CPIMListCtrl::CPIMListCtrlDataType {
  CAddressListRow(std::vector<std::string> texts, int check, int32_t id,
                  std::shared_ptr<const std::string> face)
      : CPIMListCtrlDataType(std::move(texts), check, id), m_face(std::move(face)) {}
  std::unique_ptr<CPIMListCtrlDataType> Clone() const override { return std::make_unique<CAddressListRow>(*this); }

  std::shared_ptr<const std::string> m_face;
};

class CAddressListCtrl : public CPIMListCtrl {
 public:
  static constexpr int kFaceWidth = 80;
  static constexpr int kFaceHeight = 60;
  static constexpr size_t kCacheSize = 64;

  explicit CAddressListCtrl(QWidget* parent = nullptr);
  ~CAddressListCtrl() override;

  // The image list's initial size and growth (kept for the owner's sizing;
  // the pictures themselves are made when drawn).
  void SetImageListSize(int initial, int grow);
  int InitialImages() const { return m_initial; }

  // Pictures asked to be decoded so far (a cache miss each).
  int64_t Decodes() const { return m_decodes; }

  // The picture of a row's face at a size (the default face when there is
  // no picture, it cannot be read, or it is still being decoded).
  QPixmap FaceOf(const std::shared_ptr<const std::string>& face, const QSize& size);

  void DrawIcon(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) override;

 private:
  QPixmap DefaultFace(const QSize& size);

  int m_initial = 3;
  int m_grow = 1;
  int64_t m_decodes = 0;
  // Most recently used first: (bytes, size) -> picture.
  struct CCached {
    std::shared_ptr<const std::string> bytes;  // held, so no other bytes take its place
    QSize size;
    QPixmap picture;
  };
  std::list<CCached> m_cache;
  QPixmap m_defaultFace;
  // Last: it goes first, so no picture arrives for a list already gone.
  std::unique_ptr<CThumbnailMaker> m_maker;
};
