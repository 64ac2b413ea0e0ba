#pragma once
// The pause before the next try after a failed request: the first pause,
// doubling with every further failure up to the longest, back to the first
// after a success. Used by the search threads, the feed readers and the
// bridge search, each with its own periods.
//
// Plain value; one per thread that retries.
#include <algorithm>
#include <chrono>

class DoublingBackoff {
 public:
  constexpr DoublingBackoff(std::chrono::milliseconds first, std::chrono::milliseconds longest)
      : first_(first), longest_(longest), next_(first) {}
  // The pause to wait now; the next one doubles.
  std::chrono::milliseconds Next() {
    const std::chrono::milliseconds now = next_;
    next_ = std::min(next_ * 2, longest_);
    return now;
  }
  void Reset() { next_ = first_; }

 private:
  std::chrono::milliseconds first_;
  std::chrono::milliseconds longest_;
  std::chrono::milliseconds next_;
};
