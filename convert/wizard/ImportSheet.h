#pragma once
// IImportSheet: the import wizard as its pages see it. A page reads and
// writes the run's choices and asks the sheet for the few things only the
// sheet can do (its caption, moving on to the result); it never needs the
// sheet's class, so the sheet can build its pages without the pages
// building on it.

class CImportChoices;

class IImportSheet {
 public:
  // The pages' ids, in the order the sheet adds them.
  enum EPage { kWayPage = 0, kAttributePage, kFilePage, kMapPage, kConfirmPage, kProgressPage, kResultPage };

  virtual CImportChoices& Choices() = 0;
  // Sets the caption from the database name; false when it has none.
  virtual bool OnUpdateTitle() = 0;
  // The worker ended: on from the progress page to the result.
  virtual void ShowResultPage() = 0;

 protected:
  ~IImportSheet() = default;
};
