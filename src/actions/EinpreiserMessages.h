#pragma once
// The messages of the maker's pricing service: the JSON request built from a
// vehicle (EinpreiserRequestBuilder), the answer read into an EinpreiserResult
// (EinpreiserResponseParser), and the margin between the proposal and the
// vehicle's asking price (ComputePricingMargin).
//
// Pure functions of their inputs: the pricing worker (EinpreiserRequest.h)
// calls them on its own thread with a copy of the vehicle's texts; the Mobile
// reference data are only read.
//
// Texts inside the program are Windows-1252; the request is UTF-8 JSON written
// by RapidJSON's writer (every text escaped), the answer is read as UTF-8 JSON
// and its texts come back as Windows-1252.
#include <string>
#include <string_view>

class CarContainer;
class MESALookUpManager;

// What the request reads of a vehicle, copied on the UI thread before the
// worker starts.
struct EinpreiserVehicle {
  std::string make;
  std::string model;
  std::string firstRegistration;  // MM/YY
  std::string mileage;
  std::string power;
  std::string fuel;
  std::string gearbox;
  std::string features;  // feature names separated by ","
  std::string price;     // the asking price as the marketplace shows it
  int vehicleClass = 1;  // Mobile class number; the hits carry none, 1 is car

  static EinpreiserVehicle From(const CarContainer& vehicle);
};

// The dealer's side of a request, read from the settings on the UI thread.
struct EinpreiserSettings {
  std::string zipCode;            // EigeneAdressePLZ
  bool includeFeatures = false;   // includeFeaturesForPricing
  std::string customerId;         // ClientID, sent as "kolibra-license"
};

// One answer. Texts empty and numbers 0 until set; errorCode is empty exactly
// when the answer carried a proposal.
struct EinpreiserResult {
  std::string requestTimeStamp;
  std::string responseTimeStamp;
  std::string pricingId;
  std::string priceId;
  long long minPrice = 0;
  long long optimalPrice = 0;
  long long maxPrice = 0;
  long long margin = 0;  // optimal minus the asking price (ComputePricingMargin)
  std::string errorText;
  std::string errorCode;

  bool Ok() const { return errorCode.empty(); }
};

// Error codes of answers the service did not give as an error object.
inline constexpr const char* kPricingNoResponseCode = "-1";       // "No Response"
inline constexpr const char* kPricingUnreadableCode = "-2";       // not a JSON object
inline constexpr const char* kPricingNoProposalCode = "-3";       // no "optimal" price

class EinpreiserRequestBuilder {
 public:
  // The JSON body: {"pricingData": {members}} with, in this order and only
  // when they have a value: "make" and "model" (Mobile keys of the reference
  // data; neither for an unknown make), "firstRegistrationDate" {"year",
  // "month", "day": 1} (from a valid MM/YY), "zipCode", "mileage" and "power"
  // (numbers of the digits of the text), "fuelType" and "gearbox" (keys, empty
  // for unknown texts), "features" (keys, with includeFeatures only).
  static std::string Build(const EinpreiserVehicle& vehicle, const EinpreiserSettings& settings,
                           const MESALookUpManager& lookup);
};

class EinpreiserResponseParser {
 public:
  // Reads an answer. An answer that is no JSON object, or that carries
  // neither an error object nor an "optimal" price, is an error result.
  static EinpreiserResult Parse(std::string_view answer);
  // The error object ("error": {"code", "apiDescription"}), when the answer
  // has one: true, with code and text set.
  static bool ParseError(std::string_view answer, EinpreiserResult& result);
};

// The asking price of a price text read as a German number: dots and blanks
// between the digit groups skipped, the cents after "," ignored, anything
// before the first digit (such as "(MwSt.) ") skipped; 0 without digits.
// "12.500,50 €" and "12 500 €" give 12500.
long long ReadGermanPrice(std::string_view priceText);
// optimal minus the asking price of the price text.
long long ComputePricingMargin(std::string_view priceText, long long optimalPrice);
