/*
 * Shows a vehicle's data, runs one pricing request for it in the background and offers the
 * resulting price for acceptance. OnInitDialog fills the fields, starts the timer of the busy bar
 * and then the request; its callback moves to the UI thread and ends in OnPricingResult, which
 * stops the bar and shows either the price or the error. Applying and cancelling both set closed_,
 * after which a result still on its way is dropped. EinpreiserDialogRunner wraps this in a modal
 * call and passes on the accepted price and pricing id.
 */
#include "dialogs/actions/dlg_einpreiser.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include "actions/EinpreiserRequest.h"
#include "config/ApplicationConfig.h"
#include "core/Convert.h"
#include "core/Logger.h"
#include "core/TextHelpers.h"
#include "lookup/MESALookUpManager.h"
#include "platform/TextCodec.h"
#include "ui/CButtonST.h"
#include "ui/CColorStatic.h"
#include "ui/DialogStyle.h"
#include "ui/ODMessageBox.h"
#include "ui/SettingsDialogKit.h"
#include "ui/UiThread.h"

namespace {

constexpr int kTimerMs = 50;
constexpr COLORREF kErrorColour = 0x0000FF;  // red
constexpr COLORREF kBarColour = 0xBE8D5B;
constexpr COLORREF kBarBackground = 0xD2D2D2;

// The eight labels of the two columns: id, text, column (0 left, 1 right), row.
struct LabelPlace {
  int id;
  const char* text;
  int column;
  int row;
};
// The position in this table is also the index into kValueIds, values_ and the texts of
// ShowVehicleData. Moving a row here without moving it there puts a value beside the wrong label.
constexpr LabelPlace kLabels[8] = {
    {1775, "Marke", 0, 0},        {1776, "Model", 0, 1},       {1565, "Erstzulassung", 0, 2},
    {1561, "Kilometerstand", 0, 3}, {1778, "Leistung", 1, 0},    {1777, "Kraftstoffart", 1, 1},
    {1669, "Getriebeart", 1, 2},  {1662, "Schadstoffklasse", 1, 3},
};
constexpr int kFeaturesLabelId = 1787;

// A COLORREF keeps red in its lowest byte, while CSS wants red first, so the bytes are written out
// from the low end: 0xBE8D5B becomes #5b8dbe. The width of 2 with the fill '0' keeps small bytes
// at two digits.
QString RgbCss(COLORREF c) {
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

std::string Euro(long long value) { return FormatThousands(std::to_string(value)) + " €"; }

}  // namespace

dlg_einpreiser::dlg_einpreiser(QWidget* parent) : ColorDialog(parent) {
  setWindowTitle(QStringLiteral("Fahrzeug einpreisen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(DluX(364), DluY(240));
  for (int i = 0; i < 8; ++i) {
    const LabelPlace& l = kLabels[i];
    // Rows are 16 units apart, so row 3 lies at 10 + 48 = 58; the value starts 74 units right of
    // its label, at 81 or 261.
    const int x = l.column == 0 ? 7 : 187, y = 10 + 16 * l.row;
    auto* label = new CColorStatic(ToQString(l.text), this);
    label->setObjectName(ControlName(l.id));
    label->setGeometry(DluX(x), DluY(y), DluX(72), DluY(12));
    values_[i] = new CColorStatic(this);
    values_[i]->setObjectName(ControlName(kValueIds[i]));
    values_[i]->setGeometry(DluX(x + 74), DluY(y), DluX(95), DluY(12));
  }
  auto* featuresLabel = new CColorStatic(QStringLiteral("Ausstattung"), this);
  featuresLabel->setObjectName(ControlName(kFeaturesLabelId));
  featuresLabel->setGeometry(DluX(7), DluY(78), DluX(120), DluY(12));
  features_ = new QPlainTextEdit(this);
  features_->setObjectName(ControlName(kFeaturesId));
  features_->setReadOnly(true);
  features_->setGeometry(DluX(7), DluY(91), DluX(350), DluY(60));
  status_ = new CColorStatic(this);
  status_->setObjectName(ControlName(kStatusId));
  status_->setAlignment(Qt::AlignCenter);
  status_->setWordWrap(true);
  status_->setGeometry(DluX(7), DluY(156), DluX(350), DluY(36));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(ControlName(kProgressId));
  progress_->setTextVisible(false);
  progress_->setGeometry(DluX(7), DluY(196), DluX(350), DluY(5));
  apply_ = new CButtonST(QStringLiteral("Übernehmen"), this);
  apply_->setObjectName(ControlName(kApplyId));
  apply_->setGeometry(DluX(220), DluY(217), DluX(65), DluY(16));
  cancel_ = new CButtonST(QStringLiteral("Abbrechen"), this);
  cancel_->setObjectName(ControlName(kCancelId));
  cancel_->setGeometry(DluX(292), DluY(217), DluX(65), DluY(16));
  timer_ = new QTimer(this);
  timer_->setInterval(kTimerMs);
  connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
  connect(apply_, &QPushButton::clicked, this, [this] { OnBnClickedApply(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { OnBnClickedCancel(); });
}

dlg_einpreiser::~dlg_einpreiser() {
  if (request_) request_->Cancel();
}

void dlg_einpreiser::SetCarContainer(const CarContainer& vehicle) {
  vehicle_ = EinpreiserVehicle::From(vehicle);
  emissionClass_ = vehicle.EmissionClass;
}

bool dlg_einpreiser::OnInitDialog() {
  // Running the rest twice would replace request_ and start a second one.
  if (initialised_) return true;
  initialised_ = true;
  result_.reset();
  busy_ = 0;
  proposal_.clear();
  margin_.clear();
  pricingId_.clear();
  style_ = std::make_unique<DialogStyle>(this);
  setWindowIcon(QApplication::windowIcon());
  SetBackgroundColour(ColorDialogGrey());
  cancel_->ApplyCancelStyle();
  apply_->ApplyOkStyle();
  apply_->hide();
  for (CColorStatic* label : findChildren<CColorStatic*>()) {
    label->SetBkColor(ColorDialogGrey());
    label->setFont(style_->GetArialFont());
  }
  // Comes after the loop, which has just given the status line the normal font as well.
  status_->setFont(style_->GetHeavyFont());
  for (CColorStatic* value : values_) value->clear();
  progress_->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; }"
                                          "QProgressBar::chunk { background: %2; }")
                               .arg(RgbCss(kBarBackground), RgbCss(kBarColour)));
  progress_->setRange(0, 100);
  progress_->setValue(0);
  ShowVehicleData();
  timer_->start();
  if (vehicle_) {
    EinpreiserSettings settings;
    theConfig.ReadShared([&settings](const ApplicationConfig& c) {
      settings.zipCode = c.EigeneAdressePLZ;
      settings.customerId = c.ClientID;
    });
    settings.includeFeatures = theConfig.includeFeaturesForPricing;
    request_ = std::make_unique<EinpreiserRequest>(*vehicle_, settings, theMesaLookup);
    // The callback may arrive when the dialog is already destroyed. The QPointer turns null then,
    // and it is tested inside the UI call, so the dialog cannot vanish between the test and the
    // use.
    QPointer<dlg_einpreiser> self(this);
    request_->Start([self](const EinpreiserResult& result) {
      RunOnUiThread(
          [self, result] {
            if (self) self->OnPricingResult(result);
          },
          false);
    });
  }
  return true;
}

void dlg_einpreiser::ShowVehicleData() {
  if (!vehicle_) return;
  status_->setText(ToQString(kWaitingText));
  const std::string texts[8] = {vehicle_->make,  vehicle_->model, vehicle_->firstRegistration, vehicle_->mileage,
                                vehicle_->power, vehicle_->fuel,  vehicle_->gearbox,           emissionClass_};
  for (int i = 0; i < 8; ++i) values_[i]->setText(ToQString(texts[i]));
  std::string features = vehicle_->features;
  // Sorts a local copy for display only; vehicle_ keeps its own order. A text without a comma is
  // shown as it is.
  if (features.find(',') != std::string::npos) features = SortCommaList(features);
  features_->setPlainText(ToQString(features));
}

// The bar shows activity, not real progress: it takes the values 0 to 100 and starts over, so one
// sweep is 101 ticks of 50 ms, about five seconds.
void dlg_einpreiser::Tick() {
  progress_->setValue(busy_);
  if (++busy_ > 100) busy_ = 0;
}

void dlg_einpreiser::OnPricingResult(const EinpreiserResult& result) {
  // Only the first result counts. The check of closed_ is needed besides the QPointer, since a
  // closed dialog can still exist as an object.
  if (closed_ || result_) return;
  timer_->stop();
  progress_->hide();
  // Kept for a failure too, so Result() tells an error from a request that is still running.
  result_ = result;
  if (!result.Ok()) {
    TheLogger().LogPricing(result.errorCode + " : " + result.errorText);
    status_->SetTextColor(kErrorColour);
    status_->setText(ToQString(kErrorText));
    apply_->hide();
    return;
  }
  apply_->show();
  status_->setFont(style_->GetTitleFont());
  status_->SetTextColor(0x000000);
  status_->setText(ToQString("Preisvorschlag: " + Euro(result.optimalPrice) + "\nMarge: " + Euro(result.margin)));
}

void dlg_einpreiser::OnBnClickedApply() {
  proposal_.clear();
  pricingId_.clear();
  // Without a successful result the proposal and the id stay empty, though the dialog still ends
  // with IDOK.
  if (result_ && result_->Ok()) {
    proposal_ = Euro(result_->optimalPrice);
    margin_ = Euro(result_->margin);
    pricingId_ = result_->pricingId;
  }
  closed_ = true;
  timer_->stop();
  done(IDOK);
}

void dlg_einpreiser::OnBnClickedCancel() { reject(); }

// The cancel button comes here as well, so the flag, the timer and the request are dealt with in
// one place before the base class closes the dialog.
void dlg_einpreiser::reject() {
  closed_ = true;
  timer_->stop();
  if (request_) request_->Cancel();
  ColorDialog::reject();
}

PricingOutcome EinpreiserDialogRunner::Run(const CarContainer& vehicle) {
  dlg_einpreiser dlg(parent_);
  dlg.SetCarContainer(vehicle);
  PricingOutcome outcome;
  // Any end other than IDOK returns the outcome just as it was constructed; the cancelled flag is
  // cleared only below.
  if (dlg.DoModal() != IDOK) return outcome;
  outcome.cancelled = false;
  outcome.proposal = dlg.Proposal();
  outcome.pricingId = dlg.PricingId();
  return outcome;
}
