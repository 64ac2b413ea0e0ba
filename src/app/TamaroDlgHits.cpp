// The main window's hit reception: hits handed over by the workers, filed by
// HitReception, shown in the two hit lists and announced by sound and balloon.
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <thread>

#include "app/BallonDlg.h"
#include "app/HitListModel.h"
#include "app/HitReception.h"
#include "app/TamaroApp.h"
#include "app/TamaroDlg.h"
#include "config/ApplicationConfig.h"
#include "config/ItemComponent.h"
#include "config/PageOpener.h"
#include "core/DesktopLog.h"
#include "core/HitHandOver.h"
#include "core/NotificationSound.h"
#include "platform/FsPath.h"
#include "platform/SoundPlayer.h"
#include "platform/SysProbe.h"
#include "resultlist/CZRListModel.h"
#include "resultlist/LogoTable.h"

namespace {

// The notice tone when no sound file is chosen.
constexpr int kBeepHz = 5000;
constexpr int kBeepMs = 100;

// While hits keep coming (one within this time), the display waits on for
// them, in steps of this time ...
constexpr int kHitDisplayQuietMs = 20;
// ... but not beyond this time after the first of them.
constexpr int kHitDisplayMaxDelayMs = 300;

// "sound.wav" beside the program.
std::string HitSoundFile() {
  const std::filesystem::path program = ToFsPath(ProbeExecutablePath());
  return NotificationSoundFile(FromFsPath(program.parent_path()));
}

// A hit as the page opener reads it. The texts are taken on the UI thread;
// the record stays alive as long as the opening thread runs.
class OpenableCarContainer final : public OpenableHit {
 public:
  explicit OpenableCarContainer(CarContainerPtr hit)
      : hit_(std::move(hit)),
        market_(hit_->Boerse),
        found_(hit_->Uhrzeit),
        url_(hit_->detailurl.str()),
        urlId_(hit_->URLID),
        source_(hit_->Source.str()),
        // Only a Mobile hit may get the local detail page, built from this copy.
        vehicle_(market_.rfind("Mobile (", 0) == 0 ? std::make_shared<const CarContainer>(*hit_) : nullptr) {}
  std::string MarketKey() const override { return market_; }
  std::string FoundTime() const override { return found_; }
  std::string DetailUrl() const override { return url_; }
  std::string UrlId() const override { return urlId_; }
  std::string Source() const override { return source_; }
  std::shared_ptr<const CarContainer> Vehicle() const override { return vehicle_; }

 private:
  CarContainerPtr hit_;
  std::string market_, found_, url_, urlId_, source_;
  std::shared_ptr<const CarContainer> vehicle_;
};

}  // namespace

// The window's side of the filing. What the dealer sees and hears of new
// hits is gathered and shown together a moment later: a burst of hits then
// costs one repaint of the lists, the balloons that stay on the screen, and
// one notice sound, not one of each per hit. A burst that is still coming in
// when the moment is over is waited for a little longer.
class TamaroDlg::HitHost final : public HitReceptionHost {
 public:
  explicit HitHost(TamaroDlg& dlg) : dlg_(dlg) {
    flush_.setSingleShot(true);
    QObject::connect(&flush_, &QTimer::timeout, &dlg_, [this] { OnFlushTimer(); });
  }
  ~HitHost() override {
    if (theHitContainer.GetOwnerWindow() == static_cast<HitListOwner*>(&dlg_)) theHitContainer.SetOwnerWindow(nullptr);
  }
  void InsertHitRow(const CarContainerPtr& hit) override {
    rows_.push_back(hit);
    Arm();
  }
  void ShowBalloon(const CarContainerPtr& hit) override {
    balloons_.push_back(hit);
    Arm();
  }
  void Beep() override {
    beep_ = true;
    Arm();
  }
  void PlayWave() override {
    wave_ = true;
    Arm();
  }
  void OpenVehicle(const CarContainerPtr& hit) override { dlg_.OpenVehicle(hit); }
  bool FirstRoundDone(const std::string& marketKey) const override {
    const EasyautosaleService* easyautosale = dlg_.services_.easyautosale;
    if (marketKey == "easyautosale") return !easyautosale || easyautosale->FirstLiveSearchDone();
    if (marketKey == "BCA") return !dlg_.services_.auctions || dlg_.services_.auctions->FirstLiveSearchDone();
    return true;
  }

  void Flush() {
    flush_.stop();
    if (!rows_.empty()) {
      const CarContainerArray rows = std::move(rows_);
      rows_.clear();
      dlg_.InsertHitRows(rows);
    }
    if (!balloons_.empty()) {
      // The corner as the settings say now; balloons already open stay.
      BallonManager& balloons = *dlg_.balloons_;
      balloons.UpdateTaskbarRect(theConfig.ballon_links);
      // Older ones would be pushed off the top at once.
      const std::size_t fit = static_cast<std::size_t>(BalloonSlotCount(balloons.Anchors()));
      const std::size_t first = balloons_.size() > fit ? balloons_.size() - fit : 0;
      balloons.ShowBalloons(CarContainerArray(balloons_.begin() + static_cast<std::ptrdiff_t>(first), balloons_.end()));
      balloons_.clear();
    }
    if (wave_) StartNotificationSound(dlg_.soundBusy_, HitSoundFile());
    if (beep_) StartBeep();
    beep_ = wave_ = false;
  }

 private:
  void Arm() {
    lastHit_.start();
    if (flush_.isActive()) return;
    firstHit_.start();
    flush_.start(kHitDisplayDelayMs);
  }
  void OnFlushTimer() {
    const qint64 quiet = lastHit_.elapsed();
    if (quiet < kHitDisplayQuietMs && firstHit_.elapsed() < kHitDisplayMaxDelayMs) {
      flush_.start(static_cast<int>(kHitDisplayQuietMs - quiet));
      return;
    }
    Flush();
  }
  void StartBeep() {
    std::shared_ptr<SoundBusyFlag> busy = dlg_.soundBusy_;
    if (!busy->TryAcquire()) return;
    try {
      std::thread([busy] {
        std::string error;
        if (!TheSoundPlayer().Beep(kBeepHz, kBeepMs, &error)) DesktopLog("TamaroDlg::PlayHitSound", error);
        busy->Release();
      }).detach();
    } catch (const std::exception& e) {
      busy->Release();
      DesktopLog("TamaroDlg::PlayHitSound", e.what());
    }
  }

  TamaroDlg& dlg_;
  QTimer flush_;
  QElapsedTimer firstHit_;  // the first hit not shown yet
  QElapsedTimer lastHit_;
  CarContainerArray rows_;
  CarContainerArray balloons_;
  bool beep_ = false;
  bool wave_ = false;
};

void TamaroDlg::SetUpHitReception() {
  soundBusy_ = std::make_shared<SoundBusyFlag>();
  balloons_ = std::make_unique<BallonManager>(theConfig);
  balloons_->SetVehicleOpener([this](const CarContainerPtr& hit) { OpenVehicle(hit); });
  hitHost_ = std::make_shared<HitHost>(*this);

  HitReception::Services s;
  s.settings = &theConfig;
  s.container = &theHitContainer;
  s.agents = &m_Agents;
  s.agentLookup = &m_AgentenManager;
  s.spareParts = &SparePartTerms;
  s.zipCodes = &ZipCodeTerms;
  s.terminate = &TerminateFlag();
  s.host = hitHost_.get();
  s.counters = {&m_hitTotal, &m_newHitCount, &m_duplicateCount, &m_zipCount, &m_sparePartCount};
  reception_ = std::make_unique<HitReception>(s);

  theHitContainer.SetOwnerWindow(this);
  theHitContainer.SetLimit(theConfig.hitListMaxRows, theConfig.hitListTrimRows);
  hitModel_->SetRowLimit(theConfig.hitListMaxRows, theConfig.hitListTrimRows);

  // A queued call in this window's event loop; dropped with the window.
  handOver_ = std::make_unique<HitHandOver>(
      [this](HitHandOver::Task task) { QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection); },
      &TerminateFlag());

  if (!selectedHit_) {
    selectedHit_ = [this](bool multiLine) -> CarContainerPtr {
      if (multiLine) return resultModel_->GetSelectedVehicle();
      const QItemSelectionModel* selection = hitList_->selectionModel();
      if (!selection) return nullptr;
      const QModelIndexList rows = selection->selectedRows();
      return rows.isEmpty() ? nullptr : hitModel_->Hit(rows.front().row());
    };
  }
}

QTreeView* TamaroDlg::HitList() const { return hitList_; }

// ---- Messages of the workers ----

long TamaroDlg::OnHitText(const std::string& hitText) {
  // Late hits after the end began are dropped.
  if (TerminateFlag().load()) return 0;
  // Read here, on the sender's thread; filed on the UI thread while the
  // sender waits, so the read hit stays on the sender's stack and is freed
  // here, not on the UI thread.
  PreparedHit hit = reception_->Prepare(hitText);
  handOver_->Deliver([this, &hit] {
    const int suppressed = m_duplicateCount + m_zipCount + m_sparePartCount;
    reception_->File(hit);
    if (m_duplicateCount + m_zipCount + m_sparePartCount != suppressed) UpdateFilterStatusText();
  });
  return 0;
}

long TamaroDlg::OnRecountAgentHits(std::uintptr_t, std::intptr_t) {
  reception_->RecountAgentHits();
  return 0;
}

void TamaroDlg::TakeDroppedHits(DroppedHits& dropped) { reception_->TakeDroppedHits(dropped); }

void TamaroDlg::ReleaseHitHandOvers() {
  if (handOver_) handOver_->ReleaseAll();
}

// ---- The reception's steps ----

long TamaroDlg::InsertToList(const std::string& hitText) {
  const int suppressed = m_duplicateCount + m_zipCount + m_sparePartCount;
  reception_->InsertToList(hitText);
  if (m_duplicateCount + m_zipCount + m_sparePartCount != suppressed) UpdateFilterStatusText();
  return 0;
}

void TamaroDlg::InsertHitRow(const CarContainerPtr& hit) { InsertHitRows({hit}); }

void TamaroDlg::InsertHitRows(const CarContainerArray& hits) {
  const bool multi = theConfig.showVehicleDetailList;
  const bool both = theConfig.fillBothVehicleLists2;
  CarContainerArray rows;
  rows.reserve(hits.size());
  for (const CarContainerPtr& hit : hits) {
    if (!hit) continue;
    // The logo for the lists and the balloon; the single-line list alone has none.
    if ((multi || both || theConfig.ballon) && !hit->logo) hit->logo = LogoTable::ForVehicle(*hit);
    rows.push_back(hit);
  }
  if (multi || both) resultModel_->InsertVehicleRows(rows);
  if (!multi || both) hitModel_->InsertHits(rows);
}

void TamaroDlg::FlushHitDisplay() { hitHost_->Flush(); }

bool TamaroDlg::ShouldNotifyHit(const CarContainer& hit) const { return reception_->ShouldNotifyHit(hit); }

bool TamaroDlg::PlayHitSound(bool agentSound) { return reception_->PlayHitSound(agentSound); }

void TamaroDlg::ShowHitBalloon(const CarContainerPtr& hit, bool agentBalloon) {
  reception_->ShowHitBalloon(hit, agentBalloon);
}

void TamaroDlg::SendHitMail(const CarContainerPtr& hit, const suchparameter* agent, const std::string& mailFlag) {
  reception_->SendHitMail(hit, agent, mailFlag);
}

bool TamaroDlg::ShouldMailHit(const std::string& mailFlag) const { return reception_->ShouldMailHit(mailFlag); }

void TamaroDlg::ExportHitToCsv(const CarContainer& hit) { reception_->ExportHitToCsv(hit); }

std::string TamaroDlg::ReadTagUntrimmed(const std::string& hitText, const std::string& tag) {
  return CarContainerList::GetTagValue(hitText, tag);
}

void TamaroDlg::StartSoundThread() {
  try {
    std::thread(PlaySoundThread, soundBusy_, HitSoundFile()).detach();
  } catch (const std::exception& e) {
    DesktopLog("TamaroDlg::StartSoundThread", e.what());
  }
}

void TamaroDlg::SetVehicleMailer(VehicleMailer* mailer) {
  mailer_ = mailer;
  reception_->SetMailer(mailer);
  // The mail commands follow whether a mailer is there.
  RefreshCommandStates();
}

void TamaroDlg::SetCsvAutoExport(CsvAutoExport* csv) { reception_->SetCsvExport(csv); }

void TamaroDlg::SetCallingController(CallingController* caller) {
  caller_ = caller;
  balloons_->SetCallingController(caller);
  RefreshCommandStates();  // "Anbieter anrufen" follows the calling service
}

void TamaroDlg::SetVehicleOpener(VehicleOpener opener) { openVehicle_ = std::move(opener); }

void TamaroDlg::OpenVehicle(const CarContainerPtr& hit) {
  if (!hit) return;
  if (openVehicle_) openVehicle_(hit);
  else StartOpenVehicleThread(std::make_shared<OpenableCarContainer>(hit));
}
