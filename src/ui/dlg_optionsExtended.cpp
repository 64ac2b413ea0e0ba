/*
 * Builds the dialog for the extended settings and moves them between its controls and theConfig.
 * The constructor creates the controls, OnInitDialog styles them once and calls ShowSettings to
 * fill them, and OK runs StoreSettings before the settings file is written. The five account rows
 * are driven by one table, which pairs each label and edit with its settings field, so building,
 * showing and storing all walk the same order. Position i in that table is also position i in
 * accountEdits_.
 */
#include "ui/dlg_optionsExtended.h"

#include <tuple>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include "config/ApplicationConfig.h"
#include "config/CustomerData.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/OptionTreeSettings.h"
#include "ui/SettingsDialogKit.h"
#include "ui/TypedTextCheck.h"

namespace {

// One text of the account rows: its label, its edit, the settings field.
struct AccountField {
  // Control ids: the label is looked up again by its id in OnInitDialog, while the edit is reached
  // through accountEdits_.
  int labelId, editId;
  const char* label;
  // Pointer to member, so one loop can read or write whichever text of theConfig the row names.
  std::string ApplicationConfig::*field;
  // True shows dots instead of the typed characters; the text is read and stored like the others.
  bool secret;
};
// The row index is the index into accountEdits_, which holds five entries: a further row here
// needs a larger array in the header.
constexpr AccountField kAccountFields[] = {
    {1801, 1796, "Kundennummer", &ApplicationConfig::ClientID, false},
    {1802, 1797, "Kundenschlüssel", &ApplicationConfig::ClientKey, true},
    {1803, 1798, "Support-Server", &ApplicationConfig::SupportFtpHost, false},
    {1804, 1799, "Support-Benutzer", &ApplicationConfig::SupportFtpUser, false},
    {1805, 1800, "Support-Passwort", &ApplicationConfig::SupportFtpPassword, true},
};

}  // namespace

dlg_optionsExtended::dlg_optionsExtended(QWidget* parent) : ColorDialog(parent) {
  setWindowTitle(QStringLiteral("Erweiterte Einstellungen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(DluX(300), DluY(172));

  const QFont font = this->font();
  const std::string mobile = kMobileMarketName;
  spider_ = MakeSettingsCheck(this, 1792, mobile + " über Server", font);
  spider_->setGeometry(DluX(7), DluY(7), DluX(286), DluY(10));
  partner_ = MakeSettingsCheck(this, 1793, mobile + " direkt", font);
  partner_->setGeometry(DluX(7), DluY(20), DluX(286), DluY(10));
  MakeSettingsLabel(this, 1794, "(Mehrfachauswahl möglich)", font)
      ->setGeometry(DluX(17), DluY(32), DluX(276), DluY(10));
  crossRead_ = MakeSettingsCheck(
      this, 1795, mobile + "-Fahrzeuge aus beiden Quellen nur einmal anzeigen", font);
  crossRead_->setGeometry(DluX(7), DluY(50), DluX(286), DluY(10));

  // The customer data and the support upload account: nothing is built in.
  const int top = 68;
  // Rows are 15 dialog units apart: the first edit starts at 68, the fifth at 68 + 4 * 15 = 128
  // and ends at 140, inside the height of 172. The label sits 2 units lower than its edit, to line
  // up with the text in it.
  for (std::size_t i = 0; i < std::size(kAccountFields); ++i) {
    const AccountField& field = kAccountFields[i];
    const int y = top + static_cast<int>(i) * 15;
    MakeSettingsLabel(this, field.labelId, field.label, font)->setGeometry(DluX(7), DluY(y + 2), DluX(80), DluY(10));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(ControlName(field.editId));
    if (field.secret) edit->setEchoMode(QLineEdit::Password);
    edit->setGeometry(DluX(90), DluY(y), DluX(203), DluY(12));
    accountEdits_[i] = edit;
  }
  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, 155, 228, 150);
  connect(ok_, &QPushButton::clicked, this, &dlg_optionsExtended::OnBnClickedOk);
}

dlg_optionsExtended::~dlg_optionsExtended() = default;

bool dlg_optionsExtended::OnInitDialog() {
  // The flag is set before the work starts, so a second call returns at once and cannot overwrite
  // what the dealer has typed by filling the controls again.
  if (initialised_) return true;
  initialised_ = true;
  SetBackgroundColour(ColorDialogGrey());
  setWindowIcon(QApplication::windowIcon());
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  style_ = std::make_unique<DialogStyle>(this);
  // The ids must be those the constructor gave out, because the result of each lookup is used
  // directly.
  for (int id : {1792, 1793, 1795}) FindControl<QWidget>(this, id)->setFont(style_->GetNormalFont());
  for (const AccountField& field : kAccountFields) {
    auto* row = FindControl<CColorStatic>(this, field.labelId);
    row->SetBkColor(ColorDialogGrey());
    row->SetTextColor(ColorBlack2());
    row->setFont(style_->GetNormalFont());
  }
  auto* label = FindControl<CColorStatic>(this, 1794);
  label->SetBkColor(ColorDialogGrey());
  label->SetTextColor(ColorBlack2());
  label->setFont(style_->GetNormalFont());
  ShowSettings();
  return true;
}

void dlg_optionsExtended::ShowSettings() {
  spider_->setChecked(theConfig.useMobileOverSpider);
  partner_->setChecked(theConfig.useMobileOverPartner);
  crossRead_->setChecked(theConfig.useMobilePartnerAndSpiderCrossReadFiltering);
  for (std::size_t i = 0; i < std::size(kAccountFields); ++i)
    accountEdits_[i]->setText(ToQString(theConfig.GetText(kAccountFields[i].field)));
}

// Changes theConfig in memory only; OnBnClickedOk does the saving, so another caller has to save
// for itself.
void dlg_optionsExtended::StoreSettings() {
  theConfig.useMobileOverSpider = spider_->isChecked();
  theConfig.useMobileOverPartner = partner_->isChecked();
  theConfig.useMobilePartnerAndSpiderCrossReadFiltering = crossRead_->isChecked();
  // Blanks around a pasted id or key are not part of it.
  for (std::size_t i = 0; i < std::size(kAccountFields); ++i)
    theConfig.SetText(kAccountFields[i].field, FromQString(accountEdits_[i]->text().trimmed()));
  // Services that found the data missing may say so again.
  ForgetCustomerDataRefusals();
}

void dlg_optionsExtended::OnBnClickedOk() {
  // A refused text leaves before anything is stored: the dialog stays open and theConfig keeps its
  // old values.
  if (RefuseUnstorableText(this)) return;
  StoreSettings();
  // Saved at once: the switches must not depend on a later save.
  theConfig.SaveAndLog();
  accept();
}

