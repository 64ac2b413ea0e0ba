#include "mobile/MobileSellerPhone.h"

#include "mobile/MobileAdParser.h"
#include "mobile/MobileService.h"

std::string ReadMobileSellerPhone(const std::string& adId) {
  MobileService service;
  const ServiceResponse response = service.TrySendAdRequest(adId);
  if (response.status != 1) return {};
  return MobileAdParser::GetSellerPhone(response.text);
}
