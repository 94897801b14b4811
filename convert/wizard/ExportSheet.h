#pragma once
// IExportSheet: the export wizard as its pages see it. A page reads and
// writes the run's choices and asks the sheet for the few things only the
// sheet can do (its caption, moving on to the result, ending after a
// failure); it never needs the sheet's class, so the sheet can build its
// pages without the pages building on it.
class CExportChoices;

class IExportSheet {
 public:
  // The pages' ids, in the order the sheet adds them.
  enum EPage { kWayPage = 0, kAttributePage, kFilePage, kConfirmPage, kProgressPage, kResultPage };

  virtual CExportChoices& Choices() = 0;
  // Sets the caption from the database name; false when it has none.
  virtual bool OnUpdateTitle() = 0;
  // The worker ended well: on from the progress page to the result.
  virtual void ShowResultPage() = 0;
  // A failed run: the sheet closes after its warning.
  virtual void EndWithError() = 0;

 protected:
  ~IExportSheet() = default;
};
