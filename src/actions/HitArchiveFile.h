#pragma once
// The hit archive: the ".archiv" file the main window's commands "Trefferarchiv
// speichern" and "Trefferarchiv laden" write and read (HitArchiveStorage), and
// the window that lists the loaded archive (HitArchiveWindow, implemented by
// dlg_archivliste). HitArchiveFile is the storage the program uses: it writes
// and reads through CarContainerStorage and tells the dealer what failed.
//
// UI thread only. The archive list is the main window's; these only fill or
// read it.
#include <string>

#include "core/CarContainerList.h"

// The saved-hits file of the hit archive.
class HitArchiveStorage {
 public:
  virtual ~HitArchiveStorage() = default;
  // Writes the records in the given order; false when the file was not written.
  virtual bool ExportHits(const std::string& path, const CarContainerArray& hits) = 0;
  // Empties `into` and reads the file into it; false (after its own message)
  // when the file could not be read.
  virtual bool ImportHits(const std::string& path, CarContainerArray& into) = 0;
};

// The archive window (the list loaded from an archive file).
class HitArchiveWindow {
 public:
  virtual ~HitArchiveWindow() = default;
  virtual void FillList(const CarContainerArray& hits) = 0;
  virtual void ShowNormal() = 0;
};

class HitArchiveFile : public HitArchiveStorage {
 public:
  // A failed write: the reason in a message box. The old file stays.
  bool ExportHits(const std::string& path, const CarContainerArray& hits) override;
  // A missing file: "Datei <path> nicht gefunden"; an unreadable or damaged
  // one: why. The list is replaced only when the file was read (a damaged
  // file gives the vehicles before the damage, after the message).
  bool ImportHits(const std::string& path, CarContainerArray& into) override;
};
