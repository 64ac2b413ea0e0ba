#include "core/RecordReleaser.h"

#include <utility>

RecordReleaser::~RecordReleaser() {
  HandOver();
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Without a thread (it could not be started) the batches go here.
  queue_.clear();
}

void RecordReleaser::Release(const CarContainerArray& records) {
  for (const CarContainerPtr& r : records)
    if (r) pending_.push_back(r);
  if (pending_.size() >= kBatch) HandOver();
}

void RecordReleaser::Take(CarContainerArray& records) {
  for (CarContainerPtr& r : records)
    if (r) pending_.push_back(std::move(r));
  records.clear();
  if (pending_.size() >= kBatch) HandOver();
}

void RecordReleaser::HandOver() {
  if (pending_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    queue_.push_back(std::move(pending_));
  }
  // A batch array the thread has emptied, with its room: no fresh block of
  // that size on the owner's thread, whose large requests would make the
  // allocator sort every block the thread has freed meanwhile.
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (!spare_.empty()) {
      pending_ = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (pending_.capacity() < kBatch) pending_.reserve(kBatch);
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (...) {
      // No thread: the owner releases the records itself.
      std::vector<CarContainerArray> batches;
      {
        std::lock_guard<std::mutex> lock(mu_);
        batches.swap(queue_);
      }
      return;
    }
  }
  wake_.notify_one();
}

void RecordReleaser::Flush() {
  HandOver();
  std::unique_lock<std::mutex> lock(mu_);
  if (!thread_.joinable()) {
    queue_.clear();
    return;
  }
  done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void RecordReleaser::Run() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty() && stop_) return;
    std::vector<CarContainerArray> batches;
    batches.swap(queue_);
    busy_ = true;
    lock.unlock();
    for (CarContainerArray& batch : batches) batch.clear();  // the records go here
    lock.lock();
    for (CarContainerArray& batch : batches)
      if (spare_.size() < kSpareBatches) spare_.push_back(std::move(batch));
    busy_ = false;
    done_.notify_all();
  }
}
