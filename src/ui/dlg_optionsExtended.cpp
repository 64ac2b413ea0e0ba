#include "ui/dlg_optionsExtended.h"

#include <tuple>
#include <QApplication>
#include <QCheckBox>

#include "config/ApplicationConfig.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/OptionTreeSettings.h"
#include "ui/SettingsDialogKit.h"

dlg_optionsExtended::dlg_optionsExtended(QWidget* parent) : ColorDialog(parent) {
  setWindowTitle(QStringLiteral("Erweiterte Einstellungen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(DluX(300), DluY(96));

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

  std::tie(ok_, cancel_) = MakeOkCancelButtons(this, 155, 228, 73);
  connect(ok_, &QPushButton::clicked, this, &dlg_optionsExtended::OnBnClickedOk);
}

dlg_optionsExtended::~dlg_optionsExtended() = default;

bool dlg_optionsExtended::OnInitDialog() {
  if (initialised_) return true;
  initialised_ = true;
  SetBackgroundColour(ColorDialogGrey());
  setWindowIcon(QApplication::windowIcon());
  ok_->ApplyOkStyle();
  cancel_->ApplyCancelStyle();
  style_ = std::make_unique<DialogStyle>(this);
  for (int id : {1792, 1793, 1795}) FindControl<QWidget>(this, id)->setFont(style_->GetNormalFont());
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
}

void dlg_optionsExtended::StoreSettings() {
  theConfig.useMobileOverSpider = spider_->isChecked();
  theConfig.useMobileOverPartner = partner_->isChecked();
  theConfig.useMobilePartnerAndSpiderCrossReadFiltering = crossRead_->isChecked();
}

void dlg_optionsExtended::OnBnClickedOk() {
  StoreSettings();
  // Saved at once: the switches must not depend on a later save.
  theConfig.SaveAndLog();
  accept();
}

