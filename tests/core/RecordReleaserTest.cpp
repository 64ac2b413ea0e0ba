// Dropped records are let go on the releaser's thread: those held nowhere
// else are freed, those still held live on, and nothing outlives the
// releaser.
#include "core/RecordReleaser.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

CarContainerArray Records(std::size_t count) {
  CarContainerArray records;
  for (std::size_t i = 0; i < count; ++i) {
    records.push_back(std::make_shared<CarContainer>());
    records.back()->Autoname = "Fahrzeug mit einem langen Namen " + std::to_string(i);
  }
  return records;
}

std::vector<std::weak_ptr<CarContainer>> Watch(const CarContainerArray& records) {
  return {records.begin(), records.end()};
}

std::size_t Alive(const std::vector<std::weak_ptr<CarContainer>>& watched) {
  std::size_t alive = 0;
  for (const auto& w : watched) alive += w.expired() ? 0 : 1;
  return alive;
}

TEST(RecordReleaserTest, RecordsHeldNowhereElseAreFreedAndHeldOnesLiveOn) {
  // Fewer than a batch, exactly one, and several batches with a rest.
  for (const std::size_t count : {std::size_t{1}, RecordReleaser::kBatch, 3 * RecordReleaser::kBatch + 7}) {
    SCOPED_TRACE(count);
    RecordReleaser releaser;
    CarContainerArray records = Records(count);
    const auto watched = Watch(records);
    const CarContainerPtr kept = records.front();  // a row still shows it
    records.push_back(nullptr);                    // gaps are skipped
    releaser.Release(records);
    records.clear();
    // A batch not yet full waits in the releaser until Flush; full ones may
    // already be gone on its thread.
    if (count < RecordReleaser::kBatch) {
      EXPECT_EQ(Alive(watched), count);
    }
    releaser.Flush();
    EXPECT_EQ(Alive(watched), 1u);
    EXPECT_EQ(kept->Autoname, "Fahrzeug mit einem langen Namen 0");
  }
}

// Take moves the records over (the array is left empty) and lets them go as
// Release does: those held nowhere else are freed, held ones live on.
TEST(RecordReleaserTest, TakenRecordsAreFreedAndHeldOnesLiveOn) {
  for (const std::size_t count : {std::size_t{1}, RecordReleaser::kBatch, 3 * RecordReleaser::kBatch + 7}) {
    SCOPED_TRACE(count);
    RecordReleaser releaser;
    CarContainerArray records = Records(count);
    const auto watched = Watch(records);
    const CarContainerPtr kept = records.back();
    records.insert(records.begin() + 1, nullptr);  // gaps are skipped
    releaser.Take(records);
    EXPECT_TRUE(records.empty());
    releaser.Flush();
    EXPECT_EQ(Alive(watched), 1u);
    EXPECT_EQ(kept.use_count(), 1);  // no copy left anywhere
    EXPECT_EQ(kept->Autoname, "Fahrzeug mit einem langen Namen " + std::to_string(count - 1));
  }
}

TEST(RecordReleaserTest, ArraysTheThreadEmptiedCarryLaterBatchesWhole) {
  // Rounds of several batches each, flushed in between, so later batches go
  // out in arrays the thread has emptied before: every record of every
  // round is let go, none twice, none kept.
  RecordReleaser releaser;
  for (int round = 0; round < 2 * static_cast<int>(RecordReleaser::kSpareBatches) + 1; ++round) {
    SCOPED_TRACE(round);
    CarContainerArray records = Records(2 * RecordReleaser::kBatch + 3);
    const auto watched = Watch(records);
    releaser.Release(records);
    records.clear();
    releaser.Flush();
    EXPECT_EQ(Alive(watched), 0u);
  }
}

TEST(RecordReleaserTest, NothingOutlivesTheReleaser) {
  std::vector<std::weak_ptr<CarContainer>> watched;
  {
    RecordReleaser releaser;
    for (int round = 0; round < 5; ++round) {
      const CarContainerArray records = Records(100);
      const auto w = Watch(records);
      watched.insert(watched.end(), w.begin(), w.end());
      releaser.Release(records);
    }
  }
  EXPECT_EQ(Alive(watched), 0u);
  RecordReleaser unused;  // never started: nothing to join
}

}  // namespace
