#pragma once
// The about box "Info über ...": program icon, version line, the maker's
// address with the customer id, and an OK button.
#include <string>

#include "ui/ColorDialog.h"

class CButtonST;
class CColorStatic;
class QLabel;

// The address block: the maker's lines, "ID: " + customer id, the trademark note.
std::string AboutAddressText(const std::string& customerId);
// The version line: window title, " Version ", the program version.
std::string AboutVersionText();

class CAboutDlg : public ColorDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  CColorStatic* VersionLine() const { return version_; }
  CColorStatic* AddressBlock() const { return address_; }
  CButtonST* OkButton() const { return ok_; }

 private:
  // Members in their old order: OK button, address block, icon, version line.
  CButtonST* ok_ = nullptr;
  CColorStatic* address_ = nullptr;
  QLabel* icon_ = nullptr;
  CColorStatic* version_ = nullptr;
};
