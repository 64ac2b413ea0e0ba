#pragma once
// "Erweiterte Einstellungen": where the Mobile vehicles come from (the
// maker's feed server, the live push feed, or both) and whether a vehicle
// both deliver is shown once; the customer id and key the maker's services
// send, and the support upload account. Opened from the options dialog. OK stores the
// three switches and saves the settings; cancel stores nothing. The sources
// take effect at the next start.
#include <array>
#include <memory>

#include "ui/ColorDialog.h"

class CButtonST;
class DialogStyle;
class QCheckBox;
class QLineEdit;

class dlg_optionsExtended : public ColorDialog {
  Q_OBJECT
 public:
  explicit dlg_optionsExtended(QWidget* parent = nullptr);
  ~dlg_optionsExtended() override;

  bool OnInitDialog() override;
  void ShowSettings();
  void StoreSettings();
  void OnBnClickedOk();

 private:
  bool initialised_ = false;
  std::unique_ptr<DialogStyle> style_;
  QCheckBox* spider_;
  QCheckBox* partner_;
  QCheckBox* crossRead_;
  std::array<QLineEdit*, 5> accountEdits_{};  // customer id and key, support host, user, password
  CButtonST* ok_;
  CButtonST* cancel_;
};
