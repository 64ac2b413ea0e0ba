#pragma once
// "Zusätzliche Filter": the post-code and spare-part term lists with their
// switches, and the switches of the duplicate suppression, on three tabs.
// The lists are edited in sorted list boxes; OK takes them into
// ZipCodeTerms and SparePartTerms in the order shown, stores the seventeen
// switches and saves the settings and the filter files. Cancel stores nothing.
//
// "Hinzufügen" asks for a term with dlg_ersatzteile_add.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "ui/ColorDialog.h"

class CButtonST;
class DialogStyle;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

// "Hinzufügen": asks for one new term.
class dlg_ersatzteile_add : public ColorDialog {
  Q_OBJECT
 public:
  explicit dlg_ersatzteile_add(QWidget* parent = nullptr);
  ~dlg_ersatzteile_add() override;

  bool OnInitDialog() override;
  // Takes the entry without white space at both ends and closes with OK.
  void OnOK();

  std::string text;  // the entry after OK (Windows-1252)

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool initialised_ = false;
  QLineEdit* edit_;
  CButtonST* ok_;
  CButtonST* cancel_;
};

// The settings switch of each of the seventeen check boxes.
struct FilterSwitch {
  int id;
  bool& (*flag)(ApplicationConfig&);
};
const std::vector<FilterSwitch>& FilterDialogSwitches();
// Where a new entry goes in a list sorted without regard to case: after the
// entries that sort before it or equal it.
int SortedInsertPosition(const std::vector<std::string>& entries, const std::string& entry);

class dlg_additionalFilters : public ColorDialog {
  Q_OBJECT
 public:
  explicit dlg_additionalFilters(QWidget* parent = nullptr);
  ~dlg_additionalFilters() override;

  bool OnInitDialog() override;
  void LayoutControls();
  void FillControls();
  void UpdateDuplicateControls();
  void OnBnClickedAddZipCode();
  void OnBnClickedDeleteZipCode();
  void OnBnClickedAddSparePart();
  void OnBnClickedDeleteSparePart();
  void OnBnClickedSuppressDuplicates();
  void OnOK();

  // The entries of list 1215 or 1217 as shown.
  std::vector<std::string> Entries(int listId) const;

  // Asks for a new term; false when the dealer cancelled. The default runs
  // dlg_ersatzteile_add.
  using TermPrompt = std::function<bool(std::string& term)>;
  void SetTermPrompt(TermPrompt prompt) { prompt_ = std::move(prompt); }
  // Tells the dealer something; the default is the program's message box.
  using MessageSink = std::function<void(const std::string& text)>;
  void SetMessageSink(MessageSink sink) { message_ = std::move(sink); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddTerm(QListWidget* list, bool postCode);
  void AddSorted(QListWidget* list, const std::string& entry);
  static void DeleteSelected(QListWidget* list);

  bool initialised_ = false;
  std::unique_ptr<DialogStyle> style_;
  QTabWidget* tabs_;
  QWidget* pages_[3];
  QListWidget* zipList_;
  QListWidget* partList_;
  CButtonST* ok_;
  CButtonST* cancel_;
  TermPrompt prompt_;
  MessageSink message_;
};
