#pragma once
// "Daten nachladen" of the exposé dialog: the vehicle's details read again
// from its marketplace - a Mobile ad through the bridge's ad service, an
// AutoScout24 detail page from the site - as exposé values.
//
// Both block while the marketplace answers: the dialog runs them on a worker
// thread and applies the result on the UI thread; a raised `stop` ends the
// request within about a second. They share nothing.
#include <atomic>
#include <optional>
#include <string>

#include "actions/ExposeValues.h"

// The Mobile ad with this listing id; nothing when no ad document came (no
// answer, or one without its detail page).
std::optional<ExposeValues> ReloadMobileExpose(const std::string& listingId, const std::atomic<bool>* stop = nullptr);
// The AutoScout24 detail page at this address; nothing when no page came.
std::optional<ExposeValues> ReloadAutoScout24Expose(const std::string& detailUrl,
                                                    const std::atomic<bool>* stop = nullptr);
