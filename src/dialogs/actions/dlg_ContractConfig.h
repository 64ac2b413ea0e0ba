#pragma once
// "Kaufvertragsdaten": the dealer's company data for the sales contracts.
// The main window runs it modally on "Kaufvertragsdaten..." (menu "Extras")
// with its one ContractConfig record. It shows the 16 fields the dealer edits
// (the logo path is kept, never shown); OK takes all of them into the record
// and saves the file, "Abbrechen" changes nothing. "..." picks the picture of
// stamp and signature; cancelling the picker empties that field (the record
// changes only with OK).
//
// UI thread only; the record is borrowed and outlives the dialog.
#include <functional>
#include <memory>
#include <string>

#include "ui/ColorDialog.h"

class ContractConfig;
class CButtonST;
class DialogStyle;
class QLineEdit;

class dlg_ContractConfig : public ColorDialog {
  Q_OBJECT
 public:
  static constexpr int kChooseSignatureId = 1544;
  // The picker: the proposed file in, the chosen path out (empty: cancelled).
  using PictureChooser = std::function<std::string(const std::string& proposed)>;

  explicit dlg_ContractConfig(ContractConfig& config, QWidget* parent = nullptr);
  ~dlg_ContractConfig() override;

  bool OnInitDialog() override;
  void OnBnClickedOk();
  void OnBnClickedCancel();
  void OnBnClickedChooseSignature();
  void SetPictureChooser(PictureChooser chooser) { chooser_ = std::move(chooser); }

  // The edit of a field (its edit id).
  QLineEdit* Edit(int editId) const;

 private:
  ContractConfig& config_;
  bool initialised_ = false;
  std::unique_ptr<DialogStyle> style_;
  PictureChooser chooser_;
  CButtonST* ok_;
  CButtonST* cancel_;
  CButtonST* choose_;
};
