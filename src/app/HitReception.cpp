#include "app/HitReception.h"

#include <algorithm>
#include <exception>

#include "actions/HitMailText.h"
#include "agents/AgentenManager.h"
#include "config/ApplicationConfig.h"
#include "config/ItemComponent.h"
#include "config/RecordSettings.h"
#include "core/DateText.h"
#include "core/HitText.h"
#include "core/Logger.h"
#include "core/RecordConvert.h"
#include "platform/Clock.h"
#include "search/URLCreator.h"

using record_convert::Trim;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// The default colour of private sellers' rows; an agent without a colour of
// its own shows it too.
constexpr COLORREF kDefaultPrivateColour = 0xB4B4FF;
// Known Mobile hits are dated this far back.
constexpr std::time_t kKnownMobileAgeSeconds = 120;

bool IsAuctionSource(const std::string& marketKey) { return marketKey == "BCA" || marketKey == "easyautosale"; }

}  // namespace

std::string NormalizeMakeName(const std::string& make) {
  if (make == "VOLKSWAGEN") return "VW";
  if (make == "ROLLS-ROYCE") return "Rolls Royce";
  return make;
}

std::string GroupPriceThousands(const std::string& price) {
  const std::string text = Trim(price);
  if (text.size() <= 3 || text.find('.') != std::string::npos) return price;
  const bool negative = !text.empty() && text[0] == '-';
  std::string digits;
  for (char c : text) {
    if (c == '-') continue;
    if (c < '0' || c > '9') return price;
    digits += c;
  }
  // Dots after these many leading digits, by length.
  std::size_t first = 0, second = 0;
  switch (digits.size()) {
    case 4: first = 1; break;
    case 5: first = 2; break;
    case 6: first = 3; break;
    case 7: first = 1, second = 4; break;
    default: return negative ? "-" + digits : digits;
  }
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i == first || (second && i == second)) grouped += '.';
    grouped += digits[i];
  }
  digits = std::move(grouped);
  return negative ? "-" + digits : digits;
}

HitReception::HitReception(Services services) : s_(services) {
  // The switches as the settings hold them now, so the senders read the key
  // of the first hit too; a change before it is filed is caught there.
  if (s_.settings) {
    switches_ = DuplicateKeySwitchesFrom(s_.settings->supress);
    switchesKnown_ = true;
  }
}

PreparedHit HitReception::ReadHit(const std::string& hitText) {
  PreparedHit out;
  out.record = std::make_shared<CarContainer>();
  CarContainer& hit = *out.record;
  // The VAT flag follows the settings on the UI thread; the price stays as sent.
  const HitTextExtras extras = ReadHitText(hitText, hit, false);
  out.vatStated = extras.vatStated;
  out.mailFlag = ReadHitValue(hitText, "eMailsenden");
  hit.Make = NormalizeMakeName(hit.Make);
  hit.Preis = GroupPriceThousands(hit.Preis);
  const std::string created = hit.ErstelltAm.str();
  hit.standtage = created.size() > 8 ? std::to_string(std::max(0L, GetVehicleAgeDays(created))) : " ";
  // What needs no settings of the window is done here, off the UI thread:
  // the page of the offer and the sort keys the container reads.
  hit.detailurl = URLCreator().GetDetailUrl(&hit);
  hit.UpdateSortKeys();
  return out;
}

namespace {
bool SameSwitches(const DuplicateKeySwitches& a, const DuplicateKeySwitches& b) {
  return a.IncludeMakeModell == b.IncludeMakeModell && a.IncludeCategory == b.IncludeCategory &&
         a.IncludePrice == b.IncludePrice && a.IncludeFirstRegistration == b.IncludeFirstRegistration &&
         a.IncludeMileage == b.IncludeMileage && a.IncludePower == b.IncludePower &&
         a.IncludeColor == b.IncludeColor && a.IncludeCity == b.IncludeCity &&
         a.IncludePlatform == b.IncludePlatform && a.SuppressIncludeAgentID == b.SuppressIncludeAgentID;
}
}  // namespace

PreparedHit HitReception::Prepare(const std::string& hitText) const {
  PreparedHit out = ReadHit(hitText);
  {
    std::lock_guard<std::mutex> lock(switchesLock_);
    if (!switchesKnown_) return out;
    out.keySwitches = switches_;
  }
  out.duplicateKey = out.record->GetHash(out.keySwitches);
  out.keyRead = true;
  return out;
}

long HitReception::InsertToList(const std::string& hitText) {
  if (s_.terminate && s_.terminate->load()) return 0;
  File(ReadHit(hitText));
  return 0;
}

void HitReception::File(const PreparedHit& hit) {
  if (s_.terminate && s_.terminate->load()) return;
  if (!hit.record) return;
  try {
    FileChecked(hit);
  } catch (const std::exception& e) {
    TheLogger().LogError("TamaroDlg::InsertToList", "", std::string(e.what()).substr(0, 255));
  }
}

void HitReception::FileChecked(const PreparedHit& prepared) {
  const ApplicationConfig& config = *s_.settings;
  CarContainerPtr record = prepared.record;
  CarContainer& hit = *record;

  // Colours.
  COLORREF status = kWhite;
  if (config.markprivatesearch && hit.privat) status = config.privateColor;
  else if (config.markAuctionVehicles && hit.isAuction) status = config.auctionColor;

  // The agent; without one only the auction sources go on.
  suchparameter* agent = s_.agentLookup ? s_.agentLookup->FindAgent(hit.AgentID) : nullptr;
  if (!agent && !IsAuctionSource(hit.Boerse)) return;
  const bool balloonFlag = agent ? agent->DoShowBallon != 0 : true;
  const bool soundFlag = agent ? agent->DoPlaySound != 0 : true;
  COLORREF agentColour = agent ? agent->Agentenfarbe : status;
  if (agentColour == kWhite && status == kDefaultPrivateColour) agentColour = kDefaultPrivateColour;
  hit.Status = status;
  hit.AgentBackground = agentColour;
  hit.mwst = prepared.vatStated && config.ShowMwst ? 1 : 0;

  if (hit.FoundType != CarContainerFoundNew && StartsWith(hit.Boerse, "Mobile (", true)) {
    hit.Uhrzeit = Trim(FormatFoundTime(NowTime() - kKnownMobileAgeSeconds));
    hit.UpdateSortKeys();
  }

  // An auction listing the stock holds already (the same agent's hit of the
  // same offer, unchanged) is not listed or counted again: the live search
  // offers the vehicles anew on the dealer's command.
  if (s_.container && listed_.IsListed(hit, *s_.container)) {
    TheLogger().LogExtended("Bereits im Bestand: " + hit.Autoname + " (" + hit.Boerse + ")");
    return;
  }

  // A Mobile vehicle that the other Mobile source delivered already: dropped
  // before anything is counted or remembered. Without a modification time
  // there is no key, and nothing to compare.
  if (hit.FoundType != CarContainerFoundStock && config.useMobileOverPartner && config.useMobileOverSpider &&
      config.useMobilePartnerAndSpiderCrossReadFiltering && StartsWith(hit.Boerse, "mobile", false)) {
    const std::string key = hit.GetPartnerDuplicateKey();
    if (!key.empty() && partnerKeys_.Contains(key)) {
      TheLogger().LogExtended("Partner/Spider Duplicate " + hit.URLID);
      return;
    }
    if (!key.empty()) partnerKeys_.InsertIfAbsent(key);
  }

  Add(s_.counters.received);

  const auto suppress = [&](int kind, int* windowCounter, int suchparameter::*agentCounter) {
    if (hit.SuppressionType != CarContainerSuppressionNone) return;
    hit.SuppressionType = kind;
    Add(windowCounter);
    if (agent) ++(agent->*agentCounter);
  };
  if (config.Ersatzteilfilter && s_.spareParts && s_.spareParts->Matches(hit.Autoname))
    suppress(CarContainerSuppressionSparePart, s_.counters.spareParts, &suchparameter::suppressedSpareParts);
  if (config.Postleitzahlfilter && s_.zipCodes && s_.zipCodes->MatchesZipPrefix(hit.Ort))
    suppress(CarContainerSuppressionZipFilter, s_.counters.zip, &suchparameter::suppressedZip);

  const DuplicateKeySwitches switches = DuplicateKeySwitchesFrom(config.supress);
  {
    std::lock_guard<std::mutex> lock(switchesLock_);
    switches_ = switches;
    switchesKnown_ = true;
  }
  const std::string hash = prepared.keyRead && SameSwitches(prepared.keySwitches, switches)
                               ? prepared.duplicateKey
                               : hit.GetHash(switches);
  if (hit.FoundType != CarContainerFoundStock && config.supress.IsActive && !duplicateKeys_.InsertIfAbsent(hash))
    suppress(CarContainerSuppressionDuplicate, s_.counters.duplicates, &suchparameter::suppressedDuplicates);

  // A suppressed hit is known; its found type is settled before the
  // container takes it (the container's drop order relies on it).
  if (hit.SuppressionType != CarContainerSuppressionNone) hit.FoundType = CarContainerFoundStock;
  // A stock hit the agent delivered before is a duplicate (counted as stock,
  // not as suppressed); settled before the container takes it, which keeps
  // the hit's suppression beside the list.
  if (hit.FoundType == CarContainerFoundStock && config.supress.IsActive && agent && agent->IsKnownStockHash(hash))
    hit.SuppressionType = CarContainerSuppressionDuplicate;
  droppedDuringAppend_ = false;
  if (s_.container) {
    s_.container->AddLimited(record);
    listed_.Note(record, *s_.container);
    if (droppedDuringAppend_ && s_.counters.received)
      *s_.counters.received = static_cast<int>(s_.container->GetCount());
  }
  if (agent) agent->CountHit(hit.FoundType);
  const bool isNew = hit.FoundType == CarContainerFoundNew;
  if (isNew) {
    if (TheLogger().WritesExtendedRunLog())
      TheLogger().LogExtended("Treffer: " + hit.Autoname + " (" + hit.Boerse + ")");
    Add(s_.counters.newHits);
    if (s_.host) s_.host->InsertHitRow(record);
  }

  if (ShouldNotifyHit(hit)) {
    PlayHitSound(soundFlag);
    ShowHitBalloon(record, balloonFlag);
  }
  if (isNew && agent) {
    SendHitMail(record, agent, prepared.mailFlag);
    ExportHitToCsv(hit);
    if (config.BrowserAutomatisch && s_.host) s_.host->OpenVehicle(record);
  }
}

bool HitReception::ShouldNotifyHit(const CarContainer& hit) const {
  if (hit.FoundType != CarContainerFoundNew) return false;
  if (IsAuctionSource(hit.Boerse) && !s_.settings->showAuctionNotificationsFirstRound && s_.host &&
      !s_.host->FirstRoundDone(hit.Boerse))
    return false;
  return true;
}

bool HitReception::PlayHitSound(bool agentSound) {
  if (!s_.settings->sound || !agentSound || !s_.host) return true;
  if (s_.settings->soundwav) s_.host->PlayWave();
  else s_.host->Beep();
  return true;
}

void HitReception::ShowHitBalloon(const CarContainerPtr& hit, bool agentBalloon) {
  if (s_.settings->ballon && agentBalloon && s_.host && hit) s_.host->ShowBalloon(hit);
}

bool HitReception::ShouldMailHit(const std::string& mailFlag) const {
  return mailFlag == "Ja" || (s_.settings->email_senden && s_.settings->email_senden_alle);
}

void HitReception::SendHitMail(const CarContainerPtr& hit, const suchparameter* agent, const std::string& mailFlag) {
  if (!hit || hit->FoundType != CarContainerFoundNew || !ShouldMailHit(mailFlag)) return;
  TheLogger().LogExtended("E-Mail Versand");
  // The agent's own address when it has one; an agent without one mails to
  // the dealer's address ("an" of the mail settings), as a hit without an
  // agent does, so that "E-Mails von allen Agenten senden" reaches the dealer
  // for every agent.
  std::string recipient;
  if (agent && !SplitRecipients(agent->emailRecipient).empty()) recipient = agent->emailRecipient;
  else recipient = s_.settings->GetText(&ApplicationConfig::emailadresse);
  if (mailer_) mailer_->SendVehicleMail(hit, recipient, MailTrigger::NewHit);
}

void HitReception::ExportHitToCsv(const CarContainer& hit) {
  if (!s_.settings->WriteCSVFile || hit.FoundType != CarContainerFoundNew || !csv_) return;
  csv_->Export(std::make_unique<CarContainer>(hit));
}

void HitReception::RecountAgentHits() {
  if (!s_.container) return;
  int size = static_cast<int>(s_.container->GetCount());
  if (s_.agents) size = ::RecountAgentHits(*s_.agents, s_.container->GetArray());
  if (s_.counters.received) *s_.counters.received = size;
}

bool HitReception::LooksUpItsAgents() const { return s_.agentLookup && s_.agents == &s_.agentLookup->Agents(); }

void HitReception::OnHitsDropped(const CarContainerArray& dropped) {
  if (LooksUpItsAgents()) {
    // The manager's id index: no index of every agent per drop.
    SubtractAgentHitsOf([this](const std::string& id) -> const std::vector<suchparameter*>& {
      return s_.agentLookup->FindAgents(id);
    }, dropped);
  } else if (s_.agents) {
    SubtractAgentHits(IndexAgentsById(*s_.agents), dropped);
  }
  releaser_.Release(dropped);
  AfterDrop();
}

void HitReception::TakeDroppedHits(DroppedHits& dropped) {
  if (LooksUpItsAgents()) {
    if (dropHintIds_ != dropped.agentIds) {
      dropHints_.clear();
      dropHintIds_ = dropped.agentIds;
    }
    if (dropped.agentIds && dropHints_.size() < dropped.agentIds->size()) dropHints_.resize(dropped.agentIds->size());
    SubtractDroppedHitsOf([&](const HitMark& mark) -> const std::vector<suchparameter*>& {
      return s_.agentLookup->FindAgents(dropped.AgentIdOf(mark), dropHints_[mark.agent]);
    }, dropped);
  } else if (s_.agents) {
    SubtractAgentHits(IndexAgentsById(*s_.agents), dropped.records);
  }
  releaser_.Take(dropped.records);
  AfterDrop();
}

void HitReception::AfterDrop() {
  droppedDuringAppend_ = true;
  if (s_.container && s_.counters.received) *s_.counters.received = static_cast<int>(s_.container->GetCount());
}
