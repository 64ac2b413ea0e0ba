#pragma once
// What the main window's hit commands need beyond the two hit lists: the
// windows and stores of later parts of the program (auctions window, hit
// archive file and window), the paced opening of many vehicles, and the
// rules of the archive file names. The main window holds the services
// unowned and skips a step whose service is not set; tests put recording
// fakes in. UI thread only.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "actions/HitArchiveFile.h"
#include "core/CarContainerList.h"
#include "core/DateText.h"

// The auctions window.
class AuctionsWindow {
 public:
  virtual ~AuctionsWindow() = default;
  // Shown in its normal state.
  virtual void ShowNormal() = 0;
  // Selects the vehicle's auction and the vehicle in it.
  virtual void ShowVehicleAuction(const CarContainer& vehicle) = 0;
};

// The services the hit commands use; none owned, each may be null.
struct HitCommandServices {
  AuctionsWindow* auctions = nullptr;
  HitArchiveStorage* archiveStorage = nullptr;
  HitArchiveWindow* archiveWindow = nullptr;
};

// Opens vehicles one after the other at a steady pace instead of all at
// once: the first at once, then one per tick of the owner's timer
// (kPeriodMs). The queue holds the records until they are opened.
class PacedOpenQueue {
 public:
  using Opener = std::function<void(const CarContainerPtr& hit)>;
  static constexpr int kPeriodMs = 250;  // four openings a second

  explicit PacedOpenQueue(Opener opener) : open_(std::move(opener)) {}
  void Push(CarContainerPtr hit) {
    if (hit) waiting_.push_back(std::move(hit));
  }
  // Opens the first waiting vehicle; true when more are waiting.
  bool OpenNext();
  std::size_t Waiting() const { return waiting_.size(); }
  void Clear() { waiting_.clear(); }

 private:
  Opener open_;
  std::deque<CarContainerPtr> waiting_;
};

// The rows "Fahrzeug im Browser öffnen" opens, in its order: the selected
// rows from the bottom one up, ending before the first without a record.
std::vector<int> OpeningOrder(const std::vector<int>& selectedRows, const std::function<bool(int row)>& hasRecord);

// The archive file's suffix and the filter of its file dialogs.
inline constexpr const char* kHitArchiveSuffix = "archiv";
inline constexpr const char* kHitArchiveFilter =
    "Trefferarchiv (*.archiv)|*.archiv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
// The archive name proposed for an agent file: ".suchparameter" replaced by
// ".archiv" ("haendler.suchparameter" -> "haendler.archiv"); a name without
// ".suchparameter" gets ".archiv" appended.
std::string ProposedArchiveName(const std::string& agentFilePath);
// A chosen name without a suffix gets ".archiv", as the file dialog's default
// suffix does ("foo" -> "foo.archiv"); a name with one keeps it.
std::string WithArchiveSuffix(const std::string& chosenPath);

// The time "YYYY?MM?DD??hh?mm?ss" (year from the first four characters, the
// others from positions 5, 8, 12, 15 and 18) lies less than 90 seconds
// before `now` (local calendar time). False for a text too short to hold it,
// an impossible date or a time after now.
bool IsWithin90Seconds(const std::string& dateTime, const CalendarDateTime& now);
