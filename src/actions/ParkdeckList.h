#pragma once
// ParkdeckList: the main window's one list of parked vehicles, in the order
// they were parked (or read from "parkplatz.xml"), and its file.
//
// Removal never deletes an entry, it clears the entry's active flag; removed
// entries stay in the list until the next start (the file leaves them out),
// so parking a vehicle again appends a second entry and every lookup by
// detail URL finds the active one.
//
// Threads: the UI thread uses the list; the update run (ParkdeckUpdateRun)
// takes a Snapshot at its start on the UI thread. One mutex guards the array,
// so a snapshot, a count or a lookup never sees it half grown. Entries are
// shared pointers: a snapshot or a window row keeps its entry alive.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "actions/CarContainerStorage.h"
#include "actions/VehicleActionNeighbours.h"

class ParkdeckList : public ParkdeckStore {
 public:
  // The list's file: "parkplatz.xml" in the agent folder.
  static std::string DefaultPath();

  // `path`: the file Load reads and Save writes (empty: DefaultPath at the
  // time of the call).
  explicit ParkdeckList(std::string path = {});

  // ---- ParkdeckStore ----
  int GetActiveCount() const override;
  bool Contains(const std::string& detailUrl) const override;
  void Add(ParkdeckCarContainerPtr record) override;
  void Remove(const std::string& detailUrl) override;
  // Writes the file. False (nothing written) when the list has no entries,
  // while another save runs, while the file that failed to load could not be
  // kept aside, or when writing failed (the old file stays then).
  bool Save() override;
  void SetRowColor(const std::string& detailUrl, COLORREF colour) override;

  // Entries, active or not.
  int GetCount() const;
  // Entry i; null outside 0..count-1.
  ParkdeckCarContainerPtr GetAt(int index) const;
  // The entries as they are now (active or not), in list order.
  std::vector<ParkdeckCarContainerPtr> Snapshot() const;
  // The active entries in list order.
  std::vector<ParkdeckCarContainerPtr> ActiveEntries() const;
  // Clears every entry's active flag.
  void RemoveAll();
  // The first entry (active or not) with both.
  ParkdeckCarContainerPtr FindByMarketAndUrlId(const std::string& market, const std::string& urlId) const;
  // Active entries whose market key is "AutoScout24" exactly.
  int CountAutoScout24() const;
  // Active entries whose market key contains "Mobile (".
  int CountMobile() const;

  // Empties the list and reads the file into it. A missing file leaves the
  // list empty. A file that cannot be read is moved aside (beside it, with
  // "defekt" and the time in its name) so that no later save writes over it;
  // when even that fails, Save refuses for the rest of the run. Of a file
  // with more entries than the Parkdeck holds (VehicleActions::kParkdeckLimit)
  // the first ones are read and a copy of the whole file is kept aside the
  // same way (the file itself stays until the next save); when the copy
  // fails, Save refuses. The result's cutFrom then counts the file's entries.
  ParkdeckLoadResult Load();
  // The detail URL for an entry the file gives none (URLCreator's).
  void SetDetailUrlFunction(CarContainerStorage::DetailUrlFunction fn) { detailUrl_ = std::move(fn); }
  // Where the damaged file was moved or copied (empty when none was).
  std::string KeptAsidePath() const;
  // Whether Save may write the file.
  bool MayWrite() const { return !protectFile_; }
  // The file Load reads and Save writes.
  std::string Path() const;

  // The nested-save guard, open for tests: while set, Save returns false.
  std::atomic<bool>& SavingFlag() { return saving_; }

 private:
  mutable std::mutex mu_;
  std::vector<ParkdeckCarContainerPtr> entries_;
  std::string path_;
  std::string keptAside_;
  CarContainerStorage::DetailUrlFunction detailUrl_;
  bool protectFile_ = false;
  std::atomic<bool> saving_{false};
};
