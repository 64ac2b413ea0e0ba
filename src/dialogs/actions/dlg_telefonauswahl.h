#pragma once
// dlg_telefonauswahl: "Telefonnummer auswählen", the choice among a hit's
// numbers when it carries more than one. Built by the calling controller's
// window side for one call and run modally on the UI thread. Each number
// button shows its number as the hit holds it; a click dials it through the
// function handed over and leaves the dialog open, so that the dealer can try
// another number. "Abbrechen" and the close box end it.
#include <functional>
#include <string>

#include "ui/ColorDialog.h"

class CButtonST;
class CColorStatic;

class dlg_telefonauswahl : public ColorDialog {
 public:
  using DialFunction = std::function<void(const std::string& number)>;
  explicit dlg_telefonauswahl(DialFunction dial, QWidget* parent = nullptr);

  // Before the dialog is shown.
  void SetNumbers(const std::string& number1, const std::string& number2, const std::string& number3);
  bool OnInitDialog() override;

  void OnNumberClicked(int index);
  void OnCancel();

  static constexpr int kNumberButtonIds[3] = {1167, 1168, 1169};
  static constexpr int kNoNumberId = 1492;
  static constexpr int kCancelId = 2;

 private:
  DialFunction dial_;
  std::string numbers_[3];
  CButtonST* buttons_[3] = {};
  CColorStatic* noNumber_ = nullptr;
  CButtonST* cancel_ = nullptr;
  bool initialised_ = false;
};
