#pragma once
// What loading the stored vehicles counted: the loader makes one, counts
// into it and hands it to start-up, which adds the three filter counts to
// the main window's counters.
class VehicleLoadCounts {
 public:
  VehicleLoadCounts() = default;
  virtual ~VehicleLoadCounts() = default;

  int loaded = 0;     // vehicles read
  int duplicate = 0;  // suppressed as duplicates (suppression kind 3)
  int zip = 0;        // suppressed by the post-code filter (kind 2)
  int sparePart = 0;  // suppressed by the spare-part filter (kind 1)
};
