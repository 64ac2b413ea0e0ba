#pragma once
// A hit receiver for tests of worker threads: records every hit text it is
// handed, from any thread, in order.
#include <mutex>
#include <string>
#include <vector>

#include "core/HitText.h"

class RecordingReceiver : public HitTextReceiver {
 public:
  long OnHitText(const std::string& hitText) override {
    std::lock_guard<std::mutex> l(mu_);
    hits_.push_back(hitText);
    return 1;
  }
  std::vector<std::string> Hits() const {
    std::lock_guard<std::mutex> l(mu_);
    return hits_;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::string> hits_;
};
