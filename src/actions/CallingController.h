#pragma once
// Calling a hit's seller.
//
// CallingController is what the hit lists, the sort list, the balloons, the
// multi-line rows and the Parkdeck window call; the main window installs one
// (TamaroDlg::SetCallingController). SellerCallingController is the program's
// one: it picks the number, lets the dealer choose when the hit carries a
// second one, dials it with PhoneDialer, and re-reads a missing number of an
// AutoScout24 or Mobile hit from the listing.
//
// Thread: the UI thread. The re-reading runs through CallingHooks::runReload,
// which the main window runs on its PhoneReloadWorker and whose answer it
// hands back on the UI thread; tests run it at once. The worker reads its own
// copy of the hit; what it learnt besides the number (an AutoScout24 hit's
// refreshed page address) reaches the caller's shared record on the UI thread
// while that record lives. The controller keeps no state of its own; the
// hooks and the reloader are given and outlive it.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "actions/PhoneDialer.h"
#include "core/CarContainer.h"

class ApplicationConfig;

class CallingController {
 public:
  virtual ~CallingController() = default;
  virtual void CallSeller(const CarContainer& hit) = 0;
  // The same for a hit the caller holds shared: a re-read may update the
  // record itself. By default the record is called as it stands.
  virtual void CallSellerOf(const std::shared_ptr<CarContainer>& hit) {
    if (hit) CallSeller(*hit);
  }
};

// Reads a hit's missing number afresh (actions/PhoneNumberReloader.h); may
// run on a worker with its own copy of the hit.
class PhoneNumberSource {
 public:
  virtual ~PhoneNumberSource() = default;
  // The number, empty when none was found.
  virtual std::string TryReloadPhonenumber(CarContainer& vehicle) = 0;
};

// The window side of calling.
struct CallingHooks {
  // Shows the choice of up to three numbers modally; a click on one dials it
  // through the function handed over.
  std::function<void(const std::string& n1, const std::string& n2, const std::string& n3,
                     const std::function<void(const std::string&)>& dial)>
      chooseNumber;
  // The program's message box (text, extra height).
  std::function<void(const std::string& text, int extraHeight)> showMessage;
  // Runs `work` away from the UI thread and hands its result to `done` on the
  // UI thread. Unset: both run at once.
  std::function<void(std::function<std::string()> work, std::function<void(const std::string&)> done)> runReload;
};

class SellerCallingController final : public CallingController {
 public:
  SellerCallingController(const ApplicationConfig& config, PhoneNumberSource* reloader, CallingHooks hooks,
                          SkypeCaller* skype = nullptr);

  void CallSeller(const CarContainer& hit) override;
  void CallSellerOf(const std::shared_ptr<CarContainer>& hit) override;
  // The number re-read for the hit (on the calling thread).
  std::string TryReloadPhonenumber(CarContainer& vehicle);
  // Dials one number and tells the dealer when the call could not be started.
  void DialAndReport(const std::string& number);
  // Whether a missing number of this market may be re-read.
  static bool MayReload(const std::string& marketKey);

  static constexpr const char* kNoNumberMessage = "Es konnte keine Telefonnummer ermittelt werden.";
  static constexpr int kNoNumberExtraHeight = 30;

  void SetHooks(CallingHooks hooks) { hooks_ = std::move(hooks); }

 private:
  // `record`: the caller's shared hit (may be empty), which gets the re-read
  // page address back.
  void Call(const CarContainer& hit, std::weak_ptr<CarContainer> record);

  const ApplicationConfig& config_;
  PhoneNumberSource* reloader_;
  CallingHooks hooks_;
  SkypeCaller* skype_;
};
