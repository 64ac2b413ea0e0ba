#pragma once
// The controls of an agent dialog built from its binding table, and the two
// walks over that table: LoadAgent (a stored agent into the controls) and
// Save (the controls into a record), with the checks that come before Save.
// Owned by AgentDialog; the controls are children of the dialog, named by
// their ids (ControlName). UI thread only.
#include <QString>
#include <span>
#include <string>
#include <vector>

#include "dialogs/common/FieldBinding.h"
#include "ui/ChoiceLists.h"

class AgentDialogHost;
class QComboBox;
class QFont;
class QWidget;

// The message of a number box whose typed text is neither one of its
// entries nor a whole number of at most 7 digits.
std::string NumberBoxMessage(const std::string& typed);
// Whether a number box may keep its text: empty, one of its entries (case
// ignored) or a number ReadTypedNumber reads.
bool IsNumberBoxText(const std::vector<std::string>& entries, const std::string& text);

class AgentForm {
 public:
  AgentForm(QWidget* dialog, const AgentDialogHost& host, std::span<const FieldBinding> rows,
            std::string className);

  // Creates every control and label, fills the lists and selects the
  // initial entries.
  void Build(std::span<const LabelBinding> labels, const QFont& labelFont, const QFont& headingFont);

  // Shows the stored agent, row by row in table order.
  void Load(const suchparameter& agent);
  // The first fault that keeps OK back (a typed character without a
  // Windows-1252 form anywhere in the dialog, a number that reads as none, a
  // bad recipient), as the message text; empty when there is none.
  std::string Check() const;
  // Writes every row into the record; the name row last, by the name rule
  // with the make and model this OK wrote (`nameInput.box` is filled here).
  void Save(suchparameter& record, const NameRuleInput& nameInput, NameRule nameRule) const;

  // The current text of a row's control (entry, edit part or box text);
  // "1"/"0" for a check box.
  std::string Text(int id) const;
  QWidget* Control(int id) const;
  const FieldBinding* Row(int id) const;
  // The entries of a row's list as built.
  std::vector<std::string> Entries(int id) const;
  // The initial entry of a list row.
  std::string Initial(int id) const;

 private:
  void RestoreList(const FieldBinding& row, const std::string& text, RestoreSearch search) const;
  QWidget* dialog_;
  const AgentDialogHost& host_;
  std::span<const FieldBinding> rows_;
  std::string className_;
};
