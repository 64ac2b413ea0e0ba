#pragma once
// The reader of one Mobile API ad document ("ad:ad" with the vehicle, price,
// images and the seller) into a detail record. The document's prefixes must
// be the canonical "ad" and "seller" (MobileNameSpace.h: AdDocumentNameSpaces);
// MobileDetailsLoader hands out documents in that form.
//
// A document of the plain form the service sends is read in one pass over
// its bytes; any other goes through the XML layer's tree. Both give the same
// record.
//
// Stateless; any thread (the Mobile lookup data is read without a lock).
#include <string>

#include "feeds/VehicleDetails.h"

class CMobilePortalParser {
 public:
  virtual ~CMobilePortalParser() = default;

  // Never fails. readState: 1 when a title was read, 2 for a read document
  // without one, 0 for empty text or text that is not XML (nothing known, so a
  // failed load never reads as "vehicle gone").
  VehicleDetails Parse(const std::string& document) const;

  // The two readers behind Parse, open for the tests that hold them to the
  // same record. ParseQuick is false, `out` untouched, for a document outside
  // the plain form (MobileAdValues.h: ScanAdDocument); ParseTree reads every
  // document.
  static bool ParseQuick(const std::string& document, VehicleDetails& out);
  static VehicleDetails ParseTree(const std::string& document);
};
