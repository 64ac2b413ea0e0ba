#include "actions/CarContainerStorage.h"

#include "actions/VehicleElementScanner.h"

#include <array>
#include <cstdint>
#include <functional>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include <unordered_map>

#include "config/ApplicationConfig.h"
#include "config/RecordSettings.h"
#include "core/Codec.h"
#include "core/DateText.h"
#include "core/Logger.h"
#include "core/RecordConvert.h"
#include "core/Suchparameter.h"
#include "core/TextHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FsPath.h"
#include "platform/SafeWrite.h"
#include "platform/XmlDocument.h"

namespace {

using Entry = ParkdeckCarContainer;

// One child of "Fahrzeug": its element name, how it is written, and how it
// is read back (null: written only).
struct ParkdeckField {
  const char* element;
  std::string (*write)(const Entry& e);
  void (*read)(Entry& e, std::string value);
};

// The 32 children in the order they are written.
constexpr std::array<ParkdeckField, 32> kParkdeckFields = {{
    {"Uhrzeit", [](const Entry& e) { return e.Uhrzeit; },
     [](Entry& e, std::string v) {
       e.vehicle.Uhrzeit = v;
       e.Uhrzeit = std::move(v);
     }},
    {"UhrzeitGefunden", [](const Entry& e) { return e.UhrzeitGefunden; },
     [](Entry& e, std::string v) { e.UhrzeitGefunden = v.empty() ? e.Uhrzeit : std::move(v); }},
    {"Autoname", [](const Entry& e) { return e.Autoname; }, [](Entry& e, std::string v) { e.Autoname = std::move(v); }},
    {"Aufbau", [](const Entry& e) { return e.vehicle.Aufbau.str(); },
     [](Entry& e, std::string v) { e.vehicle.Aufbau = v; }},
    {"PreisAktuell", [](const Entry& e) { return e.PreisAktuell; },
     [](Entry& e, std::string v) { e.PreisAktuell = std::move(v); }},
    {"PreisAlt", [](const Entry& e) { return e.PreisAlt; }, [](Entry& e, std::string v) { e.PreisAlt = std::move(v); }},
    {"EZAktuell", [](const Entry& e) { return e.EZAktuell; },
     [](Entry& e, std::string v) { e.EZAktuell = std::move(v); }},
    {"EZAlt", [](const Entry& e) { return e.EZAlt; }, [](Entry& e, std::string v) { e.EZAlt = std::move(v); }},
    {"KMAktuell", [](const Entry& e) { return e.KMAktuell; },
     [](Entry& e, std::string v) { e.KMAktuell = std::move(v); }},
    {"KMAlt", [](const Entry& e) { return e.KMAlt; }, [](Entry& e, std::string v) { e.KMAlt = std::move(v); }},
    {"KWAktuell", [](const Entry& e) { return e.KWAktuell; },
     [](Entry& e, std::string v) { e.KWAktuell = std::move(v); }},
    {"KWAlt", [](const Entry& e) { return e.KWAlt; }, [](Entry& e, std::string v) { e.KWAlt = std::move(v); }},
    {"Farbe", [](const Entry& e) { return e.vehicle.Farbe.str(); },
     [](Entry& e, std::string v) { e.vehicle.Farbe = v; }},
    {"Ort", [](const Entry& e) { return e.vehicle.Ort.str(); }, [](Entry& e, std::string v) { e.vehicle.Ort = v; }},
    {"Boerse", [](const Entry& e) { return e.vehicle.Boerse.str(); },
     [](Entry& e, std::string v) { e.vehicle.Boerse = v; }},
    {"Source", [](const Entry& e) { return e.Source; }, [](Entry& e, std::string v) { e.Source = std::move(v); }},
    {"URLID", [](const Entry& e) { return e.vehicle.URLID.str(); },
     [](Entry& e, std::string v) { e.vehicle.URLID = v; }},
    {"AUTOID", [](const Entry& e) { return e.AUTOID; }, [](Entry& e, std::string v) { e.AUTOID = std::move(v); }},
    // The agent that found the vehicle may be gone by the next start.
    {"AgentID", [](const Entry& e) { return e.vehicle.AgentID.str(); }, nullptr},
    {"Status", [](const Entry& e) { return e.Status; }, [](Entry& e, std::string v) { e.Status = std::move(v); }},
    {"Telefon", [](const Entry& e) { return e.Telefon; }, [](Entry& e, std::string v) { e.Telefon = std::move(v); }},
    {"Getriebeart", [](const Entry& e) { return e.vehicle.Getriebeart.str(); },
     [](Entry& e, std::string v) { e.vehicle.Getriebeart = v; }},
    {"Kraftstoff", [](const Entry& e) { return e.vehicle.Kraftstoff.str(); },
     [](Entry& e, std::string v) { e.vehicle.Kraftstoff = v; }},
    {"Besonderheiten", [](const Entry& e) { return e.Besonderheiten; },
     [](Entry& e, std::string v) { e.Besonderheiten = std::move(v); }},
    {"Note", [](const Entry& e) { return e.Note; }, [](Entry& e, std::string v) { e.Note = std::move(v); }},
    {"tag", [](const Entry& e) { return e.tag; }, nullptr},
    {"entfernung", [](const Entry& e) { return e.entfernung; },
     [](Entry& e, std::string v) { e.entfernung = std::move(v); }},
    {"fontColor", [](const Entry& e) { return CarContainerStorage::ColorToName(e.fontColor); },
     [](Entry& e, std::string v) { e.fontColor = CarContainerStorage::ColorFromName(v); }},
    {"backColor", [](const Entry& e) { return CarContainerStorage::ColorToName(e.backColor); },
     [](Entry& e, std::string v) { e.backColor = CarContainerStorage::ColorFromName(v); }},
    {"fullPath", [](const Entry& e) { return e.vehicle.detailurl.str(); },
     [](Entry& e, std::string v) { e.vehicle.detailurl = v; }},
    {"PricingID", [](const Entry& e) { return e.vehicle.PricingID.str(); },
     [](Entry& e, std::string v) { e.vehicle.PricingID = v; }},
    {"PricingPrice", [](const Entry& e) { return e.vehicle.PricingPrice.str(); },
     [](Entry& e, std::string v) { e.vehicle.PricingPrice = v; }},
}};

// The colour names of the files, compared exactly.
struct ColourName {
  const char* name;
  COLORREF colour;
};
constexpr std::array<ColourName, 7> kColourNames = {{
    {"blau", 0xFF0000},
    {"schwarz", 0x000000},
    {"rot", 0x0000FF},
    {"hellrot", 0xB4B4FF},
    {"gelb", 0x24DAD7},
    {"gruen", 0x00FF00},
    {"weiss", 0xFFFFFF},
}};
constexpr COLORREF kUnknownColour = 0x0000FF;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A colour component: the leading decimal digits, 0 when none; bytes above 255 keep their low byte.
COLORREF ComponentOf(std::string_view text) {
  text = Trim(text);
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    if (value > 0xFFFFFFFFul) break;
  }
  return static_cast<COLORREF>(value & 0xFF);
}

// Two digits at `pos` as a number; -1 when they are not two digits.
int TwoDigits(const std::string& text, std::size_t pos) {
  if (pos + 2 > text.size()) return -1;
  const char a = text[pos], b = text[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// The moment of an Uhrzeit "dd.mm.yy - HH:MM:SS"; nullopt when it is none.
bool UhrzeitMoment(const std::string& text, std::time_t& out) {
  const int day = TwoDigits(text, 0), month = TwoDigits(text, 3), year = TwoDigits(text, 6);
  const int hour = TwoDigits(text, 11), minute = TwoDigits(text, 14), second = TwoDigits(text, 17);
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 0 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    return false;
  const std::time_t t = MakeLocalTime(2000 + year, month, day, hour, minute, second);
  if (t == static_cast<std::time_t>(-1)) return false;
  out = t;
  return true;
}

// A found time at most keepDays whole days before now (keepDays < 0: any;
// a text that is no time is kept: the dealer's data is never dropped for it).
bool WithinDays(const std::string& foundTime, int keepDays, std::time_t now) {
  if (keepDays < 0) return true;
  std::time_t at = 0;
  if (!UhrzeitMoment(foundTime, at)) return true;
  const long long ageDays = static_cast<long long>(now - at) / 86400;
  return ageDays <= keepDays;
}

bool Passes(const ParkdeckCarContainer& e, int keepDays, std::time_t now) { return WithinDays(e.Uhrzeit, keepDays, now); }

// ---- stored vehicles and hit archive ----

// One child of a vehicle in the stored-vehicles or archive file: its element
// name, how it is written, and how a value read back sets the record (null:
// written only).
struct VehicleField {
  const char* element;
  std::string (*write)(CarContainer& v);
  void (*read)(CarContainer& v, std::string_view value);
};

#define TAMARO_TEXT_FIELD(name, member)                                 \
  VehicleField {                                                        \
    name, [](CarContainer& v) { return std::string(v.member); },        \
        [](CarContainer& v, std::string_view value) { v.member = value; } \
  }

constexpr COLORREF kLoadedBlackStatus = 0x6E6E6E;  // a stored black text shows grey

COLORREF StatusColourOf(std::string_view text) {
  if (text == "schwarz" || text == "COLOR 0,0,0") return kLoadedBlackStatus;
  return CarContainerStorage::ColorFromName(text);
}

// The 36 children of a stored vehicle, in the order they are written.
const std::array<VehicleField, 36> kStoredVehicleFields = {{
    {"Hash", [](CarContainer&) { return std::string(); }, nullptr},  // written by VehiclesDocument
    TAMARO_TEXT_FIELD("Uhrzeit", Uhrzeit),
    TAMARO_TEXT_FIELD("Autoname", Autoname),
    TAMARO_TEXT_FIELD("Make", Make),
    TAMARO_TEXT_FIELD("Model", Model),
    TAMARO_TEXT_FIELD("Aufbau", Aufbau),
    TAMARO_TEXT_FIELD("Preis", Preis),
    TAMARO_TEXT_FIELD("EZ", EZ),
    TAMARO_TEXT_FIELD("KM", KM),
    TAMARO_TEXT_FIELD("KW", KW),
    TAMARO_TEXT_FIELD("Farbe", Farbe),
    TAMARO_TEXT_FIELD("Ort", Ort),
    TAMARO_TEXT_FIELD("Boerse", Boerse),
    TAMARO_TEXT_FIELD("Source", Source),
    {"ID", [](CarContainer& v) { return DecodeHtmlEntitiesShort(v.ID.str()); },
     [](CarContainer& v, std::string_view value) { v.ID = value; }},
    {"URLID", [](CarContainer& v) { return DecodeHtmlEntitiesShort(v.URLID.str()); },
     [](CarContainer& v, std::string_view value) { v.URLID = value; }},
    TAMARO_TEXT_FIELD("AgentID", AgentID),
    {"Status", [](CarContainer& v) { return CarContainerStorage::ColorToName(v.Status); },
     [](CarContainer& v, std::string_view value) { v.Status = StatusColourOf(value); }},
    {"StatusBackground", [](CarContainer& v) { return CarContainerStorage::ColorToName(v.StatusBackground); },
     [](CarContainer& v, std::string_view value) { v.StatusBackground = CarContainerStorage::ColorFromName(value); }},
    {"AgentBackground", [](CarContainer& v) { return CarContainerStorage::ColorToName(v.AgentBackground); },
     [](CarContainer& v, std::string_view value) { v.AgentBackground = CarContainerStorage::ColorFromName(value); }},
    TAMARO_TEXT_FIELD("Telefon", Telefon),
    TAMARO_TEXT_FIELD("Entfernung", Entfernung),
    TAMARO_TEXT_FIELD("ModificationTime", ModificationTime),
    TAMARO_TEXT_FIELD("Getriebeart", Getriebeart),
    TAMARO_TEXT_FIELD("Kraftstoff", Kraftstoff),
    TAMARO_TEXT_FIELD("huDate", huDate),
    TAMARO_TEXT_FIELD("auDate", auDate),
    TAMARO_TEXT_FIELD("Bild", Bild),
    // The days online follow from it: ReadVehiclesText sets them (CreationAges).
    TAMARO_TEXT_FIELD("ErstelltAm", ErstelltAm),
    {"SuppressionType", [](CarContainer& v) { return CarContainerStorage::SuppressionTypeToText(v.SuppressionType); },
     [](CarContainer& v, std::string_view value) {
       v.SuppressionType = CarContainerStorage::SuppressionTypeFromText(value);
     }},
    // Every loaded vehicle is "loaded", whatever it was when written.
    {"FoundType", [](CarContainer& v) { return CarContainerStorage::FoundTypeToText(v.FoundType); }, nullptr},
    TAMARO_TEXT_FIELD("PricingID", PricingID),
    TAMARO_TEXT_FIELD("PricingPrice", PricingPrice),
    TAMARO_TEXT_FIELD("EmissionClass", EmissionClass),
    TAMARO_TEXT_FIELD("EmissionSticker", EmissionSticker),
    TAMARO_TEXT_FIELD("Features", Features),
}};

// The days online of the stored vehicles' creation times during one load, as
// GetVehicleAgeDays gives them: the calendar reading of a creation time is
// kept for the next vehicle with the same text, the age is taken from the
// clock for every vehicle.
class CreationAges {
 public:
  std::string DaysOf(std::string_view created) {
    if (!known_ || created != text_) {
      text_.assign(created);
      moment_ = TryParseDateText(created);
      known_ = true;
    }
    return std::to_string(moment_ ? static_cast<long>((NowTime() - *moment_) / 86400) : 0L);
  }

 private:
  bool known_ = false;
  std::string text_;
  std::optional<std::time_t> moment_;
};

// The 16 children of an archived hit, in the order they are written.
const std::array<VehicleField, 16> kArchiveFields = {{
    TAMARO_TEXT_FIELD("containerCreationTime", Uhrzeit),
    TAMARO_TEXT_FIELD("autoName", Autoname),
    TAMARO_TEXT_FIELD("category", Aufbau),
    TAMARO_TEXT_FIELD("price", Preis),
    TAMARO_TEXT_FIELD("firstRegistration", EZ),
    TAMARO_TEXT_FIELD("mileage", KM),
    TAMARO_TEXT_FIELD("power", KW),
    TAMARO_TEXT_FIELD("colorExterior", Farbe),
    TAMARO_TEXT_FIELD("cityWithZip", Ort),
    TAMARO_TEXT_FIELD("phone1", Telefon),
    TAMARO_TEXT_FIELD("boerse", Boerse),
    TAMARO_TEXT_FIELD("urlId", URLID),
    TAMARO_TEXT_FIELD("distance", Entfernung),
    TAMARO_TEXT_FIELD("gear", Getriebeart),
    TAMARO_TEXT_FIELD("fuel", Kraftstoff),
    TAMARO_TEXT_FIELD("urlFullPath", detailurl),
}};
#undef TAMARO_TEXT_FIELD

// The index of each element name of a field table, for a one-pass reader.
template <std::size_t N>
class FieldIndex {
 public:
  explicit FieldIndex(const std::array<VehicleField, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) {
      names_[i] = fields[i].element;
      index_.emplace(names_[i], i);
    }
  }
  // -1 for a name the table lacks. The files list the children in the
  // table's order: the name at `expected` is tried first.
  int Of(std::string_view name, std::size_t expected) const {
    if (expected < N && name == names_[expected]) return static_cast<int>(expected);
    const auto it = index_.find(name);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
  }

 private:
  std::array<std::string_view, N> names_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

// Reads the children of one vehicle element into `v`: for each field, the
// first child of its name (in whatever order they come); unknown children
// are passed over. With skipEmpty an empty value leaves the field as it is.
template <std::size_t N>
void ReadFields(const XmlElement& vehicle, const std::array<VehicleField, N>& fields, const FieldIndex<N>& index,
                CarContainer& v, bool skipEmpty) {
  std::array<bool, N> seen{};
  std::string scratch;
  std::size_t expected = 0;
  for (XmlElement c = vehicle.FirstChild(); c; c = c.NextSibling()) {
    const int i = index.Of(c.Name(), expected);
    if (i < 0) continue;
    expected = static_cast<std::size_t>(i) + 1;
    if (seen[static_cast<std::size_t>(i)]) continue;
    seen[static_cast<std::size_t>(i)] = true;
    const VehicleField& field = fields[static_cast<std::size_t>(i)];
    if (!field.read) continue;
    const std::string_view value = c.DataView(scratch);
    if (skipEmpty && value.empty()) continue;
    field.read(v, value);
  }
  if (skipEmpty) return;
  for (std::size_t i = 0; i < N; ++i)
    if (!seen[i] && fields[i].read) fields[i].read(v, std::string_view());
}

std::size_t CountOf(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Parses one of the vehicle files. A damaged text keeps what was read before
// the damage; `complete` is then the number of vehicles whose end tag was
// read (the vehicle cut off at the damage is left out). False when there is
// no root element at all.
bool ParseVehicleFile(std::string_view text, const char* root, XmlDocument& doc, std::size_t& complete,
                      std::string& error) {
  complete = static_cast<std::size_t>(-1);
  const bool whole = doc.SetDoc(text, true);
  if (!whole) {
    error = doc.GetError();
    complete = CountOf(text, "</Fahrzeug>");
  }
  doc.ResetPos();
  if (!doc.FindElem()) {
    if (error.empty()) error = "kein Wurzelelement";
    return false;
  }
  // Another program's XML file is not an empty list of ours.
  if (doc.GetTagName() != root) {
    error = "Wurzelelement \"" + doc.GetTagName() + "\" statt \"" + root + "\"";
    return false;
  }
  return true;
}

// Reads a vehicle file and joins its lines; false with the state (missing
// or failed) and the reason in `result`.
bool ReadVehicleFileText(const std::string& path, VehicleFileResult& result, std::string& text) {
  bool missing = false, tooLarge = false;
  if (!ReadWholeFile(path, &text, &missing, &result.error, CarContainerStorage::kVehicleFileReadCap, &tooLarge)) {
    result.state = missing    ? VehicleFileResult::State::kMissing
                   : tooLarge ? VehicleFileResult::State::kTooLarge
                              : VehicleFileResult::State::kFailed;
    return false;
  }
  // Joined where it lies: the file's bytes are held once.
  text = JoinLinesInPlace(std::move(text));
  // Written in UTF-8 by another program: converted, or refused when it
  // holds what Windows-1252 cannot (never read garbled).
  if (!FileTextToCp1252(text, &result.error)) {
    result.state = VehicleFileResult::State::kFailed;
    result.error = "Die Datei " + path + " ist beschädigt: " + result.error;
    return false;
  }
  return true;
}

// Hands the vehicles of a text in the shape the program writes to `take`, a
// run of vehicles at a time (VehicleElementScanner), so that time and memory
// per vehicle stay the same however long the text is; `taken` counts them.
// False where the text leaves that shape or a run does not parse: the
// vehicles before that run have been handed over.
template <class Take>
bool TakeRuns(std::string_view text, std::string_view rootName, std::size_t& taken, Take& take) {
  constexpr std::size_t kRunBytes = 64 * 1024;  // a run's text: a few dozen vehicles
  VehicleElementScanner scan(text, rootName, CarContainerStorage::kVehicleName);
  XmlDocument run;
  std::string_view element;
  bool pending = scan.Next(element);
  while (pending) {
    const char* const from = element.data();
    const char* to = from;
    std::size_t count = 0;
    do {
      to = element.data() + element.size();
      ++count;
      pending = scan.Next(element);
    } while (pending && static_cast<std::size_t>(to - from) < kRunBytes);
    // The run inside a root of its own.
    std::string wrapped;
    wrapped.reserve(static_cast<std::size_t>(to - from) + 2 * rootName.size() + 5);
    wrapped.append("<").append(rootName).append(">").append(from, to).append("</").append(rootName).append(">");
    const bool parsed = run.SetDoc(std::move(wrapped)) && run.FindElem();
    std::size_t found = 0;
    const XmlElement first = parsed ? run.MainElement().FirstChild(CarContainerStorage::kVehicleName) : XmlElement();
    for (XmlElement e = first; e; e = e.NextSibling(CarContainerStorage::kVehicleName)) ++found;
    if (!parsed || found != count) return false;
    for (XmlElement e = first; e; e = e.NextSibling(CarContainerStorage::kVehicleName)) take(e);
    taken += count;
  }
  return scan.Done();
}

// Parses a vehicle file and hands every complete "Fahrzeug" child of the root
// to `take`, in document order, passing over the first `skip` (handed over
// before). False when there is no root element; `why` tells of damage (the
// vehicles before it are handed over all the same).
//
// A file in the shape the program writes is parsed a run of vehicles at a
// time (TakeRuns). Where the text leaves that shape or a run does not parse,
// the whole document is read as before and the vehicles already handed over
// are passed by.
template <class Take>
bool EachVehicle(std::string_view text, const char* root, std::string& why, Take take, std::size_t skip = 0) {
  std::size_t seen = 0;
  auto after = [&](const XmlElement& e) {
    if (seen++ >= skip) take(e);
  };
  std::size_t taken = 0;
  if (TakeRuns(text, root, taken, after)) return true;
  XmlDocument doc;
  std::size_t complete = 0;
  if (!ParseVehicleFile(text, root, doc, complete, why)) return false;
  std::size_t n = 0;
  for (XmlElement e = doc.MainElement().FirstChild(CarContainerStorage::kVehicleName); e && n < complete;
       e = e.NextSibling(CarContainerStorage::kVehicleName), ++n)
    if (n >= taken) after(e);
  return true;
}

// How reading a vehicle file from its path went.
enum class FileRead {
  kRead,     // read to its end: `parsed` and `why` as EachVehicle gives them
  kNotRead,  // missing, refused or unreadable: the state and the reason are in the result
};

// Reads a vehicle file from its path and hands its vehicles to `take`, as
// EachVehicle does with its text. A file in the shape the program writes,
// in its own text (no UTF-8 to convert, no comment or CDATA section), is
// read a piece at a time: each piece's lines are joined and the vehicles up
// to its last vehicle end tag are taken, so that reading it holds one piece
// beside the vehicles it yields. Any other file, and one that leaves that
// shape on the way, is read whole (within kVehicleFileReadCap), behind the
// vehicles already taken.
template <class Take>
FileRead ReadVehicleFile(const std::string& path, const char* root, VehicleFileResult& result, bool& parsed,
                         std::string& why, Take take) {
  constexpr std::size_t kPieceBytes = std::size_t{4} << 20;
  const std::string_view rootName(root);
  const std::string endTag = std::string("</") + CarContainerStorage::kVehicleName + ">";
  std::size_t taken = 0;
  {
    FileInPieces file;
    switch (file.Open(ToFsPath(path), CarContainerStorage::kVehicleFileReadCap, &result.error)) {
      case FileInPieces::Opened::kOpen: break;
      case FileInPieces::Opened::kMissing: result.state = VehicleFileResult::State::kMissing; return FileRead::kNotRead;
      case FileInPieces::Opened::kTooLarge: result.state = VehicleFileResult::State::kTooLarge; return FileRead::kNotRead;
      case FileInPieces::Opened::kFailed: result.state = VehicleFileResult::State::kFailed; return FileRead::kNotRead;
    }
    std::string raw;   // bytes read, not yet joined (behind the last line end)
    std::string text;  // joined text whose vehicles are not yet taken
    std::string doc;
    bool atStart = true, first = true, end = false, inPieces = true;
    while (inPieces) {
      bool tooLarge = false;
      if (!file.Next(raw, kPieceBytes, &end, &result.error, &tooLarge)) {
        result.state = tooLarge ? VehicleFileResult::State::kTooLarge : VehicleFileResult::State::kFailed;
        if (taken == 0) return FileRead::kNotRead;
        // Read in part: what was taken stays, as for a damaged file.
        parsed = true;
        why = result.error;
        return FileRead::kRead;
      }
      // Whole lines only, so that no CR LF is split.
      const std::size_t cut = end ? raw.size() : raw.rfind('\n') + 1;
      if (cut == 0 && !end) continue;  // (rfind gave npos: no line end yet)
      const std::string_view lines(raw.data(), cut);
      if (lines.find("<!") != std::string_view::npos || (atStart && FileTextSaysUtf8(lines))) {
        inPieces = false;
        break;
      }
      atStart = false;
      text += JoinLines(lines);
      raw.erase(0, cut);
      const std::size_t last = text.rfind(endTag);
      if (!end && last == std::string::npos) continue;
      const std::size_t upTo = end ? text.size() : last + endTag.size();
      // The vehicles up to there as a document of their own: the root's
      // start tag before all but the first piece, its end tag behind all
      // but the last.
      doc.clear();
      if (!first) doc.append("<").append(rootName).append(">");
      doc.append(text, 0, upTo);
      if (!end) doc.append("</").append(rootName).append(">");
      text.erase(0, upTo);
      first = false;
      if (!TakeRuns(doc, rootName, taken, take)) inPieces = false;
      else if (end) {
        parsed = true;
        return FileRead::kRead;
      }
    }
  }
  // The whole file, behind the vehicles taken so far.
  std::string text;
  if (!ReadVehicleFileText(path, result, text)) {
    if (taken == 0) return FileRead::kNotRead;
    parsed = true;
    why = result.error;
    return FileRead::kRead;
  }
  parsed = EachVehicle(text, root, why, take, taken);
  return FileRead::kRead;
}

// "COLOR r,g,b" exactly as ColorToName writes it (one to three digits
// each): the components in `colour`. False for any other text.
bool WrittenColour(std::string_view text, COLORREF& colour) {
  if (!text.starts_with("COLOR ")) return false;
  text.remove_prefix(6);
  COLORREF parts[3] = {};
  for (int k = 0; k < 3; ++k) {
    std::size_t digits = 0;
    unsigned value = 0;
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9')
      value = value * 10 + static_cast<unsigned>(text[digits++] - '0');
    if (digits == 0 || digits > 3) return false;
    text.remove_prefix(digits);
    parts[k] = value & 0xFF;
    if (k < 2) {
      if (text.empty() || text.front() != ',') return false;
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return false;
  colour = parts[0] | (parts[1] << 8) | (parts[2] << 16);
  return true;
}

}  // namespace

COLORREF CarContainerStorage::ColorFromName(std::string_view text) {
  if (COLORREF colour = 0; WrittenColour(text, colour)) return colour;
  std::string rest(text);
  if (rest.find("COLOR") != std::string::npos) {
    std::string stripped;
    for (std::size_t pos = 0; pos < rest.size();) {
      if (rest.compare(pos, 5, "COLOR") == 0) {
        pos += 5;
      } else {
        stripped += rest[pos++];
      }
    }
    rest = std::string(Trim(stripped));
    std::vector<std::string_view> pieces;
    std::string_view view(rest);
    while (true) {
      const std::size_t comma = view.find(',');
      const std::string_view piece = view.substr(0, comma);
      if (!piece.empty()) pieces.push_back(piece);
      if (comma == std::string_view::npos) break;
      view.remove_prefix(comma + 1);
    }
    if (pieces.size() == 3)
      return ComponentOf(pieces[0]) | (ComponentOf(pieces[1]) << 8) | (ComponentOf(pieces[2]) << 16);
  }
  for (const ColourName& c : kColourNames)
    if (rest == c.name) return c.colour;
  return kUnknownColour;
}

std::string CarContainerStorage::ColorToName(COLORREF colour) {
  return "COLOR " + std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
         std::to_string((colour >> 16) & 0xFF);
}

std::string CarContainerStorage::ParkdeckDocument(const std::vector<ParkdeckCarContainerPtr>& entries, int keepDays,
                                                  std::time_t now) const {
  XmlDocument doc;
  doc.StartHouseDocument(kRootName, "1.0", FormatCreatedTime(now));
  doc.IntoElem();
  for (const ParkdeckCarContainerPtr& e : entries) {
    if (!e || e->active != 1 || !Passes(*e, keepDays, now)) continue;
    doc.AddElem(kVehicleName);
    for (const ParkdeckField& field : kParkdeckFields) doc.AddChildElem(field.element, field.write(*e));
  }
  return doc.GetDoc();
}

bool CarContainerStorage::SaveParkdeck(const std::vector<ParkdeckCarContainerPtr>& entries, const std::string& path,
                                       int keepDays, std::string* error) const {
  std::string why;
  if (!AtomicWriteFile(path, ParkdeckDocument(entries, keepDays, NowTime()), &why)) {
    TheLogger().Log("Parkplatz nicht gespeichert: " + why);
    if (error) *error = why;
    return false;
  }
  return true;
}

bool CarContainerStorage::ReadParkdeckText(std::string_view text, std::vector<ParkdeckCarContainerPtr>& out,
                                           const DetailUrlFunction& detailUrl, std::string* error) const {
  XmlDocument doc;
  if (!doc.SetFileText(text) || !doc.FindElem()) {
    if (error) *error = doc.GetError().empty() ? std::string("kein Wurzelelement") : doc.GetError();
    return false;
  }
  // Another file of ours (the stored vehicles, say) is no Parkdeck: read as
  // one, its next save would drop what the Parkdeck does not keep.
  if (doc.GetTagName() != kRootName) {
    if (error) *error = "Wurzelelement \"" + doc.GetTagName() + "\" statt \"" + kRootName + "\"";
    return false;
  }
  const XmlElement root = doc.MainElement();
  for (XmlElement v = root.FirstChild(kVehicleName); v; v = v.NextSibling(kVehicleName)) {
    auto e = std::make_shared<ParkdeckCarContainer>();
    for (const ParkdeckField& field : kParkdeckFields)
      if (field.read) field.read(*e, v.FirstChild(field.element).Data());
    e->FillVehicle();
    if (e->vehicle.detailurl.empty() && detailUrl) e->vehicle.detailurl = detailUrl(e->vehicle);
    out.push_back(std::move(e));
  }
  return true;
}

ParkdeckLoadResult CarContainerStorage::LoadParkdeck(const std::string& path, std::vector<ParkdeckCarContainerPtr>& out,
                                                     const DetailUrlFunction& detailUrl) const {
  ParkdeckLoadResult result;
  std::string bytes;
  bool missing = false, tooLarge = false;
  // The Parkdeck's 200 entries as the program writes them stay far below the
  // bound of ReadWholeFile.
  if (!ReadWholeFile(path, &bytes, &missing, &result.error, kReadFileCap, &tooLarge)) {
    result.state = missing    ? ParkdeckLoadResult::State::kMissing
                   : tooLarge ? ParkdeckLoadResult::State::kTooLarge
                              : ParkdeckLoadResult::State::kFailed;
    if (!missing) TheLogger().Log("Parkplatz nicht geladen: " + result.error);
    return result;
  }
  BackupParkdeck(path);
  const std::size_t before = out.size();
  std::string why;
  std::string text = JoinLines(bytes);
  if (!FileTextToCp1252(text, &why) || !ReadParkdeckText(text, out, detailUrl, &why)) {
    result.state = ParkdeckLoadResult::State::kFailed;
    result.error = "Die Datei " + path + " ist beschädigt: " + why;
    TheLogger().Log("Parkplatz nicht geladen: " + result.error);
    return result;
  }
  result.state = ParkdeckLoadResult::State::kLoaded;
  result.count = static_cast<int>(out.size() - before);
  return result;
}

std::string CarContainerStorage::BackupPath(const std::string& path, std::time_t t) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return (folder / ("Backup Parkplatz " + FormatLocalTimeText(t, "%Y.%m.%d") + ".xml")).string();
}

// ---- stored vehicles ----

std::string CarContainerStorage::FoundTypeToText(int type) {
  switch (type) {
    case CarContainerFoundNew: return "CarContainerFoundNew";
    case CarContainerFoundStock: return "CarContainerFoundStock";
    case CarContainerFoundLoaded: return "CarContainerFoundLoaded";
    default: return "CarContainerFoundNone";
  }
}

std::string CarContainerStorage::SuppressionTypeToText(int type) {
  switch (type) {
    case CarContainerSuppressionSparePart: return "CarContainerSuppressionSparePart";
    case CarContainerSuppressionZipFilter: return "CarContainerSuppressionZipFilter";
    case CarContainerSuppressionDuplicate: return "CarContainerSuppressionDuplicate";
    default: return "CarContainerSuppressionNone";
  }
}

int CarContainerStorage::SuppressionTypeFromText(std::string_view text) {
  if (text == "CarContainerSuppressionDuplicate") return CarContainerSuppressionDuplicate;
  if (text == "CarContainerSuppressionSparePart") return CarContainerSuppressionSparePart;
  if (text == "CarContainerSuppressionZipFilter") return CarContainerSuppressionZipFilter;
  return CarContainerSuppressionNone;
}

std::string CarContainerStorage::VehiclesDocument(const CarContainerArray& vehicles, int keepDays, std::time_t now,
                                                  const DuplicateKeySwitches& switches) const {
  XmlDocument doc;
  doc.StartHouseDocument(kVehiclesRootName, "1.1", FormatCreatedTime(now));
  doc.SetAttrib("Fahrzeuge", std::to_string(vehicles.size()));
  doc.IntoElem();
  for (const CarContainerPtr& v : vehicles) {
    if (!v || !WithinDays(v->Uhrzeit.str(), keepDays, now)) continue;
    doc.AddElem(kVehicleName);
    doc.AddChildElem(kStoredVehicleFields[0].element, v->GetHash(switches));
    for (std::size_t i = 1; i < kStoredVehicleFields.size(); ++i)
      doc.AddChildElem(kStoredVehicleFields[i].element, kStoredVehicleFields[i].write(*v));
  }
  return doc.GetDoc();
}

bool CarContainerStorage::SaveVehicles(const CarContainerArray& vehicles, const std::string& path,
                                       std::string* error) const {
  if (path.empty()) {
    if (error) *error = "kein Dateiname";
    return false;
  }
  int keepDays = -1;
  DuplicateKeySwitches switches;
  theConfig.ReadShared([&](const ApplicationConfig& c) {
    keepDays = c.tage_fahrzeuge_speichern;
    switches = DuplicateKeySwitchesFrom(c.supress);
  });
  std::string why;
  if (!AtomicWriteFile(path, VehiclesDocument(vehicles, keepDays, NowTime(), switches), &why)) {
    TheLogger().Log("Fahrzeuge nicht gespeichert: " + why);
    if (error) *error = why;
    return false;
  }
  TheLogger().Log("Fahrzeuge gespeichert");
  return true;
}

namespace {

// Makes the stored vehicles of a load from their elements and matches them
// to the running program (StoredVehicleMatching), counting them.
class StoredVehicleTaker {
 public:
  StoredVehicleTaker(CarContainerArray& into, const StoredVehicleMatching& matching, VehicleLoadCounts& counts)
      : into_(into), matching_(matching), counts_(counts), loadTime_(record_convert::Trim(FoundTimeNow())) {}

  void operator()(const XmlElement& e) {
    static const FieldIndex<kStoredVehicleFields.size()> index(kStoredVehicleFields);
    // A vehicle without a found time keeps the time of the load.
    auto v = std::make_shared<CarContainer>(loadTime_);
    v->FoundType = CarContainerFoundLoaded;
    ReadFields(e, kStoredVehicleFields, index, *v, true);
    if (!v->ErstelltAm.empty()) v->standtage = creationAges_.DaysOf(v->ErstelltAm.view());
    const std::string agentId = v->AgentID.str();
    // Each agent id is looked up once per load.
    auto known = agents_.find(agentId);
    if (known == agents_.end())
      known = agents_.emplace(agentId, matching_.findAgent ? matching_.findAgent(agentId) : nullptr).first;
    suchparameter* agent = known->second;
    if (!agent) return;  // the agent is gone
    if (matching_.suppressDuplicates && matching_.duplicateHashes &&
        !matching_.duplicateHashes->InsertIfAbsent(v->GetHash(matching_.switches)))
      return;
    // The same listing twice is read once. A vehicle without a URL id cannot
    // be told from the agent's other listings by its key: it is kept.
    if (!v->URLID.empty() && agent->AddKnownId(v->MakeKnownKey(agentId), false)) return;
    agent->CountLoaded();
    ++counts_.loaded;
    switch (v->SuppressionType) {
      case CarContainerSuppressionDuplicate:
        ++counts_.duplicate;
        ++agent->loadedSuppressedDuplicates;
        break;
      case CarContainerSuppressionZipFilter:
        ++counts_.zip;
        ++agent->loadedSuppressedZip;
        break;
      case CarContainerSuppressionSparePart:
        ++counts_.sparePart;
        ++agent->loadedSuppressedSpareParts;
        break;
      default:
        break;
    }
    into_.push_back(std::move(v));
  }

  // About one vehicle per kilobyte of text: the hashes find their room at once.
  void ReserveFor(std::size_t textBytes) {
    if (matching_.suppressDuplicates && matching_.duplicateHashes)
      matching_.duplicateHashes->reserve(matching_.duplicateHashes->size() + textBytes / 1024);
  }

 private:
  CarContainerArray& into_;
  const StoredVehicleMatching& matching_;
  VehicleLoadCounts& counts_;
  const std::string loadTime_;
  std::unordered_map<std::string, suchparameter*> agents_;
  CreationAges creationAges_;
};

// Makes the archived hits from their elements: every field is read, the
// found time too; a hit without a display name is dropped.
class ArchivedHitTaker {
 public:
  explicit ArchivedHitTaker(CarContainerArray& out) : out_(out), loadTime_(record_convert::Trim(FoundTimeNow())) {}
  void operator()(const XmlElement& e) {
    static const FieldIndex<kArchiveFields.size()> index(kArchiveFields);
    auto v = std::make_shared<CarContainer>(loadTime_);
    ReadFields(e, kArchiveFields, index, *v, false);
    if (!v->Autoname.empty()) out_.push_back(std::move(v));
  }

 private:
  CarContainerArray& out_;
  const std::string loadTime_;
};

std::uint64_t FileSizeOf(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(ToFsPath(path), ec);
  return ec ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace

bool CarContainerStorage::ReadVehiclesText(std::string_view text, CarContainerArray& into,
                                           const StoredVehicleMatching& matching, VehicleLoadCounts& counts,
                                           std::string* error) const {
  StoredVehicleTaker taker(into, matching, counts);
  taker.ReserveFor(text.size());
  std::string why;
  const bool parsed = EachVehicle(text, kVehiclesRootName, why, std::ref(taker));
  if (error) *error = why;
  return parsed && why.empty();
}

VehicleFileResult CarContainerStorage::LoadVehicles(CarContainerArray& into, const StoredVehicleMatching& matching,
                                                    const std::string& path) const {
  VehicleFileResult result;
  const std::size_t before = into.size();
  StoredVehicleTaker taker(into, matching, result.counts);
  if (const std::uint64_t size = FileSizeOf(path); size <= kVehicleFileReadCap)
    taker.ReserveFor(static_cast<std::size_t>(size));
  bool parsed = false;
  std::string why;
  if (ReadVehicleFile(path, kVehiclesRootName, result, parsed, why, std::ref(taker)) == FileRead::kNotRead) {
    if (result.state == VehicleFileResult::State::kTooLarge)
      result.error = "Die Datei " + path + " ist größer als alles, was das Programm selbst schreibt, und wird nicht "
                     "geladen (höchstens " + std::to_string(kVehicleFileReadCap >> 20) + " MiB). Sie bleibt "
                     "unverändert.";
    if (result.state != VehicleFileResult::State::kMissing)
      TheLogger().Log("Fahrzeuge nicht geladen: " + result.error);
    return result;
  }
  if (!parsed || !why.empty()) {
    result.state = into.size() > before ? VehicleFileResult::State::kPartly : VehicleFileResult::State::kFailed;
    result.error = "Die Datei " + path + " ist beschädigt: " + why;
    TheLogger().Log(result.error);
    if (result.state == VehicleFileResult::State::kFailed) TheLogger().Log("Fahrzeuge nicht geladen");
    else TheLogger().Log("Fahrzeuge zum Teil geladen: " + std::to_string(result.counts.loaded));
    return result;
  }
  result.state = VehicleFileResult::State::kLoaded;
  TheLogger().Log("Fahrzeuge geladen");
  return result;
}

// ---- hit archive ----

std::string CarContainerStorage::HitsDocument(const CarContainerArray& vehicles, std::time_t now) const {
  XmlDocument doc;
  doc.StartHouseDocument(kHitsRootName, "1.0", FormatCreatedTime(now));
  std::size_t count = 0;
  for (const CarContainerPtr& v : vehicles) count += v ? 1 : 0;
  doc.SetAttrib("Fahrzeuge", std::to_string(count));
  doc.IntoElem();
  for (const CarContainerPtr& v : vehicles) {
    if (!v) continue;
    doc.AddElem(kVehicleName);
    for (const VehicleField& field : kArchiveFields) doc.AddChildElem(field.element, field.write(*v));
  }
  return doc.GetDoc();
}

bool CarContainerStorage::ExportHits(const CarContainerArray& vehicles, const std::string& path,
                                     std::string* error) const {
  std::string why;
  if (!AtomicWriteFile(path, HitsDocument(vehicles, NowTime()), &why)) {
    TheLogger().Log("Trefferarchiv nicht gespeichert: " + why);
    if (error) *error = why;
    return false;
  }
  return true;
}

bool CarContainerStorage::ReadHitsText(std::string_view text, CarContainerArray& out, std::string* error) const {
  ArchivedHitTaker taker(out);
  std::string why;
  const bool parsed = EachVehicle(text, kHitsRootName, why, std::ref(taker));
  if (error) *error = why;
  return parsed && why.empty();
}

VehicleFileResult CarContainerStorage::ImportHits(CarContainerArray& into, const std::string& path) const {
  VehicleFileResult result;
  CarContainerArray read;
  ArchivedHitTaker taker(read);
  bool parsed = false;
  std::string why;
  if (ReadVehicleFile(path, kHitsRootName, result, parsed, why, std::ref(taker)) == FileRead::kNotRead) {
    if (result.state == VehicleFileResult::State::kMissing) result.error = "Datei " + path + " nicht gefunden";
    if (result.state == VehicleFileResult::State::kTooLarge)
      result.error = "Die Datei " + path + " ist größer als jedes Trefferarchiv, das das Programm schreibt, und "
                     "wird nicht geladen (höchstens " + std::to_string(kVehicleFileReadCap >> 20) + " MiB).";
    TheLogger().Log("Trefferarchiv nicht geladen: " + result.error);
    return result;
  }
  const bool whole = parsed && why.empty();
  if (!whole && read.empty()) {
    result.state = VehicleFileResult::State::kFailed;
    result.error = "Die Datei " + path + " ist kein Trefferarchiv: " + why;
    TheLogger().Log(result.error);
    return result;
  }
  result.state = whole ? VehicleFileResult::State::kLoaded : VehicleFileResult::State::kPartly;
  if (!whole) {
    result.error = "Die Datei " + path + " ist beschädigt: " + why;
    TheLogger().Log(result.error);
  }
  result.counts.loaded = static_cast<int>(read.size());
  into = std::move(read);
  return result;
}

namespace {
std::string DamagedFileAsidePath(const std::string& path) {
  return path + ".defekt " + FormatLocalTimeText(NowTime(), "%Y.%m.%d %H-%M-%S");
}
}  // namespace

std::string CarContainerStorage::SetDamagedFileAside(const std::string& path) {
  const std::string aside = DamagedFileAsidePath(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  return ec ? std::string() : aside;
}

std::string CarContainerStorage::CopyDamagedFileAside(const std::string& path) {
  const std::string aside = DamagedFileAsidePath(path);
  std::string bytes;
  if (!ReadWholeFile(path, &bytes) || !AtomicWriteFile(aside, bytes)) return {};
  return aside;
}

bool CarContainerStorage::BackupParkdeck(const std::string& path) const {
  const std::string backup = BackupPath(path, NowTime());
  std::error_code ec;
  if (std::filesystem::exists(backup, ec)) return true;  // the day's first backup stays
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return false;
  std::string why;
  if (!AtomicWriteFile(backup, bytes, &why)) {
    TheLogger().Log("Sicherung des Parkplatzes nicht angelegt: " + why);
    return false;
  }
  return true;
}
