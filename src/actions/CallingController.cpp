/*
 * Turns a hit into a phone call. Both CallSeller forms end in Call, which offers a choice of
 * numbers, dials the first, re-reads a missing one or reports that there is none. A re-read is
 * split into work and done, which share one copy of the hit, so done must not start before work
 * has returned.
 */
#include "actions/CallingController.h"

#include <utility>

#include "config/ApplicationConfig.h"
#include "core/RecordConvert.h"

SellerCallingController::SellerCallingController(const ApplicationConfig& config, PhoneNumberSource* reloader,
                                                 CallingHooks hooks, SkypeCaller* skype)
    : config_(config), reloader_(reloader), hooks_(std::move(hooks)), skype_(skype) {}

bool SellerCallingController::MayReload(const std::string& marketKey) {
  // The AutoScout24 keys must match exactly, Mobile by prefix: "Mobile (" plus anything passes,
  // plain "Mobile" does not.
  return marketKey == "AutoScout24" || marketKey == "AutoScout24 (Moto)" || marketKey.starts_with("Mobile (");
}

std::string SellerCallingController::TryReloadPhonenumber(CarContainer& vehicle) {
  return reloader_ ? reloader_->TryReloadPhonenumber(vehicle) : std::string();
}

void SellerCallingController::DialAndReport(const std::string& number) {
  PhoneDialer dialer(config_, skype_);
  const DialResult result = dialer.Dial(number);
  // A failed call without an error text stays silent.
  if (!result.placed && !result.error.empty() && hooks_.showMessage) hooks_.showMessage(result.error, 0);
}

void SellerCallingController::CallSeller(const CarContainer& hit) { Call(hit, {}); }

void SellerCallingController::CallSellerOf(const std::shared_ptr<CarContainer>& hit) {
  if (hit) Call(*hit, hit);
}

void SellerCallingController::Call(const CarContainer& hit, std::weak_ptr<CarContainer> record) {
  const std::string market = hit.Boerse;
  const std::string phone1 = record_convert::Trim(hit.Telefon);
  const std::string phone2 = record_convert::Trim(hit.phone2);
  const std::string phone3 = record_convert::Trim(hit.phone3);
  // With the choice switched off a second number is ignored, even when the first is empty.
  if (!phone2.empty() && config_.choosePhoneNumber) {
    if (hooks_.chooseNumber)
      hooks_.chooseNumber(phone1, phone2, phone3, [this](const std::string& n) { DialAndReport(n); });
    return;
  }
  if (!phone1.empty()) {
    DialAndReport(phone1);
    return;
  }
  if (!MayReload(market)) {
    // No page to re-read the number from: the dealer still learns why nothing rings.
    if (hooks_.showMessage) hooks_.showMessage(kNoNumberMessage, kNoNumberExtraHeight);
    return;
  }
  // The worker reads its own copy; the record stays with its lists.
  auto copy = std::make_shared<CarContainer>(hit);
  std::function<std::string()> work = [this, copy] { return TryReloadPhonenumber(*copy); };
  // Both closures hold the copy through a shared_ptr, so an address stored by the re-read is
  // visible here. The weak record does not keep the hit alive; from CallSeller it is empty and
  // lock() gives null.
  std::function<void(const std::string&)> done = [this, copy, record = std::move(record)](const std::string& number) {
    // The worker is done with its copy: the page address it used goes to
    // the hit the dealer sees.
    if (const std::shared_ptr<CarContainer> real = record.lock())
      if (!copy->detailurl.empty()) real->detailurl = copy->detailurl;
    // A re-read number of blanks only counts as none.
    const std::string n = record_convert::Trim(number);
    if (!n.empty()) DialAndReport(n);
    else if (hooks_.showMessage) hooks_.showMessage(kNoNumberMessage, kNoNumberExtraHeight);
  };
  if (hooks_.runReload) hooks_.runReload(std::move(work), std::move(done));
  else done(work());
}
