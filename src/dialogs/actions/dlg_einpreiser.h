#pragma once
// "Fahrzeug einpreisen": asks the maker's pricing service for a price
// proposal for one hit. The vehicle actions run it modally through
// EinpreiserDialogRunner (the PricingDialog of VehicleActionNeighbours.h).
//
// OnInitDialog shows the vehicle's data and starts one EinpreiserRequest; the
// progress bar sweeps while it runs. The result comes back on the UI thread
// (OnPricingResult): a proposal shows "Preisvorschlag" and "Marge" and the
// button "Übernehmen", an error the red text (and a pricing log line).
// "Übernehmen" hands back the proposal, the margin and the pricing id;
// "Abbrechen" (also Esc and the close box) cancels the request, whose late
// result then reaches no dialog - also not one that is gone.
//
// UI thread only. The dialog owns its request; the worker never waits for it.
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "actions/EinpreiserMessages.h"
#include "actions/VehicleActionNeighbours.h"
#include "ui/ColorDialog.h"

class CButtonST;
class CColorStatic;
class DialogStyle;
class EinpreiserRequest;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

class dlg_einpreiser : public ColorDialog {
  Q_OBJECT
 public:
  // Control ids.
  static constexpr int kStatusId = 1789;
  static constexpr int kProgressId = 1790;
  static constexpr int kFeaturesId = 1788;
  static constexpr int kApplyId = 3;
  static constexpr int kCancelId = 2;
  // The value fields: make, model, first registration, mileage, power, fuel,
  // gearbox, emission class.
  static constexpr int kValueIds[8] = {1779, 1780, 1781, 1782, 1783, 1784, 1785, 1786};

  static constexpr const char* kWaitingText =
      "Ein Preisvorschlag wird ermittelt.\r\nBitte haben Sie einen Augenblick Gedult.";
  static constexpr const char* kErrorText = "Es ist ein Fehler aufgetreten.\nEinpreisung nicht möglich";

  explicit dlg_einpreiser(QWidget* parent = nullptr);
  ~dlg_einpreiser() override;

  // The vehicle to price; before the dialog runs.
  void SetCarContainer(const CarContainer& vehicle);

  // Styles the dialog, shows the vehicle and starts the request; once.
  bool OnInitDialog() override;
  void ShowVehicleData();
  // The request's result (UI thread); ignored once the dialog was closed.
  void OnPricingResult(const EinpreiserResult& result);
  void OnBnClickedApply();
  void OnBnClickedCancel();

  // After "Übernehmen": the proposal and the margin ("12.500 €") and the id.
  const std::string& Proposal() const { return proposal_; }
  const std::string& Margin() const { return margin_; }
  const std::string& PricingId() const { return pricingId_; }
  // The request while the dialog holds one (tests wait for its worker).
  EinpreiserRequest* Request() const { return request_.get(); }
  const std::optional<EinpreiserResult>& Result() const { return result_; }

 protected:
  void reject() override;

 private:
  void Tick();

  bool initialised_ = false;
  bool closed_ = false;
  std::optional<EinpreiserVehicle> vehicle_;
  std::string emissionClass_;
  std::unique_ptr<EinpreiserRequest> request_;
  std::optional<EinpreiserResult> result_;
  std::string proposal_, margin_, pricingId_;
  int busy_ = 0;
  std::unique_ptr<DialogStyle> style_;
  CColorStatic* values_[8];
  QPlainTextEdit* features_;
  CColorStatic* status_;
  QProgressBar* progress_;
  QTimer* timer_;
  CButtonST* apply_;
  CButtonST* cancel_;
};

// The pricing dialog of the vehicle actions: runs dlg_einpreiser modally.
class EinpreiserDialogRunner : public PricingDialog {
 public:
  explicit EinpreiserDialogRunner(QWidget* parent) : parent_(parent) {}
  PricingOutcome Run(const CarContainer& vehicle) override;

 private:
  QPointer<QWidget> parent_;
};
