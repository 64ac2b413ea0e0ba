/*
 * Holds the three constant tables that tie a flag of the agent to a search text and a refusal
 * reason. The car and bus filters walk a table by index, test the bit of the same index in the
 * agent's wishes and look for the keyword in the vehicle's lower-case features. The pattern rows
 * first go through CompileAlternatives and are then looked for in the description. A row's
 * position is therefore shared by the table and the wish bits, and it also decides which reason
 * wins. Each table is built on its first use and stays unchanged, so references to it hold until
 * the program ends.
 */
#include "feeds/MobileEquipment.h"

namespace {
using S = suchparameter;
}  // namespace

// The row count and the list must change together. Too many rows do not compile, but too few leave
// rows at the end with null pointers, and a search with a null keyword is undefined behaviour.
const std::array<MobileEquipmentRow, kMobileCarEquipmentRowCount>& MobileCarEquipmentRows() {
  // Keywords are compared byte by byte, so they must be lower case, and those with umlauts, such
  // as "gepäckraumabtrennung", match only if the compiled bytes have the encoding of the vehicle's
  // text. The order shows in the result: if "sommerreifen" and "winterreifen" are both wished and
  // missing, the agent's reason is "Keine Winterreifen".
  static const std::array<MobileEquipmentRow, kMobileCarEquipmentRowCount> rows = {{
      {&S::HasDistanceWarningSystem, "abstandswarner", "Kein Abstandswarner"},
      {&S::HasAlarmSystem, "alarmanlage", "Keine Alarmanlage"},
      {&S::HasAllSeasonTires, "allwetterreifen", "Keine Allwetterreifen"},
      {&S::HasAmbientLighting, "ambiente-beleuchtung", "Keine Ambiente-Beleuchtung"},
      {&S::HasAndroidAuto, "android auto", "Kein Android Auto"},
      {&S::HasCarplay, "apple carplay", "Kein Apple CarPlay"},
      {&S::HasArmlehne, "armlehne", "Keine Armlehne"},
      {&S::HasHeatedWindshield, "beheizbare frontscheibe", "Keine Beheizbare Frontscheibe"},
      {&S::HasHeatedSteeringWheel, "beheizbares lenkrad", "Kein Beheizbares Lenkrad"},
      {&S::HasBerganfahrassistent, "berganfahrassistent", "Kein Berganfahrassistent"},
      {&S::HasGlareFreeHighBeams, "blendfreies fernlicht", "Kein Blendfreies Fernlicht"},
      {&S::HasElektHeckklappe, "elektr. heckklappe", "Kein Elektr. Heckklappe"},
      {&S::HasElectricBackseatAdjustment, "elektr. sitzeinstellung hinten", "Keine Elektr. Sitzeinstellung, hinten"},
      {&S::HasHighBeamAssist, "fernlichtassistent", "Kein Fernlichtassistent"},
      {&S::HasCargoBarrier, "gepäckraumabtrennung", "Keine Gepäckraumabtrennung"},
      {&S::isHeadUpDisplay, "head-up display", "Kein Head-Up Display"},
      {&S::HasWirelessCharging, "induktionsladen für smartphones", "Kein Induktionsladen für Smartphones"},
      {&S::HasDimmingInteriorMirror, "innenspiegel autom. abblendend", "Kein Innenspiegel autom. abblendend"},
      {&S::HasPassengerSeatIsofixPoint, "isofix beifahrersitz", "Kein Isofix Beifahrersitz"},
      {&S::HasLederlenkrad, "lederlenkrad", "Kein Lederlenkrad"},
      {&S::HasLordosenstuetze, "lordosenstütze", "Keine Lordosenstütze"},
      {&S::Luftfederung, "luftfederung", "Keine Luftfederung"},
      {&S::HasMassagesitze, "massagesitze", "Keine Massagesitze"},
      {&S::HasIntegratedMusicStreaming, "musikstreaming integriert", "Kein Musikstreaming integriert"},
      {&S::HasFatigueWarningSystem, "müdigkeitswarner", "Kein Müdigkeitswarner"},
      {&S::HasNachtsichtsassistent, "nachtsicht-assistent", "Kein Nachtsicht-Assistent"},
      {&S::HasNotrufsystem, "notrufsystem", "Kein Notrufsystem"},
      {&S::HasSmokersPackage, "raucherpaket", "Kein Raucherpaket"},
      {&S::HasReifendruckkontrollsystem, "reifendruckkontrolle", "Keine Reifendruckkontrolle"},
      {&S::HasSchaltwippen, "schaltwippen", "Keine Schaltwippen"},
      {&S::HasHeadlightWasherSystem, "scheinwerferreinigung", "Keine Scheinwerferreinigung"},
      {&S::HasElectricHeatedRearSeats, "sitzheizung hinten", "Keine Sitzheizung hinten"},
      {&S::HasSummerTires, "sommerreifen", "Keine Sommerreifen"},
      {&S::HasSoundsystem, "soundsystem", "Kein Soundsystem"},
      {&S::HasVoiceControl, "sprachsteuerung", "Keine Sprachsteuerung"},
      {&S::HasSteelWheels, "stahlfelgen", "Keine Stahlfelgen"},
      {&S::HasTouchscreen, "touchscreen", "Kein Touchscreen"},
      {&S::TV, "tv", "Kein TV"},
      {&S::HasUsb, "usb", "Kein USB"},
      {&S::HasFoldFlatPassengerSeat, "umklappbarer beifahrersitz", "Kein Umklappbarer Beifahrersitz"},
      {&S::HasVerkehrszeichenerkennung, "verkehrszeichenerkennung", "Keine Verkehrszeichenerkennung"},
      {&S::HasDigitalCockpit, "volldigitales kombiinstrument", "Kein Volldigitales Kombiinstrument"},
      {&S::HasWinterPackage, "winterpaket", "Kein Winterpaket"},
      {&S::HasWinterTires, "winterreifen", "Keine Winterreifen"},
      {&S::HasWifiHotspot, "wlan / wifi hotspot", "Kein WLAN / Wifi Hotspot"},
  }};
  return rows;
}

// The bus filter searches the same features text as the car filter, but with its own flags: "tv"
// hangs on Platzhalter3 here and on TV in the car table. A changed keyword in one table does not
// reach the other.
const std::array<MobileEquipmentRow, kMobileBusEquipmentRowCount>& MobileBusEquipmentRows() {
  // As in the car table, a short list would compile and leave null keywords at its end, so
  // kMobileBusEquipmentRowCount has to follow each added or removed row.
  static const std::array<MobileEquipmentRow, kMobileBusEquipmentRowCount> rows = {{
      {&S::ABS, "abs", "Nicht ABS"},
      {&S::Anhaengerkupplung, "anhängerkupplung", "Nicht Anhängerkupplung"},
      {&S::ESP, "esp", "Nicht ESP"},
      {&S::Bordkueche, "küche", "Nicht Küche"},
      {&S::Platzhalter1, "kühlbox", "Nicht Kühlbox"},  // the bus dialog's "Kühlbox"
      {&S::Navigationssystem, "navigationssystem", "Nicht Navi"},
      {&S::Partikelfilter, "partikelfilter", "Nicht Partikelfilter"},
      {&S::Retarder, "retarder", "Nicht Retarder"},
      {&S::Scheckheftgepflegt, "scheckheftgepflegt", "Nicht Scheckheft"},
      {&S::Platzhalter2, "schlafsitze", "Nicht Schlafsitze"},  // the bus dialog's "Schlafsitze"
      {&S::Standheizung, "standheizung", "Nicht Standheizung"},
      {&S::Tempomat, "tempomat", "Nicht Tempomat"},
      {&S::Platzhalter3, "tv", "Nicht TV"},  // the bus dialog's "TV"
      {&S::Toilette, "wc", "Nicht WC"},
  }};
  return rows;
}

// One alternative found in the description fulfils the wish. The index of a row also picks its
// compiled terms and its slot in the vehicle's patternAnswers, so all of them depend on this
// order.
const std::array<MobileEquipmentRow, kMobilePatternRowCount>& MobilePatternRows() {
  // Each pattern needs the outer brackets and no empty alternative, or CompileAlternatives refuses
  // it. "\\-" in the source is a backslash and a hyphen and is read as "-"; a bare hyphen, as in
  // "keyless-entry", gives the same. Where a pattern runs over two literals the compiler joins
  // them as they stand, so the blank at the end of "klimatisierte " is needed to get
  // "klimatisierte sitze".
  static const std::array<MobileEquipmentRow, kMobilePatternRowCount> rows = {{
      {&S::HasLaneDepatureWarning,
       "(spurhalteassistent|spurassistent|spurverlassenswarnung|spurleitassistent)", "Kein LANE_DEPARTURE_WARNING"},
      {&S::HasAdaptiveCruiseControl,
       "(abstandstempomat|abstandsregeltempomat|adaptive cruise control|acc|automatische distanzregelung)",
       "Kein ADAPTIVE_CRUISE_CTL"},
      {&S::HasLEDHeadlights, "(led scheinwerfer|led\\-scheinwerfer|led\\-hauptscheinwerfer)", "Kein LED_HEADLIGHTS"},
      {&S::HasCollisionAvoidance,
       "(notbremsassistent|notbremsfunktion|automatische notbremsung|city\\-notbremsassistent)",
       "Kein COLLISION_AVOIDANCE"},
      {&S::HasKeylessEntry, "(keyless entry|keyless go|keyless drive|keyless-entry)", "Kein KEYLESS_ENTRY"},
      {&S::HasBlindSpotMonitor,
       "(spurwechselassistent|totwinkelwarner|spurwechselunterstützung|totwinkel\\-assistent|spurwechselwarnung)",
       "Kein BLIND_SPOT_MONITOR"},
      {&S::HasVentilatedSeats,
       "(sitzbelüftung|belüftete vordersitze|belüfteter fahrersitz|belüfteter sitz im fond|klimatisierte "
       "sitze|klimatisierter vordersitz|klimatisierter fahrersitz|klimatisierte sitze im fond)",
       "Kein VENTILATED_SEATS"},
  }};
  return rows;
}
