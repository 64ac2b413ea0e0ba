#pragma once
// What loading the stored vehicles counted, in the order the file's reader
// counts: the reader (CarContainerStorage::LoadVehicles) fills one and the
// main window's start-up adds the four counters to its totals of loaded,
// duplicate, post-code and spare-part hits. A plain value; any thread.
struct VehicleLoadCounts {
  int loaded = 0;     // vehicles loaded
  int duplicate = 0;  // of them suppressed as duplicates (suppression kind 3)
  int zip = 0;        // of them suppressed by the post-code filter (kind 2)
  int sparePart = 0;  // of them suppressed by the spare-part filter (kind 1)
};
