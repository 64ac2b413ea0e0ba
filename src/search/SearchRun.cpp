#include "search/SearchRun.h"

#include <algorithm>

#include "agents/AgentSearchThread.h"
#include "config/ApplicationConfig.h"
#include "core/DataVolumeCounter.h"
#include "core/Logger.h"
#include "core/Suchparameter.h"
#include "core/WebGrab.h"

using std::chrono::milliseconds;

const char* const kAutoscoutUserAgent =
    "Mozilla/5.0 (Windows NT 6.3; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/75.0.3770.100 Safari/537.36";
const char* const kPlainUserAgent = "Mozilla/4.0 (compatible; MSIE 5.5; Windows 98; Win 9x 4.90)";

const char* const kUnreadablePageText = "Ergebnisseite nicht lesbar";
const char* const kFetchFailedText = "Anfrage fehlgeschlagen: ";

namespace {
constexpr int kStopped = 4;  // "angehalten"
constexpr milliseconds kSuspendPause{2000};
}  // namespace

AgentOrder ReadAgentOrder(AgentSearchThread& thread, bool suspendIdles) {
  if (thread.Terminating()) return AgentOrder::End;
  suchparameter& agent = thread.Agent();
  const AgentCommand command = agent.command.load();
  if (command == AgentCommand::Break) {
    agent.state.store(kStopped);
    return AgentOrder::End;
  }
  if (command == AgentCommand::Suspend) {
    agent.state.store(kStopped);
    if (!suspendIdles) return AgentOrder::End;
    thread.Wait(kSuspendPause);
    return AgentOrder::LeavePass;
  }
  return AgentOrder::Fetch;
}

bool EndPending(const AgentSearchThread& thread, bool suspendIdles) {
  const AgentCommand command = thread.Agent().command.load();
  return thread.Terminating() || command == AgentCommand::Break ||
         (!suspendIdles && command == AgentCommand::Suspend);
}

void MarkPassState(suchparameter& agent) {
  if (agent.roundCount.load() < theConfig.erste_runde) {
    agent.state.store(1);
  } else {
    agent.state.store(2);
    agent.firstRoundDone.store(1);
  }
}

bool FetchSearchPage(CWebGrab& grab, const std::string& url, std::string& page, const PageRequest& request) {
  const ProxySettings proxy = theConfig.GetProxy();
  if (proxy.useProxy) grab.SetProxy(proxy);
  grab.SetReload(request.reload);
  grab.SetTimeout(request.timeoutMs);
  grab.SetCancelFlag(request.cancel);
  page.clear();
  const bool ok = request.locked ? grab.GetFileLocked(url, page, request.userAgent)
                                 : grab.GetFile(url, page, request.userAgent, false);
  if (ok) TheDataVolumeCounter().Add(page.size());
  if (request.agent) {
    if (ok) ClearFetchFailure(*request.agent);
    else if (!grab.GetFailureReason().empty()) ReportFetchFailure(*request.agent, grab.GetFailureReason(), url);
  }
  return ok;
}

bool FetchSearchPage(const std::string& url, std::string& page, const PageRequest& request) {
  CWebGrab grab;
  return FetchSearchPage(grab, url, page, request);
}

PageRequest SettingsPageRequest(const AgentSearchThread& thread, const char* userAgent) {
  PageRequest request;
  request.userAgent = userAgent;
  request.cancel = thread.StopFlag();
  request.timeoutMs = static_cast<unsigned>(theConfig.httpTimeoutMs);
  request.agent = &thread.Agent();
  return request;
}

void ReportFetchFailure(suchparameter& agent, const std::string& reason, const std::string& url) {
  const std::string text = kFetchFailedText + reason;
  if (agent.GetTotalsText() == text) return;
  agent.SetTotalsText(text);
  TheLogger().Log(text + ": " + agent.Agentname + " (" + agent.Boerse + ") " + url);
}

std::string FetchFailureOf(const suchparameter& agent) {
  const std::string text = agent.GetTotalsText();
  const std::size_t at = text.find(kFetchFailedText);
  if (at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at) - at);
}

void ClearFetchFailure(suchparameter& agent) {
  if (!FetchFailing(agent)) return;
  agent.SetTotalsText("");
  TheLogger().Log("Anfragen wieder erfolgreich: " + agent.Agentname + " (" + agent.Boerse + ")");
}

void ReportUnreadablePage(suchparameter& agent, const std::string& url) {
  agent.SetTotalsText(kUnreadablePageText);
  TheLogger().Log(std::string(kUnreadablePageText) + ": " + agent.Agentname + " (" + agent.Boerse + ") " + url);
}

void BackOffUnreadablePage(AgentSearchThread& thread, const std::string& url, FetchBackoff& backoff) {
  ReportUnreadablePage(thread.Agent(), url);
  thread.Wait(backoff.Next());
}

void ClearUnreadablePage(suchparameter& agent) {
  if (agent.GetTotalsText() == kUnreadablePageText) agent.SetTotalsText("");
}

bool RememberListing(suchparameter& agent, const std::string& listingKey) {
  return !listingKey.empty() && !agent.AddKnownId(agent.GetId() + listingKey, true);
}

std::string PricedListingKey(const std::string& id, const std::string& price) {
  return id.empty() ? std::string() : id + "->" + price;
}

const char* HitKind(const suchparameter& agent) {
  return agent.roundCount.load() >= theConfig.erste_runde ? "neu" : "bestand";
}

const char* YesNo(bool yes) { return yes ? "Ja" : "Nein"; }

HitTextBuilder MarketHit(const HitTagList& tags, const suchparameter& agent) {
  HitTextBuilder hit(tags);
  hit.Set("treffer", HitKind(agent))
      .Set("autoboerse", agent.Boerse)
      .Set("agentid", agent.GetId())
      .Set("eMailsenden", YesNo(agent.DoSendEmail == 1));
  return hit;
}

bool SendMarketHit(AgentSearchThread& thread, const HitTextBuilder& hit, bool needsActive) {
  const suchparameter& agent = thread.Agent();
  if (agent.IsRetired()) return false;
  if (needsActive && agent.Agentaktiv.load() != 1) return false;
  return thread.SendHit(hit.Text());
}

void FinishSearchThread(suchparameter& agent) {
  int running = 1;
  agent.state.compare_exchange_strong(running, 2);
  agent.command.store(AgentCommand::None);
}
