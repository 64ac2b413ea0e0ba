// The main window's offers: the exposé generator that "Angebot erstellen..."
// of the hit lists and the Parkdeck window reach through the vehicle actions,
// with its dialog, and the local detail page of fresh Mobile hits. The work
// is done in actions/; this file gives it the window's dialog and message box.
#include <optional>
#include <utility>

#include "actions/ExposeGenerator.h"
#include "actions/LocalDetailPage.h"
#include "actions/VehicleActions.h"
#include "app/TamaroDlg.h"
#include "config/PageOpener.h"
#include "core/Product.h"
#include "core/UserMessage.h"
#include "dialogs/actions/dlg_expose.h"
#include "ui/ODMessageBox.h"

struct TamaroDlg::OfferParts {
  explicit OfferParts(ExposeGenerator::Hooks hooks) : generator(std::move(hooks)) {}
  ExposeGenerator generator;
};

void TamaroDlg::InstallOffers() {
  if (offerParts_) return;
  ExposeGenerator::Hooks hooks;
  hooks.runDialog = [this](const ExposeValues& values) -> std::optional<ExposeValues> {
    dlg_expose dlg({}, this);
    dlg.SetValues(values);
    if (dlg.DoModal() != IDOK) return std::nullopt;
    return dlg.Result();
  };
  hooks.showMessage = [](const std::string& text) { ShowUserMessage(text, GetProductName(), 0); };
  hooks.openUrl = [this](const std::string& url) {
    if (openUrl_) openUrl_(url);
    else StartOpenUrlThread(url);
  };
  offerParts_ = std::make_shared<OfferParts>(std::move(hooks));
  // Only the offer is ours; the other neighbours stay as they are.
  VehicleActionNeighbours neighbours = vehicleActions_->Neighbours();
  neighbours.offer = &offerParts_->generator;
  SetVehicleActionNeighbours(neighbours);
  SetLocalDetailPageFunction(ShowLocalDetailPageFor);
}
