#pragma once
// What loading the stored vehicles counted, in the order the file's reader
// counts: the reader (CarContainerStorage::LoadVehicles) fills one and the
// main window's start-up adds the four counters to its totals of loaded,
// duplicate, post-code and spare-part hits, and tells of the hits the
// container dropped for them. A plain value; any thread.
struct VehicleLoadCounts {
  int loaded = 0;     // vehicles loaded
  int duplicate = 0;  // of them suppressed as duplicates (suppression kind 3)
  int zip = 0;        // of them suppressed by the post-code filter (kind 2)
  int sparePart = 0;  // of them suppressed by the spare-part filter (kind 1)
  // Hits the hit container dropped at its limit while it took the loaded
  // vehicles (set by the store that hands them to it).
  int removed = 0;
  // The file was read to its end (or there was none): nothing of it is
  // missing from what was loaded.
  bool complete = false;
};
