#pragma once
// The record of one drag: what is dragged (records of a database by id,
// files, a picture point, a cabinet shelf or box), what the receiving window
// answers, and where and how it was dropped.
//
// Between processes (and towards anything that is not one of our windows)
// it travels as the bytes of kDropDataMimeType, laid out in PIMDropData.cpp;
// the files travel beside it as the usual file list. Within the process the
// target works on the source's own record (CPIMDataObject::Shared), so the
// answers it writes (accepted, copied, effect) reach the source as they are.
#include "SelectTips.h"

class CDropTake;

#include <QByteArray>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Kind flags (m_dwFlags); a target's drop format is a mask of the same bits.
inline constexpr uint32_t PIMDROP_FILES = 0x2;
inline constexpr uint32_t PIMDROP_TIPS = 0x4;
inline constexpr uint32_t PIMDROP_PICTURE = 0x8;
inline constexpr uint32_t PIMDROP_DOCUMENTS = 0x20;  // a drag out of the document list
inline constexpr uint32_t PIMDROP_PICTUREPOINT = 0x40;
inline constexpr uint32_t PIMDROP_SHELF = 0x80;
inline constexpr uint32_t PIMDROP_BOX = 0x100;

// Drop effects, as sources offer them and targets answer them.
inline constexpr uint32_t DROPEFFECT_NONE = 0;
inline constexpr uint32_t DROPEFFECT_COPY = 1;
inline constexpr uint32_t DROPEFFECT_MOVE = 2;
inline constexpr uint32_t DROPEFFECT_LINK = 4;

inline constexpr const char kDropDataMimeType[] = "application/x-korvastel-dropdata";

class CPIMDropData {
 public:
  // ---- what the source writes
  uint32_t m_dwFlags = 0;
  std::string m_strText;         // CP932; empty in every drag the suite makes
  int32_t m_lDBID = 0;           // the source database
  int32_t m_lCount = 0;          // number of ids; a negative count is refused by targets
  std::vector<int32_t> m_aTipIDs;
  int32_t m_lListOrigin = 0;     // 1: the source removes its items after a move
  int32_t m_lNext = 0;           // reserved, 0
  int32_t m_lCopied = -1;        // -1 at the start; a target sets 1 when the records went into another database
  int32_t m_lKeepFiles = 1;      // 0: the offered files are temporary copies a receiver may delete
  int32_t m_lAccept = 0;         // the target's answer: 0 refused, otherwise accepted
  std::vector<std::string> m_aDropFiles;  // local paths of the files offered or dropped
  std::string m_strPicturePath;  // with PIMDROP_PICTUREPOINT: the picture and the point in its pixels
  int32_t m_lPictureX = 0;
  int32_t m_lPictureY = 0;
  int32_t m_lFukuroID = 0;       // with PIMDROP_SHELF / PIMDROP_BOX: the shelf or box folder

  // ---- within this process only, never in the bytes
  std::shared_ptr<CDropTake> m_take;  // the take a target promised for after the drag (DropTake.h)

  // ---- the drop information a target's callbacks get beside the payload
  QPoint m_ptScreen;        // where the mouse is, in screen pixels
  int m_nButton = 1;        // 1 left, 2 right
  bool m_bHandled = false;  // the target took the drop
  uint32_t m_dwEffect = DROPEFFECT_NONE;  // reported to the source: 0 none, 1 copy, 2 move

  // Files alone, with no records: a drag of the user's own files. Such a
  // drop is only ever taken as a copy, since the files are copied in after
  // the drag has returned, and a "move" would let the source delete them first.
  bool IsFilesOnly() const { return (m_dwFlags & PIMDROP_FILES) && !(m_dwFlags & PIMDROP_TIPS); }

  // The ids as a selection: the first m_lCount ids (none for a negative count).
  CSelectTips Tips() const;
  // Sets the ids and the count together.
  void SetTips(const CSelectTips& ids);

  // The payload (not the drop information) as bytes of kDropDataMimeType.
  QByteArray ToMimeBytes() const;
  // Reads bytes of kDropDataMimeType; nothing when they are not a whole,
  // well-formed record (a count that disagrees with the ids, a text past the end).
  static std::optional<CPIMDropData> FromMimeBytes(const QByteArray& bytes);
};
