#pragma once
// HitReception: the main window's filing of every hit that any source finds.
//
// A hit arrives as a hit text (core/HitText.h). ReadHit turns it into a new
// record; it touches no shared state and runs on the sending worker. File
// then does the rest on the UI thread: it finds the agent, decides whether the
// vehicle is new or known and whether it is suppressed (spare part, post code,
// duplicate, partner/spider repeat), drops an auction hit whose listing the
// container holds already (app/ListedHits.h), appends it to the hit container, counts
// it for the window and the agent, shows new vehicles in the hit lists and
// notifies the dealer (sound, balloon, mail, CSV export, opening in the
// browser). The window (TamaroDlg) owns one reception and hands hits to it
// through core/HitHandOver.h.
//
// Everything the filing reaches outside itself is given to it: the settings,
// the agents, the hit container, the filter terms, the window's counters, and
// the window's side (rows, sound, balloons, opening) as HitReceptionHost. The
// vehicle actions (mail and CSV export, actions/HitMailServices.h, and
// calling) are interfaces that their own subsystem implements; without one,
// that step does nothing.
//
// Ownership: records are CarContainerPtr. A dropped hit is freed when ReadHit's
// pointer goes; a filed one lives as long as the container, a row, a balloon
// or an opening thread holds it. Records the container drops past its limit
// are let go on the reception's releasing thread.
//
// Threads: ReadHit and Prepare on any thread; everything else on the UI thread. The key
// sets, the counters and the container belong to the UI thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "actions/CallingController.h"
#include "actions/HitMailServices.h"
#include "agents/AgentIdIndex.h"
#include "app/ListedHits.h"
#include "core/CarContainerList.h"
#include "core/RecordReleaser.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"

class AgentenManager;
class ApplicationConfig;
class CItemComponent;


// The window's side of the filing (TamaroDlg; tests record the calls).
class HitReceptionHost {
 public:
  virtual ~HitReceptionHost() = default;
  // Puts a new vehicle into the visible hit lists.
  virtual void InsertHitRow(const CarContainerPtr& hit) = 0;
  // One notification balloon for the hit.
  virtual void ShowBalloon(const CarContainerPtr& hit) = 0;
  // The short notice tone.
  virtual void Beep() = 0;
  // The notice sound file, unless one plays already.
  virtual void PlayWave() = 0;
  // Opens the hit in the browser on a thread of its own.
  virtual void OpenVehicle(const CarContainerPtr& hit) = 0;
  // Whether the BCA or easyautosale source has finished its first load (the
  // hits of a first load do not notify unless the settings say so).
  virtual bool FirstRoundDone(const std::string& marketKey) const {
    (void)marketKey;
    return true;
  }
};

// The counters of the main window the filing changes (not owned).
struct HitCounterRefs {
  int* received = nullptr;    // every hit that passed the agent check
  int* newHits = nullptr;     // hits shown as new
  int* duplicates = nullptr;  // suppressed as duplicates
  int* zip = nullptr;         // suppressed by the post-code filter
  int* spareParts = nullptr;  // suppressed by the spare-part filter
};

// A hit text read into its record, ready to be filed.
struct PreparedHit {
  CarContainerPtr record;
  std::string mailFlag;    // the value of "eMailsenden"
  bool vatStated = false;  // "mwst" was exactly "ja"
  // The duplicate key, when it was computed ahead (Prepare) with these switches.
  bool keyRead = false;
  std::string duplicateKey;
  DuplicateKeySwitches keySwitches;
};

// "VOLKSWAGEN" -> "VW", "ROLLS-ROYCE" -> "Rolls Royce" (exact); every other
// text unchanged.
std::string NormalizeMakeName(const std::string& make);
// Thousands dots for a price text of digits (a leading "-" kept): 4 to 7
// digits get their dots ("12345" -> "12.345", "-1234" -> "-1.234"); texts
// with a ".", other characters, or other lengths stay as they are.
std::string GroupPriceThousands(const std::string& price);

class HitReception {
 public:
  struct Services {
    const ApplicationConfig* settings = nullptr;
    CarContainerList* container = nullptr;
    AgentArray* agents = nullptr;          // for recounts after drops
    AgentenManager* agentLookup = nullptr;  // FindAgent
    const CItemComponent* spareParts = nullptr;
    const CItemComponent* zipCodes = nullptr;
    const std::atomic<bool>* terminate = nullptr;
    HitReceptionHost* host = nullptr;
    HitCounterRefs counters;
  };

  explicit HitReception(Services services);

  void SetMailer(VehicleMailer* mailer) { mailer_ = mailer; }
  VehicleMailer* Mailer() const { return mailer_; }
  void SetCsvExport(CsvAutoExport* csv) { csv_ = csv; }

  // Any thread: the record of a hit text (fields, found time now, days on
  // market, normalised make and price, detail page, sort keys).
  static PreparedHit ReadHit(const std::string& hitText);
  // Any thread: ReadHit plus the duplicate key, with the switches the last
  // filing used (the UI thread computes it again if they changed since).
  PreparedHit Prepare(const std::string& hitText) const;
  // UI thread: files a read hit (the container and the lists share its
  // record; `hit` itself stays the caller's).
  void File(const PreparedHit& hit);
  // ReadHit and File in one (a hit delivered on the UI thread). Returns 0.
  long InsertToList(const std::string& hitText);

  // The steps the window keeps under their own names.
  bool ShouldNotifyHit(const CarContainer& hit) const;
  bool PlayHitSound(bool agentSound);
  void ShowHitBalloon(const CarContainerPtr& hit, bool agentBalloon);
  bool ShouldMailHit(const std::string& mailFlag) const;
  void SendHitMail(const CarContainerPtr& hit, const suchparameter* agent, const std::string& mailFlag);
  void ExportHitToCsv(const CarContainer& hit);

  // Message 0x89: every agent's counters from the container, the received
  // counter its size.
  void RecountAgentHits();
  // The container dropped hits (the window passes its drops here): they come
  // off their agents' counters, read from the drop's marks (no dropped record
  // is read), and the received counter follows the container. The records
  // are taken and let go on the releaser's thread (core/RecordReleaser.h).
  void TakeDroppedHits(DroppedHits& dropped);
  // The same for an owner that has only the dropped records, reading each
  // record's found type and agent.
  void OnHitsDropped(const CarContainerArray& dropped);
  // Returns once the dropped records handed over so far are released.
  void FlushReleases() { releaser_.Flush(); }

  // The key sets (tests, the stored-vehicle loader adds its keys).
  IdMap& DuplicateKeys() { return duplicateKeys_; }
  IdMap& PartnerSpiderKeys() { return partnerKeys_; }

 private:
  void FileChecked(const PreparedHit& hit);
  // The agent lookup answers for the agents the reception counts for.
  bool LooksUpItsAgents() const;
  // After dropped hits came off the counters.
  void AfterDrop();
  static void Add(int* counter) {
    if (counter) ++*counter;
  }

  Services s_;
  // The duplicate-key switches of the last filing (before the first, of the
  // settings at construction), for Prepare.
  mutable std::mutex switchesLock_;
  DuplicateKeySwitches switches_;
  bool switchesKnown_ = false;
  VehicleMailer* mailer_ = nullptr;
  CsvAutoExport* csv_ = nullptr;
  IdMap duplicateKeys_;
  IdMap partnerKeys_;
  // The auction listings the container holds: each is listed once.
  ListedHits listed_;
  bool droppedDuringAppend_ = false;
  // The agent lookups of dropped hits, by the container's agent number, and
  // the container's id table they belong to.
  std::vector<AgentIdIndex::Hint> dropHints_;
  const std::vector<std::string>* dropHintIds_ = nullptr;
  RecordReleaser releaser_;
};
