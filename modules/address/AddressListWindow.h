#pragma once
// What the address list's parts (the kana jump, the commands) ask of the
// window that owns them: its list and pages, the settings it shows, and a
// refill of what it shows. The window implements it; the parts never see
// the window itself, so they can be driven by a small stand-in.
#include <cstdint>

class CAddressListCtrl;
class CAddressListData;
struct CAddressListSettings;
class QWidget;

class IAddressListWindow {
 public:
  // How much of what was read is read again before the shown rows fill.
  enum class ERefill {
    Nothing,  // the pages kept: rows already read are shown from them
    Shown,    // the shown kana row (or company) is read again
    All,      // every kana row and the company are read again
  };

  virtual QWidget* Widget() = 0;
  virtual CAddressListCtrl& ListCtrl() = 0;
  virtual CAddressListData& ListData() = 0;
  virtual CAddressListSettings& ListSettings() = 0;
  virtual bool PersonalShown() const = 0;
  virtual bool ListClosed() const = 0;

  // The personal list's kana row of the settings, filled (the company list
  // is left as it is).
  virtual void FillKanaRow(bool updateMenus) = 0;
  // The mode shown, filled again after forgetting what `how` names.
  virtual void Refill(ERefill how, bool updateMenus) = 0;
  // The pages dropped and read from the database from scratch (after every
  // record was deleted): the reading under way ends first.
  virtual void StartOverFromDatabase() = 0;
  virtual void UpdateMenus() = 0;
  virtual void HideBalloon() = 0;
  // A database error in the suite's box, held for the host.
  virtual void ShowError(int message, int location, int32_t status) = 0;

 protected:
  ~IAddressListWindow() = default;
};
