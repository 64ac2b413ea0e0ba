#include "core/DataVolumeCounter.h"

DataVolumeCounter& TheDataVolumeCounter() {
  static DataVolumeCounter counter;
  return counter;
}
