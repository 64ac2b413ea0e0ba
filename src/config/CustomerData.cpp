/*
 * Decides whether a service has the customer data its request needs, and keeps repeated refusals
 * out of the run log. CustomerDataReady checks the settings first, then updates a shared set of
 * service names under its mutex.
 */
#include "config/CustomerData.h"

#include <mutex>
#include <set>

#include "config/ApplicationConfig.h"
#include "core/Logger.h"

namespace {

struct RefusalMemory {
  std::mutex mu;
  std::set<std::string> told;  // services that logged their refusal already
};

RefusalMemory& Refusals() {
  // Built at the first call, which C++ makes thread-safe.
  static RefusalMemory memory;
  return memory;
}

}  // namespace

bool CustomerDataComplete(CustomerDataUse use) {
  return theConfig.ReadShared([use](const ApplicationConfig& c) {
    return !c.ClientID.empty() && (use == CustomerDataUse::Id || !c.ClientKey.empty());
  });
}

std::string CustomerDataMissingText(CustomerDataUse use) {
  return use == CustomerDataUse::Id
             ? "Kundendaten fehlen: bitte die Kundennummer unter Optionen, Erweiterte Einstellungen eintragen."
             : "Kundendaten fehlen: bitte Kundennummer und Kundenschlüssel unter Optionen, Erweiterte "
               "Einstellungen eintragen.";
}

void ForgetCustomerDataRefusals() {
  RefusalMemory& memory = Refusals();
  std::lock_guard<std::mutex> lock(memory.mu);
  memory.told.clear();
}

bool CustomerDataReady(CustomerDataUse use, const std::string& service) {
  RefusalMemory& memory = Refusals();
  if (CustomerDataComplete(use)) {
    std::lock_guard<std::mutex> lock(memory.mu);
    // A service that succeeds is forgotten, so its next refusal is logged again.
    memory.told.erase(service);
    return true;
  }
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(memory.mu);
    // insert reports true only for a new name, so of two threads refusing together one logs, after
    // the lock is released.
    first = memory.told.insert(service).second;
  }
  if (first) TheLogger().Log(service + ": " + CustomerDataMissingText(use) + " Nicht gesendet.");
  return false;
}
