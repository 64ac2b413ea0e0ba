#pragma once
// AgentDialog: the frame every agent dialog shares. A dialog is a spec - its
// binding table, labels, colour boxes, fixed fields and the ids of the
// controls the frame's handlers work on - plus, where its rules give one, a
// check of its own (CheckForm). The frame builds the form in the dialog grey
// with the dialog fonts and the themed OK and Cancel buttons, shows an
// edited agent (SetAgent, a copy), runs the handlers (colour button, price
// pair, colour boxes, post-code label, digit filter, "Agent als Kopie
// übernehmen" in the context menu) and takes OK as one transaction
// (RunAgentOk): a failed check or step shows one message box and keeps the
// dialog open; nothing is changed then.
//
// Built and run modally on the UI thread by the runner that
// RegisterAgentDialog puts into the AgentDialogFactory; the host outlives it.
#include <QDialog>
#include <memory>
#include <span>
#include <string>

#include "core/ColourScheme.h"
#include "dialogs/common/AgentForm.h"
#include "dialogs/common/AgentOkTransaction.h"
#include "dialogs/common/FieldBinding.h"

class AgentDialogHost;
class CButtonST;
class DialogStyle;
class QPushButton;

// A colour check box: its id, text, the colour name it stores in "Farbe".
struct ColourBox {
  int id;
  const char* label;
  const char* name;
  Place place;
};

// An editable list whose typed text is cut to digits (KeepDigits).
struct DigitFilter {
  int id;
  std::size_t maxLength;
};

struct AgentDialogSpec {
  const char* className = "";   // the place of error-log entries ("<class>::OnOK")
  const char* caption = "";
  const char* marketKey = "";
  int width = 0, height = 0;    // dialog units
  std::span<const FieldBinding> fields = {};
  std::span<const LabelBinding> labels = {};
  std::span<const FixedField> fixed = {};
  NameRule nameRule = NameRule::Common;
  // The colour check boxes (one ticked at most) into "Farbe"; none when empty.
  std::span<const ColourBox> colourBoxes = {};
  // The agent colour button beside the name; 0: the dialog has none.
  int colourButtonId = 0;
  Place colourButtonPlace = {};
  // "Bruttopreis" and "Nettopreis" acting as a pair; 0: none.
  int grossId = 0, netId = 0;
  // The post-code box and its label; with a country and a radius list the
  // handler also selects "Deutschland" and enables the radius for five digits
  // (the radius list then starts disabled, and an edited agent's post code
  // enables it).
  int postCodeId = 0, postCodeLabelId = 0;
  int countryId = 0, radiusId = 0;
  // An emptied post-code box leaves the label as it was (else it reads "PLZ").
  bool labelKeptWhenCleared = false;
  // The run-log lines of OK.
  AgentOkLog okLog = AgentOkLog::Entry;
  std::span<const DigitFilter> digitFilters = {};
  // "OK" and "Abbrechen" (65 x 16 each) and a rule line above them.
  int okX = 0, cancelX = 0, buttonsY = 0;
  Place ruleLine = {};
};

class AgentDialog : public QDialog {
  Q_OBJECT
 public:
  // Command id of "Agent als Kopie übernehmen".
  static constexpr int kCopyAsNewCommand = 124;

  AgentDialog(AgentDialogHost& host, const AgentDialogSpec& spec, QWidget* parent);
  ~AgentDialog() override;

  // Edit mode: shows a copy of the agent; OK replaces it.
  void SetAgent(const suchparameter& agent);
  bool IsEditing() const { return editing_; }
  // The id of the agent OK filed; empty until then (and after Cancel).
  const std::string& ResultId() const { return resultId_; }
  COLORREF AgentColour() const { return colour_; }
  const AgentDialogSpec& Spec() const { return spec_; }
  AgentForm& Form() { return form_; }
  const AgentForm& Form() const { return form_; }

  // The OK button: checks, then the transaction; closes on success. A dialog
  // that files more than one agent takes the road itself.
  virtual void OnOK();
  // "Agent als Kopie übernehmen": OK as a new agent; the edited one stays.
  void OnCopyAsNewAgent();
  // The colour boxes: ticks the box of the name alone ("(beliebig)": none);
  // the name of the ticked box, or "(beliebig)".
  void SetFarbe(const std::string& name);
  std::string GetFarbe() const;

 protected:
  // Gives texts wider than their control the free room beside it.
  void showEvent(QShowEvent* event) override;
  // The dialog's own check before anything is filed: the message text, or
  // empty to go on.
  virtual std::string CheckForm() const { return {}; }
  // The dialog's own controls beyond the binding table: shown after the
  // table's rows (edit mode), written after them on OK.
  virtual void LoadMore(const suchparameter& /*agent*/) {}
  virtual void SaveMore(suchparameter& /*record*/) const {}
  // The agent fields (element names) the market's search reads. OK clears
  // those the dialog does not show - an edit starts from a copy of the agent,
  // and the dealer cannot see them - and names them in the run log.
  virtual std::vector<std::string> SearchedFields() const { return {}; }
  // The dialog's copy of the edited agent; null in new mode.
  const suchparameter* EditedAgent() const { return edited_.get(); }
  // The dialog's fonts (label and heading) for controls a dialog adds itself.
  const DialogStyle& Style() const { return *style_; }

 private:
  void BuildFrame();
  void ConnectHandlers();
  void OnPostCodeChanged();
  void UpdatePostCodeLabel(const std::string& trimmed);
  void OnColourButton();
  void PaintColourButton();
  void SaveForm(suchparameter& record) const;
  // The fields the binding table, the fixed fields and the colour boxes write.
  std::vector<std::string> ShownFields() const;

  AgentDialogHost& host_;
  const AgentDialogSpec& spec_;
  std::unique_ptr<DialogStyle> style_;
  AgentForm form_;
  bool editing_ = false;
  std::unique_ptr<suchparameter> edited_;  // the dialog's own copy
  std::string oldId_;
  COLORREF colour_ = 0xFFFFFF;
  std::string resultId_;
  CButtonST* ok_ = nullptr;
  CButtonST* cancel_ = nullptr;
  QPushButton* colourButton_ = nullptr;
};
