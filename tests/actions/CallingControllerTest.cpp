// Which number a call of the seller takes: the choice, the direct dial, the
// re-reading of a missing number and the dealer's message.
#include "actions/CallingController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ApplicationConfig.h"
#include "platform/Launcher.h"

namespace {

using Journal = std::vector<std::string>;

// Stands in for the re-read of a number: it notes the market of each request and returns a fixed
// answer. With pageUrl set it also writes to the record it is given, which shows whether the
// controller passed a copy or the caller's own record.
class FakeReloader : public PhoneNumberSource {
 public:
  std::string TryReloadPhonenumber(CarContainer& vehicle) override {
    asked.push_back(vehicle.Boerse);
    if (!pageUrl.empty()) vehicle.detailurl = pageUrl;
    return answer;
  }
  std::string answer;
  std::string pageUrl;  // the page address the re-read refreshes, when set
  Journal asked;
};

// One row of the decision table: the hit's market and three numbers, the dealer's choice setting,
// what a re-read would return, and the journal that must result.
struct Case {
  const char* market;
  const char* phone1;
  const char* phone2;
  const char* phone3;
  bool choose;
  const char* reloaded;
  Journal expected;  // what the dealer sees and what is dialled
};

// Runs each row with its own configuration, launcher and controller, so no row sees the calls of
// another. The rows also fix how a number is cleaned for dialling: in "+49 30/1" the plus becomes
// 00 and the blank and slash go, giving tel:0049301. Numbers offered for choice are only trimmed,
// so " 0172 2 " appears as "0172 2". Market names count in full and by case: "AutoScout24" is
// re-read, "autoscout24" and "AutoScout24 (LKW)" are not.
TEST(CallingController, CallSellerDecisionTable) {
  const char* none = SellerCallingController::kNoNumberMessage;
  const Case cases[] = {
      // A second number and the choice on: the dialog, even without phone 1.
      {"Mobile (PKW)", "0171 1", "0172 2", "", true, "", {"choose 0171 1|0172 2|"}},
      {"AutoScout24", " ", " 0172 2 ", "0173 3", true, "", {"choose |0172 2|0173 3"}},
      // Choice off or no second number: phone 1 at once.
      {"Mobile (PKW)", " 0171 1 ", "0172 2", "", false, "", {"dial tel:01711"}},
      {"Caraworld", "0171 1", "", "0173 3", true, "", {"dial tel:01711"}},
      // Phone 1 missing: never phone 2 or 3; re-read for the three markets.
      {"AutoScout24", "", "0172 2", "", false, "+49 30/1", {"reload AutoScout24", "dial tel:0049301"}},
      {"AutoScout24 (Moto)", "", "", "", false, "0301", {"reload AutoScout24 (Moto)", "dial tel:0301"}},
      {"Mobile (Motorrad)", "\t", "", "", false, "0301", {"reload Mobile (Motorrad)", "dial tel:0301"}},
      {"Mobile (PKW)", "", "", "", false, "", {"reload Mobile (PKW)", std::string("message 30 ") + none}},
      {"AutoScout24", "", "", "", true, "  ", {"reload AutoScout24", std::string("message 30 ") + none}},
      // Any other market: no re-read, and the dealer is told there is no number.
      {"Caraworld", "", "0172 2", "", false, "0301", {std::string("message 30 ") + none}},
      {"autoscout24", "", "", "", false, "0301", {std::string("message 30 ") + none}},
      {"Mobile", "", "", "", false, "0301", {std::string("message 30 ") + none}},
      {"AutoScout24 (LKW)", "", "", "", false, "0301", {std::string("message 30 ") + none}},
      {"TruckScout24 (LKW)", " ", "", "", true, "0301", {std::string("message 30 ") + none}},
  };
  for (const Case& c : cases) {
    ApplicationConfig config;
    config.choosePhoneNumber = c.choose;
    RecordingLauncher launcher;
    // Declared after the launcher, so it is destroyed first and never outlives the object it
    // points to.
    ScopedLauncher scoped(&launcher);
    FakeReloader reloader;
    reloader.answer = c.reloaded;
    Journal journal;
    CallingHooks hooks;
    // The dialling callback is ignored here, so a row that opens the choice must end without a
    // dial entry.
    hooks.chooseNumber = [&](const std::string& a, const std::string& b, const std::string& d,
                             const std::function<void(const std::string&)>&) {
      journal.push_back("choose " + a + "|" + b + "|" + d);
    };
    hooks.showMessage = [&](const std::string& text, int h) {
      journal.push_back("message " + std::to_string(h) + " " + text);
    };
    // No runReload hook is set, so the re-read and the dial after it must be finished when
    // CallSeller returns; the journal is compared right after.
    SellerCallingController controller(config, &reloader, hooks);
    CarContainer hit;
    hit.Boerse = c.market;
    hit.Telefon = c.phone1;
    hit.phone2 = c.phone2;
    hit.phone3 = c.phone3;
    controller.CallSeller(hit);
    // The lines are grouped by source, not by time: re-reads, then dials, then choices and
    // messages. Expected journals must be written in that order, and the test does not prove which
    // of two sources acted first.
    Journal seen;
    for (const std::string& market : reloader.asked) seen.push_back("reload " + market);
    // The last argument of the started command is the tel: address.
    for (const auto& argv : launcher.Calls()) seen.push_back("dial " + argv.back());
    for (const std::string& line : journal) seen.push_back(line);
    EXPECT_EQ(seen, c.expected) << c.market << " / " << c.phone1 << " / " << c.phone2;
    // The record is the caller's and stays as it was.
    EXPECT_EQ(hit.Telefon.str(), c.phone1);
  }
}

// The choice hook clicks the second number at once, and the launcher reports failure. The start
// must still have been tried, once, with "0172 2" cleaned to tel:01722, and the single message
// must name the number as dialled.
TEST(CallingController, TheChoiceDialsTheClickedNumberAndAFailedStartIsTold) {
  ApplicationConfig config;
  config.choosePhoneNumber = true;
  RecordingLauncher launcher;
  launcher.result = false;
  ScopedLauncher scoped(&launcher);
  Journal messages;
  CallingHooks hooks;
  hooks.chooseNumber = [](const std::string&, const std::string& b, const std::string&,
                          const std::function<void(const std::string&)>& dial) { dial(b); };
  hooks.showMessage = [&](const std::string& text, int) { messages.push_back(text); };
  // No number source is needed: with a second number and the choice on, the call never gets to a
  // re-read.
  SellerCallingController controller(config, nullptr, hooks);
  CarContainer hit;
  hit.Boerse = "Mobile (PKW)";
  hit.Telefon = "0171 1";
  hit.phone2 = "0172 2";
  controller.CallSeller(hit);
  ASSERT_EQ(launcher.Calls().size(), 1u);
  EXPECT_EQ(launcher.Calls()[0], (std::vector<std::string>{"xdg-open", "tel:01722"}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("01722"), std::string::npos);
}

// Holds back both halves of the re-read, the work and its completion, and runs them by hand. This
// shows that CallSeller itself neither reads nor dials, that the work only returns the number, and
// that the dial happens in the completion.
TEST(CallingController, TheReloadRunsThroughTheGivenRunnerWithACopy) {
  ApplicationConfig config;
  RecordingLauncher launcher;
  ScopedLauncher scoped(&launcher);
  FakeReloader reloader;
  reloader.answer = "0301";
  std::function<std::string()> pendingWork;
  std::function<void(const std::string&)> pendingDone;
  CallingHooks hooks;
  hooks.runReload = [&](std::function<std::string()> work, std::function<void(const std::string&)> done) {
    pendingWork = std::move(work);
    pendingDone = std::move(done);
  };
  SellerCallingController controller(config, &reloader, hooks);
  {
    // The inner block destroys the hit before the work runs, so the work must own its copy; a
    // reference kept to the hit would dangle here.
    CarContainer hit;
    hit.Boerse = "AutoScout24";
    controller.CallSeller(hit);
  }  // the record may go while the worker reads
  EXPECT_TRUE(reloader.asked.empty());
  ASSERT_TRUE(pendingWork);
  const std::string number = pendingWork();
  // The number is known by now, but dialling has to wait for the completion.
  EXPECT_TRUE(launcher.Calls().empty());
  pendingDone(number);
  ASSERT_EQ(launcher.Calls().size(), 1u);
  EXPECT_EQ(launcher.Calls()[0].back(), "tel:0301");
}

// Follows the page address that a re-read refreshes, in three cases: a shared hit that lives on, a
// shared hit released meanwhile, and a hit passed by reference. Only the first may be changed, and
// only when the completion runs, not while the work does.
TEST(CallingController, TheReReadPageAddressReachesTheSharedHitWithTheNumber) {
  ApplicationConfig config;
  RecordingLauncher launcher;
  ScopedLauncher scoped(&launcher);
  FakeReloader reloader;
  reloader.answer = "0301";
  reloader.pageUrl = "https://www.autoscout24.de/angebote/golf-neu";
  struct Pending {
    std::function<std::string()> work;
    std::function<void(const std::string&)> done;
  };
  // Requests pile up in call order, so indexes 0, 1 and 2 are the three cases below.
  std::vector<Pending> pending;
  CallingHooks hooks;
  hooks.runReload = [&](std::function<std::string()> work, std::function<void(const std::string&)> done) {
    pending.push_back({std::move(work), std::move(done)});
  };
  SellerCallingController controller(config, &reloader, hooks);
  auto hit = std::make_shared<CarContainer>();
  hit->Boerse = "AutoScout24";
  hit->detailurl = "https://www.autoscout24.de/angebote/golf-alt";
  controller.CallSellerOf(hit);
  ASSERT_EQ(pending.size(), 1u);
  const std::string number = pending[0].work();
  // The worker wrote its copy only.
  EXPECT_EQ(hit->detailurl.str(), "https://www.autoscout24.de/angebote/golf-alt");
  // The completion receives only the number, so the new address has to travel from the work to it
  // inside the controller's own callbacks.
  pending[0].done(number);
  EXPECT_EQ(hit->detailurl.str(), "https://www.autoscout24.de/angebote/golf-neu");
  ASSERT_EQ(launcher.Calls().size(), 1u);

  // A hit that went while its number was read: the number is still dialled.
  auto gone = std::make_shared<CarContainer>();
  gone->Boerse = "AutoScout24";
  controller.CallSellerOf(gone);
  ASSERT_EQ(pending.size(), 2u);
  const std::string second = pending[1].work();
  // Gives up the test's reference between work and completion; the completion must cope with a hit
  // that no longer exists.
  gone.reset();
  pending[1].done(second);
  // The count runs on from the first case: one dial there and one here.
  EXPECT_EQ(launcher.Calls().size(), 2u);

  // Called by reference: nothing to hand back, the caller's record untouched.
  CarContainer plain;
  plain.Boerse = "AutoScout24";
  controller.CallSeller(plain);
  ASSERT_EQ(pending.size(), 3u);
  // The fake puts the new address into the record it is given, so an empty detailurl in plain
  // proves that this was a copy and that nothing was written back.
  pending[2].done(pending[2].work());
  EXPECT_TRUE(plain.detailurl.empty());
}

}  // namespace
