#pragma once
// "Proxy Server konfigurieren": the proxy record of the settings. Shows
// theConfig.proxy when it opens; OK stores the trimmed texts and the two
// switches in one step and saves the settings file; cancel stores nothing.
// The dialog checks nothing: the port stays text, both switches may be on.
#include <memory>

#include "ui/ColorDialog.h"

class CButtonST;
class DialogStyle;
class QCheckBox;
class QLineEdit;

class dlg_proxyConfig : public ColorDialog {
  Q_OBJECT
 public:
  explicit dlg_proxyConfig(QWidget* parent = nullptr);
  ~dlg_proxyConfig() override;

  // Styles the dialog and shows the settings; runs once (DoModal and the
  // first show call it).
  bool OnInitDialog() override;
  void ShowSettings();
  // Takes the controls into theConfig and saves.
  void StoreSettings();
  // OK: StoreSettings, then closes with OK.
  void OnBnClickedOk();

 private:
  bool initialised_ = false;
  std::unique_ptr<DialogStyle> style_;
  QCheckBox* useProxy_;
  QCheckBox* autoProxy_;
  QLineEdit* server_;
  QLineEdit* port_;
  QLineEdit* user_;
  QLineEdit* password_;
  CButtonST* ok_;
  CButtonST* cancel_;
};
