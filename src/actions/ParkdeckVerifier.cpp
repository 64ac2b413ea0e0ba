#include "actions/ParkdeckVerifier.h"

ParkdeckVerdict ParkdeckVerifier::Verify(const std::string& market, const std::string& detailUrl,
                                         const std::string& listingId, const std::atomic<bool>* stop) const {
  if (!reader_) return {};
  if (market.find("Mobile (") != std::string::npos) return reader_->ReadMobile(listingId, stop);
  if (market.find("AutoScout24") != std::string::npos) return reader_->ReadAutoScout24(detailUrl, stop);
  return {};
}

void ParkdeckVerifier::Apply(const ParkdeckVerdict& verdict, ParkdeckCarContainer& entry) {
  switch (verdict.status) {
    case ParkdeckVerdict::kOnline:
      entry.Status = ParkdeckCarContainer::kOnline;
      if (!verdict.version.empty()) {
        entry.SetPreisAktuell(verdict.price);
        entry.SetEZAktuell(verdict.firstRegistration);
        entry.SetKWAktuell(verdict.power);
        entry.SetKMAktuell(verdict.mileage);
        entry.vehicle.Farbe = verdict.colour;
      }
      break;
    case ParkdeckVerdict::kGone:
      entry.Status = ParkdeckCarContainer::kGone;
      break;
    default:
      entry.Status = ParkdeckCarContainer::kUnknown;
      break;
  }
  entry.SetUpdated();
  entry.FillVehicle();
}
