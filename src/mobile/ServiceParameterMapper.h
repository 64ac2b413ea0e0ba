#pragma once
// ServiceParameterMapper: the value maps of the parameter generator. Each Set
// operation reads a few criteria of a Mobile agent (in the wording of its
// dialog: "(beliebig)" or an empty text means no restriction, -1 in a number
// means not set) and writes one parameter group of the agent's new bridge
// record. Every operation is a fixed rule or table and cannot fail; a
// criterion that matches no row writes nothing.
//
// The generator (ServiceParameterGenerator) makes one mapper per generation
// on the UI thread and calls the operations in its category's order (the
// order decides the order of entries in lists two operations fill, such as
// Feature). The mapper owns neither the agent nor the record. Only
// SetStartDelay and SetSellerTypeFromChoice write to the agent.
#include <functional>

#include "core/SmallServices.h"
#include "core/Suchparameter.h"
#include "mobile/ServiceParameter.h"

// A whole number from low to high, both included: the start delay. Tests put
// fixed numbers in; the program's source is DrawRandomRange.
using StartDelaySource = std::function<int(int low, int high)>;

class ServiceParameterMapper {
 public:
  ServiceParameterMapper(suchparameter& agent, ServiceParameter& record,
                         StartDelaySource random = DrawRandomRange);

  // Ranges: the exact number of the agent before its chosen text.
  void SetPriceMin();
  void SetPriceMax();  // net prices: only the upper bound becomes gross
  void SetMileage();
  void SetPower();  // a chosen text is cut at its first blank ("55 kW (75 PS)")
  void SetLicensedWeight();
  void SetFirstRegistration();
  void SetConstructionYear();
  void SetNumSeats();

  // Choices that stand for a range.
  void SetAxles();
  void SetLoadCapacity();
  void SetOperatingHours();
  void SetCubicCapacity();
  void SetBusSeats();
  void SetNumSeatsChoice();

  // Choices that give one value.
  void SetGearbox();
  void SetDamagedUnrepaired();
  void SetDrivingCab();
  void SetDoorCount();
  void SetDrivingMode();
  void SetWheelFormula();
  void SetMonthTillInspection();
  void SetModelDescription();

  void SetSellerTypeFromFlags();
  // Also rewrites the agent's seller flags to match the choice in Variante.
  void SetSellerTypeFromChoice();
  // Only the agent's part of it: the seller flags of the choice in Variante.
  static void SetSellerFlagsFromChoice(suchparameter& agent);
  void SetCondition();
  void SetLocation();
  void SetCreationTime();
  // The agent's startDelay: 4 to 12 seconds.
  void SetStartDelay();
  void SetFuel();
  void SetEmissionClass();
  void SetEmissionSticker();

  void SetExteriorColor();  // and "METALLIC" in Feature for Metallic
  void SetCarBodyTypes();
  void SetClimatisation();

  // Equipment flags with lists of their own.
  void SetInteriorType();
  void SetSpeedControl();
  void SetParkingAssistant();
  void SetDaytimeRunningLamps();
  void SetHeadlightType();
  void SetBendingLightsType();
  void SetTrailerCouplingType();

 private:
  suchparameter& agent_;
  ServiceParameter& record_;
  StartDelaySource random_;
};
