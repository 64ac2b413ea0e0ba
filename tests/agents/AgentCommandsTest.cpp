// The rules of the agent commands: what each command text does to an agent,
// the click on the "Aktiv" box by state, the totals a deletion takes off,
// the context menus and the result-page address.
#include "agents/AgentCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One row of the click matrix: the agent before the click, the text expected to be sent and the
// agent expected afterwards. An empty command means that nothing is sent, so such a row repeats
// its state and box in the "after" fields.
struct ClickCase {
  int state;         // run state before the click
  unsigned char active;  // the box before the click
  const char* command;   // sent
  int stateAfter;
  unsigned char activeAfter;
  AgentCommand commandAfter;
};

// State text x box after the click -> command and the fields it leaves.
TEST(AgentActiveBox, ClickMatrix) {
  // State 4 stands in both halves. With a clear box the click starts the agent again and the state
  // becomes 0; with a set box it deactivates and the state stays 4. The row for state 2 is the
  // only one that leaves a command pending for the agent.
  const ClickCase cases[] = {
      // box set by the click (it was clear)
      {0, 0, "start", 0, 1, AgentCommand::None},   // erzeugt
      {1, 0, "", 1, 0, AgentCommand::None},        // gestartet
      {4, 0, "start", 0, 1, AgentCommand::None},   // angehalten
      {5, 0, "start", 0, 1, AgentCommand::None},   // zuviele
      {3, 0, "", 3, 0, AgentCommand::None},        // Fehler!
      {7, 0, "", 7, 0, AgentCommand::None},        // Bad Request
      {8, 0, "", 8, 0, AgentCommand::None},        // überarbeiten
      // box cleared by the click (it was set)
      {0, 1, "deaktivate", 0, 0, AgentCommand::None},
      {2, 1, "suspend", 4, 0, AgentCommand::Suspend},
      {4, 1, "deaktivate", 4, 0, AgentCommand::None},
      {6, 1, "deaktivate", 6, 0, AgentCommand::None},
      {3, 1, "deaktivate", 3, 0, AgentCommand::None},
  };
  for (const ClickCase& c : cases) {
    suchparameter a;
    a.state = c.state;
    a.Agentaktiv = c.active;
    a.command = AgentCommand::None;
    const std::string stateText = a.GetStateText();
    // The choice depends on the state's text, not its number, and the second argument is the box
    // as it stands after the click. For {2, 1, ...} the box was set, so false goes in and
    // "suspend" is expected.
    const std::string command = ActiveBoxCommand(stateText, c.active == 0);
    EXPECT_EQ(command, c.command) << stateText << " box " << int(c.active == 0);
    // An empty text must not be applied: ApplyAgentCommand answers false for it, as
    // BreakResumeAndUnknown checks.
    if (!command.empty()) {
      EXPECT_TRUE(ApplyAgentCommand(a, command));
    }
    EXPECT_EQ(a.state.load(), c.stateAfter) << stateText;
    EXPECT_EQ(a.Agentaktiv.load(), c.activeAfter) << stateText;
    EXPECT_EQ(a.command.load(), c.commandAfter) << stateText;
  }
}

TEST(AgentCommandTexts, StartResetsTheRunAndClearsASuspend) {
  // The fields set here get values other than those expected after "start", so a reset that is
  // dropped shows up below.
  suchparameter a;
  a.state = 4;
  a.Agentaktiv = 0;
  a.command = AgentCommand::Suspend;
  a.newHits = 7;
  a.stockHits = 3;
  a.suppressedZip = 2;
  a.roundCount = 5;
  a.visible = 0;
  EXPECT_TRUE(ApplyAgentCommand(a, "start"));
  EXPECT_EQ(a.state.load(), 0);
  EXPECT_EQ(a.command.load(), AgentCommand::None);  // an idling thread takes up its search
  EXPECT_EQ(a.Agentaktiv.load(), 1);
  EXPECT_EQ(a.started.load(), 1);
  EXPECT_EQ(a.visible, 1);
  EXPECT_EQ(a.GetHitTotal(), 0);
  EXPECT_EQ(a.suppressedZip, 0);
  EXPECT_EQ(a.roundCount.load(), 0);
}

// The steps share one agent and build on each other: "break" leaves state 4 and a pending Break,
// and "resume" has to take both back. The unknown texts come last, so that state 1 at the end
// shows they left it alone.
TEST(AgentCommandTexts, BreakResumeAndUnknown) {
  suchparameter a;
  a.state = 1;
  EXPECT_TRUE(ApplyAgentCommand(a, "break"));
  EXPECT_EQ(a.command.load(), AgentCommand::Break);
  EXPECT_EQ(a.state.load(), 4);
  EXPECT_EQ(a.Agentaktiv.load(), 0);
  EXPECT_EQ(a.started.load(), 0);
  EXPECT_TRUE(ApplyAgentCommand(a, "resume"));
  EXPECT_EQ(a.state.load(), 1);
  EXPECT_EQ(a.command.load(), AgentCommand::None);
  EXPECT_EQ(a.Agentaktiv.load(), 1);
  // Near misses on purpose: the match is case-sensitive, and the known spelling is "deaktivate",
  // so "deactivate" is refused.
  for (const char* other : {"Start", "stop", "", "deactivate"}) {
    EXPECT_FALSE(IsAgentCommand(other)) << other;
    EXPECT_FALSE(ApplyAgentCommand(a, other)) << other;
  }
  EXPECT_EQ(a.state.load(), 1);
}

// The window's totals from the stock: each hit of a known agent once, and
// once more under its suppression; hits of unknown ids are left out.
TEST(AgentTotalsOfTheStock, EachHitOfAKnownAgentByItsSuppression) {
  const auto hit = [](const char* agent, int suppression) {
    auto h = std::make_shared<CarContainer>();
    h->AgentID = agent;
    h->SuppressionType = suppression;
    return h;
  };
  // A has four hits (none, duplicate, spare part twice) and B has two (zip, duplicate), which
  // gives 6 hits, 2 duplicates, 1 zip and 2 spare parts. The duplicate of "GONE" would make it 3
  // if unknown ids counted. The null entry has to be skipped.
  const CarContainerArray hits = {
      hit("A", CarContainerSuppressionNone),      hit("A", CarContainerSuppressionDuplicate),
      hit("B", CarContainerSuppressionZipFilter), hit("A", CarContainerSuppressionSparePart),
      hit("GONE", CarContainerSuppressionDuplicate), hit("B", CarContainerSuppressionDuplicate),
      nullptr,                                    hit("", CarContainerSuppressionNone),
      hit("A", CarContainerSuppressionSparePart),
  };
  int asked = 0;
  // The counter shows that the answer is kept per id: eight hits carry four different ids (A, B,
  // GONE and the empty one), so four questions are expected.
  const AgentTotals t = StockTotals(hits, [&asked](const std::string& id) {
    ++asked;
    return id == "A" || id == "B";
  });
  EXPECT_EQ(t.hits, 6);
  EXPECT_EQ(t.duplicates, 2);
  EXPECT_EQ(t.zip, 1);
  EXPECT_EQ(t.spareParts, 2);
  EXPECT_EQ(asked, 4) << "once per id";
  // Without a lookup function no agent counts as known, so all totals stay 0 and the empty
  // function must not be called.
  const AgentTotals none = StockTotals(hits, nullptr);
  EXPECT_EQ(none.hits + none.duplicates + none.zip + none.spareParts, 0);
}

// A defaultItem of -1 means that no entry is the default, as for the settings "" and "anders". The
// caption names the agent when one is selected and drops the name for two.
struct MenuCase {
  const char* key;
  int selected;
  const char* doubleClick;
  int defaultItem;
  bool resultsEnabled;
  const char* editCaption;
};

TEST(AgentContextMenu, KeySelectionAndDoubleClickSetting) {
  // The key with blanks around it is expected to disable the results entry just as "Mobile (Wohn)"
  // does, so the blanks must not spoil the match.
  const MenuCase cases[] = {
      {"Mobile (PKW)", 1, "edit", 0, true, "Agent 'Golf' bearbeiten"},
      {"Mobile (Wohn)", 1, "web", 1, false, "Agent 'Golf' bearbeiten"},
      {" Mobile (LKW bis 7,5t) ", 2, "bestand", 2, false, "Agent bearbeiten"},
      {"AutoScout24", 2, "", -1, true, "Agent bearbeiten"},
      {"Classic Driver", 1, "anders", -1, true, "Agent 'Golf' bearbeiten"},
  };
  for (const MenuCase& c : cases) {
    suchparameter a;
    a.Boerse = c.key;
    a.Agentname = "  Golf ";
    const AgentMenuState s = AgentContextMenuState(a, c.selected, c.doubleClick);
    EXPECT_EQ(s.defaultItem, c.defaultItem) << c.key;
    EXPECT_EQ(s.openResultsEnabled, c.resultsEnabled) << c.key;
    // One row: the trimmed name between the apostrophes.
    EXPECT_EQ(s.editCaption, c.editCaption) << c.key;
  }
}

TEST(HitContextMenu, CaptionAndPricing) {
  CarContainer v;
  v.Autoname = "VW Golf GTI";
  v.Boerse = "AutoScout24";
  HitMenuState s = HitContextMenuState(v);
  EXPECT_EQ(s.openCaption, "'VW Golf GTI' im Browser öffnen");
  EXPECT_FALSE(s.pricingEnabled);
  v.Boerse = "Mobile (PKW)";
  EXPECT_TRUE(HitContextMenuState(v).pricingEnabled);
}

// One row: market key, view and exact flag in, address and warning out. A warning is expected only
// for "Mobile (PKW)" outside the service view and without the exact flag.
struct AddressCase {
  const char* key;
  bool serviceView;
  unsigned char exact;
  const char* url;
  bool warn;
};

TEST(AgentResultsAddress, ByMarketKeyWithTheEscapes) {
  // Each row picks one of the two addresses set below: secondUrl "a b|c" becomes "a%20b%7Cc",
  // searchUrl "x||y " becomes "x%7C%7Cy%20". The blank at the end is escaped, not trimmed. The
  // service view turns "Mobile (PKW)" from secondUrl to searchUrl.
  const AddressCase cases[] = {
      {"Classic Driver", false, 0, "https://results/a%20b%7Cc", false},
      {"Mobile (PKW)", false, 0, "https://results/a%20b%7Cc", true},
      {"Mobile (PKW)", false, 1, "https://results/a%20b%7Cc", false},
      {"Mobile (PKW)", true, 0, "https://search/x%7C%7Cy%20", false},
      {"Mobile (Wohn)", false, 0, "https://search/x%7C%7Cy%20", false},
      {"AutoScout24", false, 0, "https://search/x%7C%7Cy%20", false},
  };
  for (const AddressCase& c : cases) {
    suchparameter a;
    a.Boerse = c.key;
    a.searchUrl = "https://search/x||y ";
    a.secondUrl = "https://results/a b|c";
    a.exactResultsPage = c.exact;
    const AgentResultsTarget t = AgentResultsAddress(a, c.serviceView);
    EXPECT_EQ(t.url, c.url) << c.key;
    EXPECT_EQ(t.warn, c.warn) << c.key;
  }
}

// Retiring marks the record instead of removing it: the id is replaced, the record is hidden and a
// Break is left for a thread that may still be working on it.
TEST(RetiredAgent, IsNeitherListedNorFoundNorRunning) {
  suchparameter a;
  a.ID = "ABCDEFGHIJ";
  RetireAgent(a);
  EXPECT_EQ(a.ID, "000");
  EXPECT_EQ(a.visible, 0);
  EXPECT_EQ(a.Agentaktiv.load(), 0);
  EXPECT_EQ(a.command.load(), AgentCommand::Break);
}

}  // namespace
