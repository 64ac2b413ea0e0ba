/*
 * Collects the distinct recipients of the visible agents and compares their number with the
 * maximum; CheckLimit recounts on each call, so changed agents are seen.
 */
#include "actions/EmailAddressLimit.h"

#include <algorithm>

#include "actions/HitMailText.h"
#include "platform/Cp1252.h"

bool EmailAddressLimit::CountAddresses() {
  addresses_.clear();
  if (!agents_) return true;
  for (const auto& agent : *agents_) {
    if (!agent || !agent->visible || agent->emailRecipient.empty()) continue;
    // Counted as the mail is sent: split at ";" and ",".
    for (const std::string& piece : SplitRecipients(agent->emailRecipient)) {
      std::string address = cp1252::Lower(piece);
      if (address.empty() || std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end()) continue;
      addresses_.push_back(std::move(address));
    }
  }
  // The loop does not stop at the limit, so Addresses() is complete even beyond it. Ten addresses
  // pass, eleven do not.
  return static_cast<int>(addresses_.size()) <= kMaximum;
}

std::string EmailAddressLimit::LimitText() {
  return "Sie haben die maximale Anzahl von " + std::to_string(kMaximum) +
         " unterschiedlichen E-Mail Adressen überschritten.";
}

bool EmailAddressLimit::CheckLimit(const Tell& tell) {
  if (CountAddresses()) return true;
  // Without a tell function the result is still false.
  if (tell) tell(LimitText(), "", 20);
  return false;
}
