// The Classic Driver dialog offscreen on a recording host: an agent of the
// test agent file shown and changed, the record and both addresses built for
// it, the untouched default record, the price steps, the model list that
// follows the make, the racing-car option, and a screenshot.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../search/MarketPageFixture.h"
#include "MarketDialogTestSupport.h"
#include "agents/AgentSearchThread.h"
#include "core/DataFolders.h"
#include "core/Logger.h"
#include "core/MarketHosts.h"
#include "dialogs/autoscout/dlg_classicdriver.h"
#include "platform/FsPath.h"
#include "platform/HttpRedirect.h"
#include "platform/Sleeper.h"
#include "search/MarketSearch.h"
#include "support/RecordingReceiver.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestSleepers.h"

namespace {

// Fixture for the tests below, which share one pattern: open the dialog on the recording host, set
// controls by id, call OnOK directly and read the filed record back from the host. It adds no
// members, so the host, the stored agents and the helpers come from its base and the support
// headers.
class ClassicDriverDialog : public MarketDialogTest {};

// Control ids as plain int enumerators, so they convert without a cast where an int id is wanted.
// The numbers hold for this dialog only: 1091 is the sound box here but a month list in the
// easyautosale dialog.
enum : int { kName = 1121, kMake = 1004, kModel = 1005, kFrom = 1589, kTo = 1011, kRacing = 1590,
             kBalloon = 1094, kSound = 1091, kMail = 1093, kRecipient = 1453 };

}  // namespace

TEST_F(ClassicDriverDialog, AnEditedAgentIsShownChangedAndReplacedWithItsAddresses) {
  suchparameter stored = Stored("CLASSIC001");
  // A colour other than the default 0xFFFFFF, so the check after OK can tell a kept colour from a
  // reset one.
  stored.Agentenfarbe = 0x00C0FF;
  // The host must hold the stored agents before OK, because the edit replaces CLASSIC001 among
  // them and the test looks for its removal.
  host.agents = agents;
  const auto d = Open<dlg_classicdriver>(&stored);
  const ShownField shown[] = {
      {kName, "Alfa"}, {kMake, "Alfa Romeo"}, {kModel, "1900"}, {kFrom, "10.000"}, {kTo, "50.000"},
      {kRacing, "0"},  {kBalloon, "1"},       {kSound, "1"},    {kMail, "0"},     {kRecipient, ""},
  };
  ExpectShown(d.get(), shown);

  Put(d.get(), kName, "");
  Put(d.get(), kMake, "Abarth");
  Put(d.get(), kModel, "124 Spider");
  Put(d.get(), kFrom, "15.000");
  Put(d.get(), kTo, "2.000.000");
  Tick(d.get(), kRacing, true);
  Tick(d.get(), kSound, false);
  Put(d.get(), kRecipient, "einkauf@example.de");
  d->OnOK();
  // gtest evaluates the streamed text only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(host.messages.empty()) << host.messages.front();
  const suchparameter& a = Filed(*d);
  EXPECT_EQ(a.Agentname, "Abarth");  // an emptied name: the make alone
  EXPECT_EQ(a.Marke, "Abarth");
  EXPECT_EQ(a.Model, "124 Spider");
  EXPECT_EQ(a.Preisvon, "15.000");
  EXPECT_EQ(a.Preisbis, "2.000.000");
  EXPECT_EQ(a.Platzhalter1, 1);
  EXPECT_EQ(a.DoPlaySound, 0);
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.emailRecipient, "einkauf@example.de");
  EXPECT_EQ(a.Boerse, "Classic Driver");
  EXPECT_EQ(a.Agentenfarbe, 0x00C0FFu);  // the row colour stays
  // The search address carries numeric ids for make and model, while the record keeps the names.
  // The thousands dots are dropped, so "2.000.000" becomes price_to=2000000, and the ticked racing
  // box adds competition=1.
  EXPECT_EQ(a.searchUrl,
            "https://www.classicdriver.com/de/api/search/cars/?make=302&model=900002"
            "&price_from=15000&price_to=2000000&nit=500&competition=1");
  // The second address uses names instead of ids, with the space in "124 Spider" turned into a
  // hyphen. The racing option leaves no trace in it.
  EXPECT_EQ(a.secondUrl,
            "https://www.classicdriver.com/de/cars/Abarth/124-Spider?price_from=15000&price_to=2000000"
            "&currency=EUR&page=1");
  // The old agent is retired right behind the new one.
  ASSERT_EQ(host.hitsRemoved, std::vector<std::string>{"CLASSIC001"});
  // Exactly one start is expected, for the record just filed.
  EXPECT_EQ(host.started, std::vector<std::string>{a.ID});
}

TEST_F(ClassicDriverDialog, AnUntouchedNewDialogGivesTheDefaultRecord) {
  const auto d = Open<dlg_classicdriver>();
  d->OnOK();
  ASSERT_EQ(host.agents.size(), 1u);
  const suchparameter& a = *host.agents[0];
  // Unset text fields hold the word "(beliebig)" rather than an empty string, and that includes
  // the agent name.
  for (const std::string* text : {&a.Agentname, &a.Marke, &a.Model, &a.Preisvon, &a.Preisbis})
    EXPECT_EQ(*text, "(beliebig)");
  EXPECT_EQ(a.DoShowBallon, 1);
  EXPECT_EQ(a.DoPlaySound, 1);
  EXPECT_EQ(a.DoSendEmail, 0);
  EXPECT_EQ(a.Platzhalter1, 0);
  EXPECT_EQ(a.Boerse, "Classic Driver");
  EXPECT_EQ(a.Agentenfarbe, 0xFFFFFFu);
  EXPECT_EQ(d->ResultId(), a.ID);
}

TEST_F(ClassicDriverDialog, AMakeAloneNamesTheAgent) {
  struct Case {
    const char* typed;
    const char* make;
    const char* name;
  };
  // With an empty name the make is used, even when the make is itself "(beliebig)". A typed name
  // wins over the make.
  for (const Case& c : {Case{"", "Abarth", "Abarth"}, Case{"", "(beliebig)", "(beliebig)"},
                        Case{"Mein Abarth", "Abarth", "Mein Abarth"}}) {
    // Each pass needs an emptied host, since it expects exactly one agent and reads it at index 0.
    ResetHost();
    const auto d = Open<dlg_classicdriver>();
    Put(d.get(), kName, c.typed);
    Put(d.get(), kMake, c.make);
    d->OnOK();
    ASSERT_EQ(host.agents.size(), 1u);
    EXPECT_EQ(host.agents[0]->Agentname, c.name) << c.make;
    EXPECT_EQ(host.agents[0]->Model, "(beliebig)");
  }
}

TEST_F(ClassicDriverDialog, ThePriceStepsAndTheirRestore) {
  // The expected list is built in runs with different strides: 1 + 10 + 2 + 12 + 1 + 16 + 13 + 3 =
  // 58 entries. The gaps matter further down, because 20.000 and 90.000 are not steps.
  std::vector<std::string> steps{"(beliebig)"};
  for (int k = 1; k <= 10; ++k) steps.push_back(std::to_string(k) + ".000");
  steps.push_back("15.000");
  steps.push_back("25.000");
  for (int k = 30; k <= 85; k += 5) steps.push_back(std::to_string(k) + ".000");
  steps.push_back("95.000");
  for (int k = 100; k <= 175; k += 5) steps.push_back(std::to_string(k) + ".000");
  for (int k = 200; k <= 500; k += 25) steps.push_back(std::to_string(k) + ".000");
  for (const char* s : {"1.000.000", "1.200.000", "2.000.000"}) steps.push_back(s);
  // Checks the loops above first, so a slip in the expectation is not mistaken for a wrong list in
  // the dialog.
  ASSERT_EQ(steps.size(), 58u);
  const auto d = Open<dlg_classicdriver>();
  EXPECT_EQ(Entries(d.get(), kFrom), steps);
  EXPECT_EQ(Entries(d.get(), kTo), steps);

  // A stored step shows again and is stored again; one that is no step
  // (any longer) falls back to "(beliebig)".
  struct Case {
    const char* stored;
    const char* shown;
  };
  // The data folders have to exist before the dialogs of the loop open, because the run log read
  // at the end lies in them.
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  // A stored price must match an entry as whole text: "2" does not find "2.000", and 20.000 is not
  // moved to a neighbouring step such as 15.000 or 25.000.
  for (const Case& c : {Case{"2.000.000", "2.000.000"}, Case{"20.000", "(beliebig)"},
                        Case{"90.000", "(beliebig)"}, Case{"5.000", "5.000"}, Case{"2", "(beliebig)"}}) {
    ResetHost();
    suchparameter stored = Stored("CLASSIC001");
    stored.Preisbis = c.stored;
    stored.Preisvon = c.stored;
    const auto e = Open<dlg_classicdriver>(&stored);
    EXPECT_EQ(Shown(e.get(), kTo), c.shown) << c.stored;
    EXPECT_EQ(Shown(e.get(), kFrom), c.shown) << c.stored;
    e->OnOK();
    ASSERT_FALSE(host.agents.empty());
    // OK files what is shown, not what was stored, so an agent opened with 20.000 leaves the
    // dialog with "(beliebig)".
    EXPECT_EQ(host.agents.back()->Preisbis, c.shown) << c.stored;
  }
  // A price that found no step leaves a line in the run log.
  const std::string log = ReadFileBytes(ToFsPath(GetLogsFolder()) / TheLogger().RunLogName());
  // The search covers the field name, the rejected price and the value chosen instead, so changing
  // the wording of the log line breaks this check.
  EXPECT_NE(log.find("dlg_classicdriver Preisbis \"20.000\" steht nicht in der Liste, gewählt: (beliebig)"),
            std::string::npos);
  // Only the start of the message is searched for, without a field name, so a line about either
  // price field would be caught.
  EXPECT_EQ(log.find("\"2.000.000\" steht nicht"), std::string::npos);
}

TEST_F(ClassicDriverDialog, TheModelListFollowsEveryMakeChange) {
  const auto d = Open<dlg_classicdriver>();
  EXPECT_EQ(Entries(d.get(), kModel), std::vector<std::string>{"(beliebig)"});
  // Chosen by program (as by the keyboard), without the list being opened.
  FindControl<QComboBox>(d.get(), kMake)->setCurrentIndex(
      FindControl<QComboBox>(d.get(), kMake)->findText(QStringLiteral("Abarth")));
  // The models are ordered as text, not as numbers, which puts "1000" before "124 Spider" and
  // "Simca 1300" last.
  EXPECT_EQ(Entries(d.get(), kModel),
            (std::vector<std::string>{"(beliebig)", "1000", "124 Spider", "2000", "750 Zagato", "Simca 1300"}));
  EXPECT_EQ(Shown(d.get(), kModel), "(beliebig)");
  // Going back to no make must empty the model list again, or a model of the former make could
  // still be picked.
  Put(d.get(), kMake, "(beliebig)");
  EXPECT_EQ(Entries(d.get(), kModel), std::vector<std::string>{"(beliebig)"});
  // The make list: "(beliebig)" first, then the lookup's makes sorted.
  const std::vector<std::string> makes = Entries(d.get(), kMake);
  // Guards the two index reads that follow.
  ASSERT_GT(makes.size(), 2u);
  EXPECT_EQ(makes[0], "(beliebig)");
  EXPECT_EQ(makes[1], "Abarth");
}

TEST_F(ClassicDriverDialog, TheRacingCarOptionSurvivesAnEdit) {
  // The racing option and the balloon flag are both set opposite to the values of an untouched
  // dialog, so showing defaults instead of the record would fail.
  suchparameter stored = Stored("CLASSIC001");
  stored.Platzhalter1 = 1;
  stored.DoShowBallon = 0;
  host.agents = agents;
  const auto d = Open<dlg_classicdriver>(&stored);
  EXPECT_EQ(Shown(d.get(), kRacing), "1");
  EXPECT_EQ(Shown(d.get(), kBalloon), "0");
  d->OnOK();
  const suchparameter& a = Filed(*d);
  EXPECT_EQ(a.Platzhalter1, 1);
  EXPECT_EQ(a.DoShowBallon, 0);
  EXPECT_NE(a.searchUrl.find("&competition=1"), std::string::npos);
  // An unknown stored model leaves the model list at "(beliebig)".
  stored.Model = "Tipo 33";
  const auto e = Open<dlg_classicdriver>(&stored);
  // The make is restored even though its model is not found; only the model falls back.
  EXPECT_EQ(Shown(e.get(), kMake), "Alfa Romeo");
  EXPECT_EQ(Shown(e.get(), kModel), "(beliebig)");
}

// An agent made in the dialog runs its search thread against a local
// Classic Driver; the listing reaches the agent's owner window as a hit.
TEST_F(ClassicDriverDialog, AnAgentFromTheDialogSearchesALocalServerAndReportsItsHit) {
  ScopedDataDir data;
  ASSERT_TRUE(CreateDataFolders());
  TestHttpServer srv;
  const MarketHosts hosts;
  // Each redirect maps a host address to the local origin, joined by "=". The addresses in the
  // agent keep the public host, as the check of secondUrl shows.
  ScopedHttpRedirects redirect("https://" + hosts.classicDriver + "=" + srv.Origin());
  InstantSleeper instant;
  ScopedSleeper sleeper(&instant);
  RecordingReceiver receiver;
  AgentSearchThreads threads(nullptr);
  std::shared_ptr<suchparameter> running;
  host.owner = &receiver;
  // OnOK reaches this callback through the host. The record is kept in running before the launch,
  // because the server handler dereferences it as soon as the first request arrives.
  host.start = [&](const std::shared_ptr<suchparameter>& a) {
    running = a;
    // A failed ASSERT leaves only this lambda, not the test, so the test body goes on after OnOK.
    ASSERT_TRUE(threads.Launch(a, SearchProcedure::ClassicDriver, SuchClassicDriver));
  };
  // The handler must be in place before OnOK, which starts the search.
  srv.OnRequest([&running](const RecordedRequest&) {
    // One pass: the agent is told to end while its answer goes out.
    running->command.store(AgentCommand::Break);
    return TestHttpResponse::Text(ClassicAnswer("1", {ClassicListing({})}), "application/json");
  });

  const auto d = Open<dlg_classicdriver>();
  Put(d.get(), kMake, "Abarth");
  Put(d.get(), kTo, "100.000");
  d->OnOK();
  ASSERT_TRUE(running);
  // Polls until the search thread has ended, for at most 60 seconds, so a hanging thread fails the
  // test instead of blocking the run.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (threads.LivingCount() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(threads.LivingCount(), 0) << "the search thread did not end";

  // At least one request is asked for, not exactly one; only the first is compared.
  ASSERT_GE(srv.Requests().size(), 1u);
  // Criteria left at "(beliebig)" add no parameter: model, price_from and competition are all
  // absent.
  EXPECT_EQ(srv.Requests()[0].target, "/de/api/search/cars/?make=302&price_to=100000&nit=500");
  EXPECT_EQ(running->secondUrl, "https://" + hosts.classicDriver + "/de/cars/Abarth?price_to=100000&page=1");
  const auto hits = receiver.Hits();
  // The hits are read only after the thread has ended, so none can still be on its way from it.
  // The values below are those of the listing built with no overrides.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(ReadHitValue(hits[0], "autoid"), "1234");
  EXPECT_EQ(ReadHitValue(hits[0], "autopreis"), "45.000 EUR");
}

TEST_F(ClassicDriverDialog, Screenshot) {
  const suchparameter stored = Stored("CLASSIC001");
  const auto d = Open<dlg_classicdriver>(&stored);
  Screenshot(d.get(), "dlg_classicdriver.png");
}
