/*
 * Answers a database's name and colour notices by redrawing the frame's title bar, retitling first
 * for a name; other messages return false.
 */
#include "DatabaseNotice.h"

#include "AdviseMessages.h"
#include "PIMDC.h"

bool AnswerDatabaseNotice(int message, QWidget* frame, CULDAObj& database, int32_t databaseId,
                          const std::function<void()>& retitle) {
  if (message == WM_ON_ADVISEDBNAME) {
    retitle();
  } else if (message != WM_ON_ADVISEDBCOLOR) {
    return false;
  }
  CPIMDC::DrawTitlebarDb(frame, database, databaseId);
  return true;
}
