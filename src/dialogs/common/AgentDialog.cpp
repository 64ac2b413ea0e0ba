/*
 * Turns a constant spec into a working modal dialog. The constructor builds the controls first and
 * then connects the handlers, which find them by id. SetAgent switches to edit mode and loads a
 * private copy of the agent; without that call, OK files a new one. OK runs the checks and passes
 * RunAgentOk a request whose fill callback, SaveForm, writes the form into the record. Derived
 * dialogs join in through CheckForm, LoadMore and SaveMore, each called after the frame's own part
 * of that step.
 */
#include "dialogs/common/AgentDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <exception>
#include <tuple>

#include "core/ChoiceList.h"
#include "core/Logger.h"
#include "dialogs/common/AgentDialogHost.h"
#include "dialogs/common/AgentOkTransaction.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/QtColour.h"
#include "ui/ScreenFit.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TabOrder.h"
#include "ui/TextRoom.h"

namespace {

// The longest error text the error log and the message box take.
constexpr std::size_t kMaxErrorText = 255;

}  // namespace

// The spec is held by reference and must outlive the dialog. No virtual hook is called from here,
// so a derived constructor can still add its own controls before LoadMore needs them.
AgentDialog::AgentDialog(AgentDialogHost& host, const AgentDialogSpec& spec, QWidget* parent)
    : QDialog(parent), host_(host), spec_(spec), form_(this, host, spec.fields, spec.className) {
  BuildFrame();
  ConnectHandlers();
}

// Defined here because the header only forward-declares DialogStyle, and the unique_ptr needs the
// complete type to delete it.
AgentDialog::~AgentDialog() = default;

void AgentDialog::showEvent(QShowEvent* event) {
  // The fixed positions were made for another font: texts that need more
  // width get it where the dialog has room, once it stands.
  WidenControlsToTheirTexts(this);
  RaiseControlsToTheirTexts(this);
  MakeRoomInButtonRows(this);
  // Tab goes through the form as it stands, top down within each column group.
  OrderTabsByLayout(this);
  // Larger than the screen (a small screen, a big font, the desktop's
  // scaling): the form scrolls, "OK" and "Abbrechen" stay in sight (the Tab
  // order goes with the controls).
  KeepWindowOnScreen(this);
  QDialog::showEvent(event);
  // A second pass once control is back in the event loop, after the show event has been handled.
  // With the dialog as context, Qt drops the call if the dialog is destroyed first.
  QTimer::singleShot(0, this, [this] { WidenControlsToTheirTexts(this); });
}


void AgentDialog::BuildFrame() {
  setObjectName(QString::fromLatin1(spec_.className));
  setWindowTitle(ToQString(spec_.caption));
  setFixedSize(DluX(spec_.width), DluY(spec_.height));
  PaintBackground(this, ColorDialogGrey());
  // Must exist before the form is built, which takes its fonts from it.
  style_ = std::make_unique<DialogStyle>(this);
  form_.Build(spec_.labels, style_->GetArialFont(), style_->GetBoldArialFont());
  // These boxes lie outside the binding table: SetFarbe and GetFarbe carry their state, not the
  // form's load and save.
  for (const ColourBox& c : spec_.colourBoxes) {
    QCheckBox* box = MakeSettingsCheck(this, c.id, c.label, style_->GetArialFont());
    box->setGeometry(DluX(c.place.x), DluY(c.place.y), DluX(c.place.width), DluY(10));
  }
  // Without an id colourButton_ stays null, which ConnectHandlers and PaintColourButton test for.
  if (spec_.colourButtonId) {
    colourButton_ = new QPushButton(this);
    colourButton_->setObjectName(ControlName(spec_.colourButtonId));
    colourButton_->setToolTip(QStringLiteral("Agentenfarbe"));
    const Place& p = spec_.colourButtonPlace;
    colourButton_->setGeometry(DluX(p.x), DluY(p.y), DluX(p.width), DluY(11));
    PaintColourButton();
  }
  // A width of 0 means no line. The height of 2 is in pixels, unlike the other measures, which are
  // converted from dialog units.
  if (spec_.ruleLine.width > 0) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(DluX(spec_.ruleLine.x), DluY(spec_.ruleLine.y), DluX(spec_.ruleLine.width), 2);
  }
  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, spec_.okX, spec_.cancelX, spec_.buttonsY);
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  // A Qt dialog has no system menu to extend: the copy item sits in the
  // dialog's context menu.
  auto* copy = new QAction(ToQString("Agent als Kopie übernehmen"), this);
  copy->setObjectName(ControlName(kCopyAsNewCommand));
  copy->setData(kCopyAsNewCommand);
  addAction(copy);
  // With this policy Qt fills the context menu from the widget's own actions, so addAction above
  // is what makes the item appear.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(copy, &QAction::triggered, this, [this] { OnCopyAsNewAgent(); });
}

void AgentDialog::ConnectHandlers() {
  // The lambda calls the virtual OnOK at click time, so a dialog's override is the one that runs.
  connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
  if (colourButton_) connect(colourButton_, &QPushButton::clicked, this, [this] { OnColourButton(); });
  // The price pair acts as two radio buttons; clicking a ticked box keeps it.
  if (spec_.grossId && spec_.netId) {
    auto* gross = FindControl<QCheckBox>(this, spec_.grossId);
    auto* net = FindControl<QCheckBox>(this, spec_.netId);
    if (gross && net) {
      // The signal is clicked, which setChecked does not emit: the two handlers cannot set each
      // other off, and loading an agent does not trigger them.
      connect(gross, &QCheckBox::clicked, this, [gross, net] {
        gross->setChecked(true);
        net->setChecked(false);
      });
      connect(net, &QCheckBox::clicked, this, [gross, net] {
        net->setChecked(true);
        gross->setChecked(false);
      });
    }
  }
  for (const ColourBox& c : spec_.colourBoxes) {
    auto* box = FindControl<QCheckBox>(this, c.id);
    const std::string name = c.name;
    // Only ticking needs work, to clear the other boxes. Unticking the last box leaves none
    // ticked, which is a valid state.
    connect(box, &QCheckBox::clicked, this, [this, name](bool ticked) {
      if (ticked) SetFarbe(name);
    });
  }
  if (auto* postCode = FindControl<QLineEdit>(this, spec_.postCodeId))
    connect(postCode, &QLineEdit::textChanged, this, [this] { OnPostCodeChanged(); });
  // The handler with radius enables the radius list for a five-digit code.
  if (auto* radius = spec_.radiusId ? FindControl<QComboBox>(this, spec_.radiusId) : nullptr) radius->setEnabled(false);
  for (const DigitFilter& f : spec_.digitFilters) {
    auto* combo = FindControl<QComboBox>(this, f.id);
    if (!combo || !combo->lineEdit()) continue;
    QLineEdit* edit = combo->lineEdit();
    const std::size_t length = f.maxLength;
    // textEdited reports typing but not setText, so the correction below does not call this
    // handler again. Typing "12a3" leaves "123", if the length allows three digits. Unchanged text
    // returns early, which leaves the cursor where the user is typing.
    connect(edit, &QLineEdit::textEdited, this, [edit, length](const QString& typed) {
      const QString kept = ToQString(KeepDigits(FromQString(typed), length));
      if (kept == typed) return;
      edit->setText(kept);
      edit->setCursorPosition(static_cast<int>(kept.size()));
    });
  }
}

void AgentDialog::SetAgent(const suchparameter& agent) {
  editing_ = true;
  edited_ = std::make_unique<suchparameter>(agent);
  // The id is set explicitly, so the copy carries it whatever copying the record does with that
  // member.
  edited_->ID = agent.ID;
  oldId_ = agent.ID;
  colour_ = agent.Agentenfarbe;
  PaintColourButton();
  auto* gross = FindControl<QCheckBox>(this, spec_.grossId);
  auto* net = FindControl<QCheckBox>(this, spec_.netId);
  // The pair's own default, taken before the rows' check rule overwrites it.
  const GrossNet initial{gross && gross->isChecked(), net && net->isChecked()};
  form_.Load(*edited_);
  if (gross && net) {
    const GrossNet g = LoadGrossNet(agent.Bruttopreis, agent.Nettpreis, initial);
    gross->setChecked(g.gross);
    net->setChecked(g.net);
  }
  if (!spec_.colourBoxes.empty()) SetFarbe(agent.Farbe);
  // The restore does not raise the post-code handler: the label follows the
  // stored code, the stored country and radius stay.
  if (spec_.postCodeId) UpdatePostCodeLabel(TrimPostCode(agent.PLZ));
  if (auto* radius = spec_.radiusId ? FindControl<QComboBox>(this, spec_.radiusId) : nullptr)
    radius->setEnabled(IsFiveDigitPostCode(TrimPostCode(agent.PLZ)));
  // Comes last, so a derived dialog finds the table's rows already filled.
  LoadMore(*edited_);
}

// Clears all boxes before ticking the first one whose name matches, so at most one is ticked. A
// name that matches no box leaves them all clear.
void AgentDialog::SetFarbe(const std::string& name) {
  for (const ColourBox& c : spec_.colourBoxes)
    if (auto* box = FindControl<QCheckBox>(this, c.id)) box->setChecked(false);
  for (const ColourBox& c : spec_.colourBoxes)
    if (name == c.name) {
      FindControl<QCheckBox>(this, c.id)->setChecked(true);
      break;
    }
}

// The two vectors run in parallel: the same index means the same box in both. A box that cannot be
// found counts as not ticked.
std::string AgentDialog::GetFarbe() const {
  std::vector<const char*> names;
  std::vector<bool> ticked;
  for (const ColourBox& c : spec_.colourBoxes) {
    names.push_back(c.name);
    const auto* box = FindControl<QCheckBox>(this, c.id);
    ticked.push_back(box && box->isChecked());
  }
  return ColourOfBoxes(names, ticked);
}

// Runs at each change of the text. While "80331" is typed, the country goes to "Deutschland" with
// the first digit, the radius stays disabled through "8033" and is enabled by the fifth digit.
// Without a radius list the work ends at the label, and the country is not touched either.
void AgentDialog::OnPostCodeChanged() {
  const std::string trimmed = TrimPostCode(form_.Text(spec_.postCodeId));
  if (!trimmed.empty() || !spec_.labelKeptWhenCleared) UpdatePostCodeLabel(trimmed);
  if (!spec_.radiusId) return;
  // A post code is searched in Germany only; clearing it leaves the chosen
  // country alone (the OK check tells the dealer to clear it for abroad).
  if (auto* country = trimmed.empty() ? nullptr : FindControl<QComboBox>(this, spec_.countryId))
    RestoreComboText(country, "Deutschland", "Deutschland", RestoreSearch::Prefix, spec_.className);
  auto* radius = FindControl<QComboBox>(this, spec_.radiusId);
  if (!radius) return;
  const bool five = IsFiveDigitPostCode(trimmed);
  radius->setEnabled(five);
  // Puts the list back as well as disabling it; otherwise it would go on showing a radius chosen
  // for the earlier code.
  if (!five) RestoreComboText(radius, "kein", form_.Initial(spec_.radiusId), RestoreSearch::Prefix, spec_.className);
}

void AgentDialog::UpdatePostCodeLabel(const std::string& trimmed) {
  auto* label = FindControl<CColorStatic>(this, spec_.postCodeLabelId);
  if (!label) return;
  // The host is asked for a town only when the code is complete; until then the label is made with
  // an empty town.
  const std::string town = IsFiveDigitPostCode(trimmed) ? host_.TownOfPostCode(trimmed) : std::string();
  label->setText(ToQString(PostCodeLabel(trimmed, town)));
}

// The new colour lives in the dialog alone until OK puts it into the request, so Cancel leaves the
// agent's colour as it was.
void AgentDialog::OnColourButton() {
  colour_ = host_.PickAgentColour(colour_, this);
  PaintColourButton();
}

void AgentDialog::PaintColourButton() {
  if (!colourButton_) return;
  colourButton_->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #808080; }")
                                   .arg(ToQColor(colour_).name()));
}

// The order decides who wins: unshown fields are cleared first, then come the rows, the colour
// name, the fixed values and finally the dialog's SaveMore. When an edited agent is filed as a
// copy, editing_ is false here while the stored texts still come from that agent.
void AgentDialog::SaveForm(suchparameter& record) const {
  NameRuleInput name;
  name.editing = editing_;
  if (edited_) {
    name.storedName = edited_->Agentname;
    name.storedMake = edited_->Marke;
    name.storedModel = edited_->Model;
  }
  std::vector<std::string> cleared;
  // A dialog that names no searched fields skips the clearing, and the record keeps what the form
  // does not show.
  if (const std::vector<std::string> searched = SearchedFields(); !searched.empty())
    cleared = ClearUnshownFields(record, searched, ShownFields());
  form_.Save(record, name, spec_.nameRule);
  if (!spec_.colourBoxes.empty()) record.Farbe = GetFarbe();
  for (const FixedField& f : spec_.fixed) record.*FindAgentField(f.field).text = f.value;
  SaveMore(record);
  // Logged after SaveMore, because that may still change the agent's name.
  if (cleared.empty()) return;
  std::string list;
  for (const std::string& c : cleared) list += (list.empty() ? "" : ", ") + c;
  TheLogger().Log("Agent " + record.Agentname + " (" + spec_.marketKey +
                  "): Kriterien entfernt, die der Dialog nicht zeigt: " + list);
}

// Controls a dialog adds itself are not listed. If it names their fields in SearchedFields, they
// are cleared as well, and its SaveMore has to write them again.
std::vector<std::string> AgentDialog::ShownFields() const {
  std::vector<std::string> shown;
  for (const FieldBinding& row : spec_.fields) {
    if (row.field) shown.emplace_back(row.field);
    if (row.cache) shown.emplace_back(row.cache);
  }
  for (const FixedField& f : spec_.fixed) shown.emplace_back(f.field);
  if (!spec_.colourBoxes.empty()) shown.emplace_back("Farbe");
  return shown;
}

// The dialog's own check runs only when the table's check found nothing, so one message is shown
// at a time.
void AgentDialog::OnOK() {
  std::string fault = form_.Check();
  if (fault.empty()) fault = CheckForm();
  if (!fault.empty()) {
    host_.ShowMessage(this, kInvalidInputCaption, fault, 20);
    return;
  }
  AgentOkRequest request;
  request.marketKey = spec_.marketKey;
  request.editing = editing_;
  request.oldId = oldId_;
  // A borrowed pointer: the dialog keeps ownership, and it is null for a new agent.
  request.edited = edited_.get();
  // Without a colour button the request's colour is left unset, since the user had no way to
  // choose one.
  if (spec_.colourButtonId) request.colour = colour_;
  request.fill = [this](suchparameter& record) { SaveForm(record); };
  request.log = spec_.okLog;
  // An exception must not leave this function, because Qt does not support exceptions thrown out
  // of a slot.
  try {
    // Assigned only when the call returns. A throw leaves resultId_ as it was, and the dialog
    // stays open.
    resultId_ = RunAgentOk(host_, request).newId;
  } catch (const std::exception& e) {
    const std::string what = std::string(e.what()).substr(0, kMaxErrorText);
    TheLogger().LogError(std::string(spec_.className) + "::OnOK", "", what);
    host_.ShowMessage(this, "Fehler", what, 0);
    return;
  } catch (...) {
    TheLogger().LogError(std::string(spec_.className) + "::OnOK", "", "unbekannter Fehler");
    host_.ShowMessage(this, "Fehler", "Der Agent konnte nicht angelegt werden.", 0);
    return;
  }
  accept();
}

void AgentDialog::OnCopyAsNewAgent() {
  const bool wasEditing = editing_;
  // Switched off before OnOK, which copies the flag into the request and reads it again in
  // SaveForm. After success it stays off; the empty result id below is the sign that nothing was
  // filed.
  editing_ = false;
  OnOK();
  // Kept back by a check: the dialog goes on as it was opened.
  if (resultId_.empty()) editing_ = wasEditing;
}
