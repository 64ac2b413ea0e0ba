#pragma once
// The seller's phone number of one Mobile ad, read afresh through the maker's
// Mobile bridge (one ad request). The calling of a seller uses it when a
// Mobile hit came without a number; it runs on that call's worker thread.
#include <atomic>
#include <string>

// "+" country code, blank, area code, "/", number; empty when the request
// failed or was stopped (MobileService logs why) or the ad carries no
// number. `stop` (not owned, may be null) ends the request early once set.
std::string ReadMobileSellerPhone(const std::string& adId, const std::atomic<bool>* stop = nullptr);
