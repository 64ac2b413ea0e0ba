/*
 * Keeps the switch in one atomic flag; relaxed access orders no other data.
 */
#include "core/DeveloperView.h"

#include <atomic>

namespace {
std::atomic<bool> developerView{false};
}  // namespace

bool DeveloperView() { return developerView.load(std::memory_order_relaxed); }

void SetDeveloperView(bool on) { developerView.store(on, std::memory_order_relaxed); }
