/*
 * Sends one ad request through a MobileService of its own and takes the seller's number from a
 * status 1 answer.
 */
#include "mobile/MobileSellerPhone.h"

#include "mobile/MobileAdParser.h"
#include "mobile/MobileService.h"

std::string ReadMobileSellerPhone(const std::string& adId, const std::atomic<bool>* stop) {
  MobileService service;
  service.SetStopFlag(stop);
  const ServiceResponse response = service.TrySendAdRequest(adId);
  if (response.status != 1) return {};
  return MobileAdParser::GetSellerPhone(response.text);
}
