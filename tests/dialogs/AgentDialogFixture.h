#pragma once
// The fixture of a dialog's offscreen tests: the test agent file with the
// shipped lookups, a recording host whose request derivation is the
// program's, the dialog opened new or on an agent, the agents filed, and the
// screenshot of an opened dialog.
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "../ui/UiTestHelpers.h"
#include "DialogControls.h"
#include "RecordingAgentDialogHost.h"
#include "app/ProgramSearchUrls.h"
#include "support/AgentFileFixture.h"

template <class Dialog>
class AgentDialogFixture : public EveryMarketAgentFile {
 protected:
  void Dispatch(suchparameter& agent) override { TheSearchUrlDispatcher().CreateSearchUrl(agent); }
  void SetUp() override {
    EveryMarketAgentFile::SetUp();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
  }
  std::unique_ptr<Dialog> Open(const suchparameter* edited = nullptr) {
    auto d = std::make_unique<Dialog>(host, nullptr);
    if (edited) d->SetAgent(*edited);
    return d;
  }
  const suchparameter& Last() const { return *host.agents.back(); }
  // The place of the agent with that id in the host's array (its size when none).
  std::size_t IndexOf(const std::string& id) const {
    return static_cast<std::size_t>(
        std::find_if(host.agents.begin(), host.agents.end(), [&](const auto& a) { return a->ID == id; }) -
        host.agents.begin());
  }
  // The agent `id` of the agent file edited twice with `change`: cancelled,
  // nothing changes; confirmed, the new record stands at the agent's place
  // with the retired agent right behind it. The new record.
  const suchparameter& CancelThenConfirmEdit(const std::string& id, const std::function<void(Dialog&)>& change) {
    host.agents = agents;
    const std::size_t index = IndexOf(id);
    EXPECT_LT(index, host.agents.size()) << id;
    if (index >= host.agents.size()) return Last();
    const std::shared_ptr<suchparameter> edited = host.agents[index];
    const suchparameter before = *edited;
    {
      const auto d = Open(edited.get());
      change(*d);
      d->reject();
      EXPECT_TRUE(d->ResultId().empty());
    }
    EXPECT_EQ(host.agents.size(), agents.size());
    EXPECT_EQ(edited->ID, id);
    EXPECT_EQ(edited->Agentname, before.Agentname);
    EXPECT_EQ(edited->Marke, before.Marke);
    EXPECT_EQ(edited->Kategorie, before.Kategorie);
    EXPECT_EQ(edited->Fahrzeugart, before.Fahrzeugart);
    EXPECT_TRUE(host.started.empty() && host.hitsRemoved.empty());
    const auto d = Open(edited.get());
    change(*d);
    d->OnOK();
    EXPECT_EQ(host.agents.size(), agents.size() + 1);
    dialog_controls::ExpectReplacedAt(host.agents, index, d->ResultId());
    EXPECT_EQ(host.hitsRemoved, std::vector<std::string>{id});
    return *host.agents[index];
  }
  // The name OK files after `stored` is edited: the make list set to `make`
  // and, unless null, the name box to `typed`.
  std::string NameAfterEdit(const suchparameter& stored, const char* make, const char* typed) {
    host = RecordingAgentDialogHost();
    const auto d = Open(&stored);
    dialog_controls::Put(d.get(), 1004, make);
    if (typed) dialog_controls::Put(d.get(), 1121, typed);
    d->OnOK();
    EXPECT_FALSE(host.agents.empty());
    return host.agents.empty() ? std::string() : Last().Agentname;
  }
  // Shows the dialog, saves its picture under `name` and checks the grey.
  static void SaveScreenshot(Dialog& d, const QString& name) {
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QImage shot = d.grab().toImage();
    EXPECT_EQ(shot.size(), d.size());
    EXPECT_TRUE(shot.save(ScreenshotPath(name)));
    EXPECT_EQ(PixelAt(shot, 3, shot.height() / 2), QColor(0xEB, 0xEB, 0xEB));
  }

  RecordingAgentDialogHost host;
};
