#pragma once
// ExposeValues: the texts of one exposé (offer page) as the dialog
// "Angebot erstellen" shows and edits them and the page template receives
// them, taken from a hit or from a detail record (ExposeData).
//
// A plain value made and used on the UI thread. `Car` names the hit the
// values were taken from; it is not owned and may be null (values filled from
// a detail record, the dialog's result values). `Record` is the same hit when
// the caller holds it shared (the hit lists, the sort list): a reload of the
// details writes the rebuilt page address back into it while it lives.
#include <memory>
#include <string>

#include "actions/ExposeData.h"

class CarContainer;

struct ExposeValues {
  std::string Preis;           // "12.500 €"
  std::string Kilometerstand;  // "85.000 km"
  std::string Leistung;        // "110 kW"
  std::string Fahrzeugname;
  std::string Erstzulassung;
  std::string Kraftstoffart;
  std::string Gear;
  std::string ExteriorColor;
  std::string Kategorie;  // body type
  std::string Text;       // equipment and description, lines separated by "\n"
  std::string Bild;       // picture URL or file path; a list separated by "|" is allowed
  std::string Boerse;     // market key of the hit
  std::string URLID;      // listing id of the hit; names the exposé file
  const CarContainer* Car = nullptr;
  std::weak_ptr<CarContainer> Record;

  // Every text from the hit (trimmed; price, mileage and power in the number
  // formats below, the name in the name format) and Car = &hit.
  void FillFromCarContainer(const CarContainer& hit);
  // The same from a hit the caller holds shared, which becomes `Record` too.
  // Null: nothing.
  void FillFromHit(const std::shared_ptr<CarContainer>& hit);
  // The texts from a detail record; Text is appended to (features, a blank
  // line, the description). Car stays as it is.
  void FillFromExposeData(ExposeData data);
  // URLID without blanks and the characters / \ ? ! * . " < > | , that a
  // file name must not hold (or that would lead out of a folder).
  std::string GetFileBaseName() const;
  const CarContainer* GetCarContainer() const { return Car; }

  // The number format of price, mileage and power: `text` without `unit`
  // (and, with removeDots, without its dots), trimmed; when something is
  // left, that with thousands dots, a blank and the unit, else empty.
  // ("12500", "€") gives "12.500 €"; ("110kW", "kW") gives "110 kW".
  static std::string FormatNumber(std::string text, const std::string& unit, bool removeDots);
  // The price format: FormatNumber with "€" and the dots removed; a price
  // that begins with the hit reception's VAT mark (kVatPriceMark) keeps the
  // mark before the formatted number: "(MwSt.) 12345" gives
  // "(MwSt.) 12.345 €". Empty when no number is left.
  static std::string FormatPrice(const std::string& text);
  // The name format: simple tags removed, entities decoded, cut to 255
  // characters, trimmed.
  static std::string FormatName(const std::string& name);
};
