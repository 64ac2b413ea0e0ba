#pragma once
// A fixture for the tests of one agent dialog class: the test agent file
// loaded as the program loads it, a recording host whose request derivation
// is the program's dispatcher (binders, builders, bridge parameters), and
// the dialog opened new or on an agent. UI thread.
#include <gtest/gtest.h>

#include <memory>

#include "RecordingAgentDialogHost.h"
#include "app/ProgramSearchUrls.h"
#include "support/AgentFileFixture.h"

template <class Dialog>
class DispatchingDialogTest : public EveryMarketAgentFile {
 protected:
  void Dispatch(suchparameter& agent) override { TheSearchUrlDispatcher().CreateSearchUrl(agent); }
  void SetUp() override {
    EveryMarketAgentFile::SetUp();
    ResetHost();
  }
  // A fresh host that derives requests as the program does.
  void ResetHost() {
    host = RecordingAgentDialogHost();
    host.derive = [](suchparameter& a) { TheSearchUrlDispatcher().CreateSearchUrl(a); };
  }
  std::unique_ptr<Dialog> Open(const suchparameter* edited = nullptr) {
    auto d = std::make_unique<Dialog>(host, nullptr);
    if (edited) d->SetAgent(*edited);
    return d;
  }
  const suchparameter& Last() const { return *host.agents.back(); }

  RecordingAgentDialogHost host;
};
