#pragma once
// CarContainerStorage: reads and writes the vehicle-list files of the
// program:
//   - the Parkdeck: "parkplatz.xml" in the agent folder (Suchparameter), one
//     "Fahrzeug" element of 32 children per parked vehicle, its daily backup
//     "Backup Parkplatz <Y.m.d>.xml" beside it, and the text form of the two
//     row colours (callers: ParkdeckList::Load and ::Save);
//   - the stored vehicles: the ".fahrzeuge" file beside the agent file, root
//     "SavedVehicles", 36 children per vehicle (callers: the main window's
//     vehicle store at start-up and in the end sequence);
//   - the hit archive: a ".archiv" file, root "SavedHits", 16 children per
//     vehicle (caller: HitArchiveFile for the archive commands).
// All three are written in the layout of the program's own files (one
// element per line, CR LF, "<Name/>" for an empty value) through
// AtomicWriteFile and read with the XML layer, so the children may come in
// any order and values keep "&", "<" and line breaks.
//
// Stateless: made on the stack for one call, on the UI thread (the fuzz
// targets feed the Read...Text functions any bytes). The records belong to
// the caller.
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/ParkdeckCarContainer.h"
#include "core/CarContainerList.h"
#include "core/VehicleLoadCounts.h"

class IdMap;
class suchparameter;

// What reading the Parkdeck file gave.
struct ParkdeckLoadResult {
  enum class State {
    kLoaded,   // read and parsed: the entries are appended
    kMissing,  // no file: nothing to read, nothing to protect
    kFailed,   // the file exists but could not be read or is no XML document
    kTooLarge, // larger than any Parkdeck the program writes (kReadFileCap): refused unread, not damaged
  };
  State state = State::kMissing;
  int count = 0;      // entries appended
  int cutFrom = 0;    // loaded but cut to the Parkdeck's size: the file's entries (ParkdeckList::Load)
  std::string error;  // why it failed (German, for the log and the dealer)
};

// What reading the stored vehicles or a hit archive gave.
struct VehicleFileResult {
  enum class State {
    kLoaded,   // read and parsed completely
    kMissing,  // no file: nothing read, nothing to protect
    kPartly,    // damaged (cut off, not well-formed): the vehicles before the damage were read
    kFailed,    // the file exists but could not be read or holds no XML document: nothing read
    kTooLarge,  // larger than any the program writes (kVehicleFileReadCap): refused unread, not damaged
  };
  State state = State::kMissing;
  VehicleLoadCounts counts;  // the stored vehicles' four counters
  std::string error;         // why it is damaged or failed (German, for the log and the dealer)
};

// How the stored vehicles meet the running program when they are loaded.
struct StoredVehicleMatching {
  // The agent of an agent id (AgentenManager::FindAgent); null: the vehicle is dropped.
  std::function<suchparameter*(const std::string& agentId)> findAgent;
  // The main window's duplicate hashes; the vehicle's hash enters it when
  // suppressDuplicates is set, and a hash already there drops the vehicle.
  IdMap* duplicateHashes = nullptr;
  bool suppressDuplicates = false;
  DuplicateKeySwitches switches;  // of the hash, as written into "Hash"
};

class CarContainerStorage {
 public:
  // The detail URL built for an entry whose file has none (market key and
  // listing id of its inner record); none set: the entry keeps it empty.
  using DetailUrlFunction = std::function<std::string(const CarContainer& vehicle)>;

  // The file's root and its date of writing, as the Parkdeck file names them.
  static constexpr const char* kRootName = "ParkedVehicles";
  static constexpr const char* kVehicleName = "Fahrzeug";

  // The document text of the entries that pass: active ones whose Uhrzeit
  // is at most keepDays days before `now` (keepDays < 0 keeps all; an
  // Uhrzeit that is no valid time is kept, the dealer's data is never
  // dropped for a text we cannot read).
  std::string ParkdeckDocument(const std::vector<ParkdeckCarContainerPtr>& entries, int keepDays,
                               std::time_t now) const;
  // Writes ParkdeckDocument to `path` through AtomicWriteFile: the old file
  // stays as it was when anything fails. False with the reason in *error.
  bool SaveParkdeck(const std::vector<ParkdeckCarContainerPtr>& entries, const std::string& path, int keepDays,
                    std::string* error = nullptr) const;
  // Reads `path`, makes today's backup of it (BackupParkdeck), and appends
  // one entry per "Fahrzeug" child of the root "ParkedVehicles" (another
  // root fails the file; the children may come in any order, a missing one
  // reads empty).
  ParkdeckLoadResult LoadParkdeck(const std::string& path, std::vector<ParkdeckCarContainerPtr>& out,
                                  const DetailUrlFunction& detailUrl = {}) const;
  // The reading without the file: appends what `text` holds. False when it
  // is no XML document with the root "ParkedVehicles" (nothing is appended
  // then).
  bool ReadParkdeckText(std::string_view text, std::vector<ParkdeckCarContainerPtr>& out,
                        const DetailUrlFunction& detailUrl = {}, std::string* error = nullptr) const;
  // Copies the file to "Backup Parkplatz <today as %Y.%m.%d>.xml" in its
  // folder. The first backup of a day stays: a later call on the same day
  // leaves it (it holds the file as it was before this day's changes). No
  // file, no backup. True when today's backup exists afterwards.
  bool BackupParkdeck(const std::string& path) const;
  // The backup's path for the local day of `t`.
  static std::string BackupPath(const std::string& path, std::time_t t);

  // ---- stored vehicles (".fahrzeuge") ----
  static constexpr const char* kVehiclesRootName = "SavedVehicles";
  // The most a stored-vehicles file or hit archive may hold to be read: the
  // hit container's 125,000 vehicles at over 16 KiB each, more than ten
  // times a vehicle with every field filled as the markets deliver them. The
  // files are read a piece at a time, so the bound guards the time of a load,
  // not its memory.
  static constexpr std::size_t kVehicleFileReadCap = std::size_t{2} << 30;  // 2 GiB
  // The names of the found and suppression types in the file; any value
  // outside 1-3 is "...None". The reverse knows exactly the three
  // suppression names (case counts); anything else is 0.
  static std::string FoundTypeToText(int type);
  static std::string SuppressionTypeToText(int type);
  static int SuppressionTypeFromText(std::string_view text);
  // The document of the vehicles whose found time lies at most keepDays
  // whole days before `now` (keepDays < 0: all; a found time that reads as
  // no time is kept). "Fahrzeuge" counts every vehicle handed in.
  std::string VehiclesDocument(const CarContainerArray& vehicles, int keepDays, std::time_t now,
                               const DuplicateKeySwitches& switches) const;
  // Writes VehiclesDocument (days and switches of the settings, now of the
  // clock) through AtomicWriteFile and logs "Fahrzeuge gespeichert". An empty
  // path writes nothing. False with the reason in *error.
  bool SaveVehicles(const CarContainerArray& vehicles, const std::string& path, std::string* error = nullptr) const;
  // Reads the file and appends the vehicles that pass `matching` to `into`
  // (found type "loaded"), counting them. A missing file: kMissing, zero
  // counts. A damaged one: kPartly with the complete vehicles before the
  // damage (a cut-off file loses its last vehicle only), or kFailed. One
  // larger than kVehicleFileReadCap: kTooLarge, nothing read. The file is
  // read a piece at a time: the load needs little more memory than the
  // vehicles it yields. The run log says "Fahrzeuge geladen" only for a
  // file read whole.
  VehicleFileResult LoadVehicles(CarContainerArray& into, const StoredVehicleMatching& matching,
                                 const std::string& path) const;
  // The reading without the file; false when `text` is damaged (the vehicles
  // before the damage are appended all the same) or holds no root element.
  bool ReadVehiclesText(std::string_view text, CarContainerArray& into, const StoredVehicleMatching& matching,
                        VehicleLoadCounts& counts, std::string* error = nullptr) const;

  // ---- hit archive (".archiv") ----
  static constexpr const char* kHitsRootName = "SavedHits";
  std::string HitsDocument(const CarContainerArray& vehicles, std::time_t now) const;
  // Writes every vehicle in list order through AtomicWriteFile.
  bool ExportHits(const CarContainerArray& vehicles, const std::string& path, std::string* error = nullptr) const;
  // Replaces `into` with the vehicles of the file (those without a display
  // name are dropped). `into` stays as it was unless the state is kLoaded or
  // kPartly.
  VehicleFileResult ImportHits(CarContainerArray& into, const std::string& path) const;
  // The reading without the file: appends to `out`; false as ReadVehiclesText.
  bool ReadHitsText(std::string_view text, CarContainerArray& out, std::string* error = nullptr) const;

  // Renames a damaged file to "<path>.defekt <Y.m.d H-M-S>" so that it is
  // never written over; the new name, empty when it could not be renamed.
  static std::string SetDamagedFileAside(const std::string& path);
  // Copies the file under that name and leaves it in place (a file read only
  // in part, which the next save writes over); empty when the copy failed.
  static std::string CopyDamagedFileAside(const std::string& path);

  // "COLOR r,g,b" (red in the low byte of the value) or one of the colour
  // names; anything else is red (0x0000FF).
  static COLORREF ColorFromName(std::string_view text);
  // The written form: "COLOR r,g,b".
  static std::string ColorToName(COLORREF colour);
};
