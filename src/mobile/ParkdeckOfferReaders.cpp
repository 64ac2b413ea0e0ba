#include "mobile/ParkdeckOfferReaders.h"

#include "core/Convert.h"
#include "mobile/AutoscoutDetailParser.h"
#include "mobile/AutoscoutPageLoader.h"
#include "mobile/MobileDetailsLoader.h"
#include "mobile/MobilePortalParser.h"

namespace {

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// "45000 km" as "45.000 km"; any other text as it is.
std::string GroupedMileage(const std::string& mileage) {
  const std::string unit = " km";
  if (mileage.size() <= unit.size() || mileage.compare(mileage.size() - unit.size(), unit.size(), unit) != 0)
    return mileage;
  return FormatThousands(mileage.substr(0, mileage.size() - unit.size())) + unit;
}

}  // namespace

ParkdeckVerdict ParkdeckOfferReaders::ReadAutoScout24(const std::string& detailUrl, const std::atomic<bool>* stop) {
  ParkdeckVerdict v;
  int status = -1;
  // The stop ends the page's request at once, also while the page drips.
  const std::string page = AutoscoutPageLoader(receiveTimeoutMs_).LoadPage(detailUrl, &status, stop);
  // The marketplace answers a listing that is gone with 404 or 410.
  if (status == 404 || status == 410) {
    v.status = ParkdeckVerdict::kGone;
    return v;
  }
  if (Blank(page)) return v;  // not loaded (no answer, another error): undecided
  const ExposeData d = AutoscoutDetailParser().Parse(page);
  v.version = d.Title;
  v.price = d.Price;
  v.firstRegistration = d.FirstRegistration;
  v.mileage = d.Mileage;
  v.power = d.Power;
  v.colour = d.Colour;
  v.status = d.Status == ExposeData::kGone    ? ParkdeckVerdict::kGone
             : d.Status == ExposeData::kFound ? ParkdeckVerdict::kOnline
                                              : ParkdeckVerdict::kUndecided;
  return v;
}

ParkdeckVerdict ParkdeckOfferReaders::ReadMobile(const std::string& listingId, const std::atomic<bool>* stop) {
  ParkdeckVerdict v;
  MobileDetailsLoader loader(stop);
  const std::string document = loader.GetDetailpage(listingId);
  if (loader.adGone) {
    v.status = ParkdeckVerdict::kGone;
    return v;
  }
  if (Blank(document)) return v;  // no answer: undecided
  // A document came: without the listing's detail page, or without its
  // title, the ad is no longer offered.
  if (document.find("detail-page") == std::string::npos) {
    v.status = ParkdeckVerdict::kGone;
    return v;
  }
  const VehicleDetails d = CMobilePortalParser().Parse(document);
  if (d.readState != 1) {
    v.status = ParkdeckVerdict::kGone;
    return v;
  }
  v.status = ParkdeckVerdict::kOnline;
  v.version = d.modelDescription;
  v.price = d.price;
  v.firstRegistration = d.firstRegistration;
  v.mileage = GroupedMileage(d.mileage);
  v.power = d.power;
  v.colour = d.exteriorColor;
  return v;
}
