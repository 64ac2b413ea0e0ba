#include "mobile/ExposeReload.h"

#include "core/RecordConvert.h"
#include "feeds/VehicleDetails.h"
#include "mobile/AutoscoutDetailParser.h"
#include "mobile/AutoscoutPageLoader.h"
#include "mobile/MobileDetailsLoader.h"
#include "mobile/MobilePortalParser.h"

std::optional<ExposeValues> ReloadMobileExpose(const std::string& listingId, const std::atomic<bool>* stop) {
  const std::string document = MobileDetailsLoader(stop).GetDetailpage(listingId);
  // Only a whole ad names its detail page.
  if (document.find(":detail-page") == std::string::npos) return std::nullopt;
  ExposeData data;
  data.FillFromVehicleDetails(CMobilePortalParser().Parse(document));
  ExposeValues values;
  values.FillFromExposeData(std::move(data));
  return values;
}

std::optional<ExposeValues> ReloadAutoScout24Expose(const std::string& detailUrl, const std::atomic<bool>* stop) {
  const std::string page = AutoscoutPageLoader().LoadPage(record_convert::Trim(detailUrl), nullptr, stop);
  if (page.empty()) return std::nullopt;
  ExposeValues values;
  values.FillFromExposeData(AutoscoutDetailParser().Parse(page));
  return values;
}
