#include "agents/AgentFileFormat.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/Convert.h"
#include "core/DateText.h"
#include "platform/XmlDocument.h"

namespace {

// The element names in file order, one list per group.
constexpr std::string_view kVehicleNames[] = {
    "ID", "Agentname", "Team", "DoSendEmail", "DoPlaySound", "DoShowBallon", "Agentaktiv", "Boerse", "Marke",
    "Model", "Variante", "Variante2", "Preisvon", "Preisbis", "Agentenfarbe", "Freitext", "isHomeAgent",
    "DoSearchOnlyNewAdverts", "ModelMatchOnlyAtTextStart", "emailRecipient", "Innenausstattung",
};

constexpr std::string_view kExtendedNames[] = {
    "EZvon", "EZbis", "ezVonMonth", "ezBisMonth", "kmvon", "kmbis", "kwvon", "kwbis", "Aufbau", "Fahrzeugart",
    "Kraftstoff", "Getriebe", "Farbe", "Unfallfahrzeug", "AlterderAnzeige", "PLZ", "PLZUmkreis", "Land",
    "DoFilterFromAuctions", "genauPreisvon", "genauPreisbis", "genaukwvon", "genaukwbis", "genaukmvon",
    "genaukmbis", "standtageMin", "standtageMax",
};

constexpr std::string_view kFeatureNames[] = {
    "Klimaanlage", "Klimaautomatik", "Lederausstattung", "Elek.Fenster", "Navigationssystem", "Elek.Sitze",
    "Sitzheizung", "Schiebedach", "CD", "Radio", "ABS", "Airbag", "Beifahrerairbag", "Seitenairbags",
    "Xenonscheinwerfer", "Zentralverriegelung", "Alarmanlage", "Wegfahrsperre", "Traktionskontrolle", "ESP",
    "Allrad", "Tuning", "Alufelgen", "Dachtraeger", "Bordcomputer", "ParkDistanceControl",
    "Nebelscheinwerfer", "Servolenkung", "Tempomat", "Anhaengerkupplung", "Mwst.ausweisbar",
    "Behindertengerecht", "Gebrauchtwagengarantie", "NurHaendler", "NurPrivat", "Firmenfahrzeuge",
    "Automatik", "Jahreswagen", "Neufahrzeug", "Oldtimer", "Taxi", "Metallic", "RoofRails",
    "PanoramicGlassRoof", "BendingLights", "LightSensor", "DaytimeRunningLights", "PerformaceHandlingSystem",
    "SportPackage", "NonSmokerVehicle", "Bluetooth", "HandsFree", "isHeadUpDisplay", "Isofix", "MP3",
    "Rainsensor", "SkiBag", "StartStop", "MultifunctionWheel", "HasFullLeatherInterior",
    "HasPartLeatherInterior", "HasFabricInterior", "HasVeloursInterior", "HasOtherInterior",
    "HasAlcantaraInterior", "HasLaneDepatureWarning", "HasAdaptiveCruiseControl", "HasLEDHeadlights",
    "HasCollisionAvoidance", "HasKeylessEntry", "HasBlindSpotMonitor", "HasVentilatedSeats", "hubvon",
    "hubbis", "Elektrokick", "Elektrostarter", "Heizgriffe", "Katalysator", "Kickstarter", "Koffer",
    "Scheibe", "Sturzbuegel", "Verkleidung", "Schadstoffklasse", "Fahrerhaus", "Kommunalfahrzeug",
    "Ladebordwand", "Vorfuehrwagen", "Schiebetuer", "Standheizung", "Trennwand", "Nettpreis", "Bruttopreis",
    "minLicensedWeight", "maxLicensedWeight", "GesammtGewichtvon", "GesammtGewichtbis", "Bordkueche",
    "Differentialsperre", "Toilette", "Unfall", "Partikelfilter", "Einparkhilfe", "TV", "Verbrauchvon",
    "Verbrauchbis", "Sitzevon", "Sitzebis", "Tuerenvon", "Tuerenbis", "Hubvon", "Hubbis", "ElekParkhilfe",
    "ElekSchiebedach", "Sportsitze", "Kategorie", "Scheckheftgepflegt", "ASR", "Gebrauchtanzeigen",
    "ElekSpiegel", "Vollverkleidung", "Hydraulik", "Intarder", "Retarder", "Kompressor", "Kran", "EBS",
    "Luftfederung", "Scheibenbremse", "Nutzlast", "Achsen", "Klimatisierung", "BSS", "ZSA", "Schnellwechsel",
    "MonthsTillInspection", "Platzhalter1", "Platzhalter2", "Platzhalter3", "Platzhalter4", "Platzhalter5",
    "Platzhalter6", "Platzhalter7", "Platzhalter8", "pairBond1Von", "pairBond1Bis", "pairBond2Von",
    "pairBond2Bis", "pairBond3Von", "pairBond3Bis", "pairBond4Von", "pairBond4Bis", "Export", "HuNeu", "E10",
    "Biodiesel", "Pflanzenoel", "Feinstaubplakette", "Radformel", "Standklima", "Supersingle", "Vermietung",
    "HasAbstandstempomat", "HasArmlehne", "HasBeheizbareFrontscheibe", "HasBeheizbaresLenkrad",
    "HasBerganfahrassistent", "HasEinparkhilfeKamera", "HasEinparkhilfeSelbstlenkend",
    "hasEinparkhilfeSensorVorne", "HasEinparkhilfeSensorHinten", "HasEinparkhilfe360", "HasDabRadio",
    "HasElektHeckklappe", "HasLedTagfahrlicht", "HasLederlenkrad", "HasLordosenstuetze", "HasMassagesitze",
    "HasMuedigkeitswarnsystem", "HasNachtsichtsassistent", "HasNotbremsassistent", "HasNotrufsystem",
    "HasReifendruckkontrollsystem", "HasSchaltwippen", "HasSchluesseloseZentralverriegerlung",
    "HasSoundsystem", "HasSprachsteuerung", "HasTotwinkelAssistent", "HasTouchscreen", "HasUsb",
    "HasVerkehrszeichenerkennung", "HasDistanceWarningSystem", "HasAlarmSystem", "HasAllSeasonTires",
    "HasAmbientLighting", "HasAndroidAuto", "HasCarplay", "HasHeatedWindshield", "HasHeatedSteeringWheel",
    "HasGlareFreeHighBeams", "HasElectricAdjustableSeats", "HasElectricBackseatAdjustment",
    "HasHighBeamAssist", "HasCargoBarrier", "HasWirelessCharging", "HasDimmingInteriorMirror",
    "HasPassengerSeatIsofixPoint", "HasIntegratedMusicStreaming", "HasFatigueWarningSystem",
    "HasSmokersPackage", "HasHeadlightWasherSystem", "HasElectricHeatedRearSeats", "HasSummerTires",
    "HasVoiceControl", "HasSteelWheels", "HasFoldFlatPassengerSeat", "HasDigitalCockpit", "HasWinterPackage",
    "HasWinterTires", "HasWifiHotspot",
};

static_assert(std::size(kVehicleNames) == 21 && std::size(kExtendedNames) == 27 && std::size(kFeatureNames) == 220);
constexpr std::size_t kElementCount = std::size(kVehicleNames) + std::size(kExtendedNames) + std::size(kFeatureNames);

// The cubic-capacity range is written twice; the lower-case names are the
// first pair and name the same fields as "Hubvon" and "Hubbis".
struct SecondName {
  std::string_view name;
  std::string suchparameter::*text;
};
constexpr SecondName kSecondNames[] = {{"hubvon", &suchparameter::Hubvon}, {"hubbis", &suchparameter::Hubbis}};

AgentFileElement Describe(std::string_view name, AgentFileGroup group) {
  AgentFileElement e{name, AgentValueKind::Text, group};
  if (name == "Agentaktiv") {
    e.kind = AgentValueKind::Active;
    return e;
  }
  if (name == "Agentenfarbe") {
    e.kind = AgentValueKind::Colour;
    return e;
  }
  for (const SecondName& s : kSecondNames)
    if (name == s.name) {
      e.text = s.text;
      return e;
    }
  for (const suchparameter::TextField& f : suchparameter::TextFields())
    if (name == f.name) {
      e.text = f.member;
      return e;
    }
  for (const suchparameter::NumberField& f : suchparameter::NumberFields())
    if (name == f.name) {
      e.kind = (name == "minLicensedWeight" || name == "maxLicensedWeight") ? AgentValueKind::LicensedWeight
                                                                           : AgentValueKind::Number;
      e.number = f.member;
      return e;
    }
  for (const suchparameter::FlagField& f : suchparameter::FlagFields())
    if (name == f.name) {
      e.kind = AgentValueKind::Flag;
      e.flag = f.member;
      return e;
    }
  return e;  // no field: written empty, read into nothing (the element tests rule this out)
}

std::string_view FlagText(unsigned char value) { return value == 1 ? "Ja" : "Nein"; }

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += kAgentFileLineEnd;
}

// Bytes that need a reference: 1 in text and attributes, 2 in attributes only.
constexpr std::array<unsigned char, 256> kEscapeBytes = [] {
  std::array<unsigned char, 256> t{};
  for (unsigned char c : {'&', '<', '>', '\r', '\n', '\t'}) t[c] = 1;
  t['"'] = t['\''] = 2;
  return t;
}();

// The reference that stands for a byte of kEscapeBytes.
std::string_view ReferenceFor(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    case '\n': return "&#10;";
    case '\t': return "&#9;";
    case '"': return "&quot;";
    default: return "&apos;";
  }
}


// An element's tags as its lines hold them, made once per element: "<name>",
// "</name>" with the line end, and the empty element with the line end.
struct ElementTags {
  std::string open, close, empty;
  std::string yes, no;  // the whole line of a flag: "<name>Ja</name>", "<name>Nein</name>"
};

const std::vector<ElementTags>& TagsOfElements() {
  static const std::vector<ElementTags> tags = [] {
    std::vector<ElementTags> all;
    for (const AgentFileElement& e : AgentFileElements()) {
      const std::string name(e.name);
      ElementTags t{"<" + name + ">", "</" + name + ">" + std::string(kAgentFileLineEnd),
                    "<" + name + "/>" + std::string(kAgentFileLineEnd), {}, {}};
      t.yes = t.open + std::string(FlagText(1)) + t.close;
      t.no = t.open + std::string(FlagText(0)) + t.close;
      all.push_back(std::move(t));
    }
    return all;
  }();
  return tags;
}

// An element's line: "<name/>" for an empty value, else "<name>" + the
// escaped value + "</name>"; the line end after it.
void AppendTaggedLine(std::string& out, const ElementTags& tags, std::string_view value) {
  if (value.empty()) {
    out += tags.empty;
    return;
  }
  out += tags.open;
  AppendAgentFileEscaped(out, value, false);
  out += tags.close;
}

// The same for a value that never needs a reference (flag words, digits).
void AppendPlainTaggedLine(std::string& out, const ElementTags& tags, std::string_view value) {
  out += tags.open;
  out += value;
  out += tags.close;
}

// One element's line, its value taken from the agent as AgentValueText
// gives it, without a text of its own for the plain kinds.
void AppendElementLine(std::string& out, const suchparameter& agent, const AgentFileElement& e,
                       const ElementTags& tags) {
  switch (e.kind) {
    case AgentValueKind::Text:
      AppendTaggedLine(out, tags, e.text ? std::string_view(agent.*e.text) : std::string_view());
      return;
    case AgentValueKind::Flag:
      out += (e.flag && agent.*e.flag == 1) ? tags.yes : tags.no;  // as FlagText words it
      return;
    case AgentValueKind::Number:
    case AgentValueKind::LicensedWeight:
      if (e.number) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, agent.*e.number).ptr;
        AppendPlainTaggedLine(out, tags, std::string_view(digits, static_cast<std::size_t>(end - digits)));
      } else {
        AppendTaggedLine(out, tags, {});
      }
      return;
    case AgentValueKind::Colour: {
      // "#rrr#ggg#bbb", each part three digits (ColourToText).
      char digits[12];
      for (int part = 0; part < 3; ++part) {
        const unsigned value = (static_cast<unsigned>(agent.Agentenfarbe) >> (8 * part)) & 0xFF;
        digits[4 * part] = '#';
        digits[4 * part + 1] = static_cast<char>('0' + value / 100);
        digits[4 * part + 2] = static_cast<char>('0' + value / 10 % 10);
        digits[4 * part + 3] = static_cast<char>('0' + value % 10);
      }
      AppendPlainTaggedLine(out, tags, std::string_view(digits, sizeof digits));
      return;
    }
    case AgentValueKind::Active:
      out += agent.Agentaktiv.load() == 1 ? tags.yes : tags.no;  // as FlagText words it
      return;
  }
}

// One agent's block, "<Fahrzeug>" to "</Fahrzeug>", element by element. When
// lines is given, it receives where each element's line starts and ends in out.
void AppendAgentBlock(std::string& out, const suchparameter& agent,
                      std::vector<std::pair<std::size_t, std::size_t>>* lines = nullptr) {
  AppendLine(out, "<Fahrzeug>");
  AgentFileGroup group = AgentFileGroup::Vehicle;
  const std::vector<AgentFileElement>& elements = AgentFileElements();
  const std::vector<ElementTags>& tags = TagsOfElements();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const AgentFileElement& e = elements[i];
    if (e.group != group) {
      if (group == AgentFileGroup::Extended) AppendLine(out, "</Erweitert>");
      group = e.group;
      AppendLine(out, group == AgentFileGroup::Extended ? "<Erweitert>" : "<Besonderheiten>");
    }
    const std::size_t begin = out.size();
    AppendElementLine(out, agent, e, tags[i]);
    if (lines) lines->emplace_back(begin, out.size());
  }
  AppendLine(out, "</Besonderheiten>");
  AppendLine(out, "</Fahrzeug>");
}

// Whether the element's line is the same for both agents.
bool SameLine(const suchparameter& a, const suchparameter& b, const AgentFileElement& e) {
  switch (e.kind) {
    case AgentValueKind::Text: return !e.text || a.*e.text == b.*e.text;
    case AgentValueKind::Flag: return !e.flag || (a.*e.flag == 1) == (b.*e.flag == 1);
    case AgentValueKind::Number:
    case AgentValueKind::LicensedWeight: return !e.number || a.*e.number == b.*e.number;
    case AgentValueKind::Colour: return a.Agentenfarbe == b.Agentenfarbe;
    case AgentValueKind::Active: return (a.Agentaktiv.load() == 1) == (b.Agentaktiv.load() == 1);
  }
  return false;
}

// The block of a new agent and where each element's line stands in it. Most
// of a dealer's agents leave most elements (the equipment above all) as a new
// agent has them, so their blocks are mostly runs of these bytes. The checks
// whether an agent's line differs are kept per kind, each with the new
// agent's value, so that they run without a branch per element.
struct NewAgentBlock {
  struct FlagCheck {
    std::size_t index;
    unsigned char suchparameter::*flag;
    bool yes;  // the new agent's line says "Ja"
  };
  struct NumberCheck {
    std::size_t index;
    int suchparameter::*number;
    int value;
  };
  struct TextCheck {
    std::size_t index;
    std::string suchparameter::*text;
  };

  suchparameter agent;
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // per element: begin, end in text
  std::vector<FlagCheck> flags;
  std::vector<NumberCheck> numbers;
  std::vector<TextCheck> texts;
  std::vector<std::size_t> others;  // the colour and the active flag: checked by SameLine

  NewAgentBlock() {
    AppendAgentBlock(text, agent, &lines);
    const std::vector<AgentFileElement>& elements = AgentFileElements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const AgentFileElement& e = elements[i];
      switch (e.kind) {
        case AgentValueKind::Text:
          if (e.text) texts.push_back({i, e.text});
          break;
        case AgentValueKind::Flag:
          if (e.flag) flags.push_back({i, e.flag, agent.*e.flag == 1});
          break;
        case AgentValueKind::Number:
        case AgentValueKind::LicensedWeight:
          if (e.number) numbers.push_back({i, e.number, agent.*e.number});
          break;
        case AgentValueKind::Colour:
        case AgentValueKind::Active: others.push_back(i); break;
      }
    }
  }
};

const NewAgentBlock& TheNewAgentBlock() {
  static const NewAgentBlock* block = new NewAgentBlock;
  return *block;
}

// One bit per element: set where the agent's line differs from a new agent's.
using ElementBits = std::array<std::uint64_t, (kElementCount + 63) / 64>;

ElementBits LinesDifferingFromNew(const suchparameter& agent, const NewAgentBlock& fresh) {
  ElementBits bits{};
  auto mark = [&bits](std::size_t i, bool differs) {
    bits[i / 64] |= static_cast<std::uint64_t>(differs) << (i % 64);
  };
  for (const NewAgentBlock::FlagCheck& c : fresh.flags) mark(c.index, (agent.*c.flag == 1) != c.yes);
  for (const NewAgentBlock::NumberCheck& c : fresh.numbers) mark(c.index, agent.*c.number != c.value);
  for (const NewAgentBlock::TextCheck& c : fresh.texts) mark(c.index, agent.*c.text != fresh.agent.*c.text);
  const std::vector<AgentFileElement>& elements = AgentFileElements();
  for (std::size_t i : fresh.others) mark(i, !SameLine(agent, fresh.agent, elements[i]));
  return bits;
}

// The same bytes as AppendAgentBlock: the lines that differ from a new
// agent's are written, the runs between them copied from its block.
void AppendAgentBlockFromNew(std::string& out, const suchparameter& agent) {
  const NewAgentBlock& fresh = TheNewAgentBlock();
  const std::vector<AgentFileElement>& elements = AgentFileElements();
  const std::vector<ElementTags>& tags = TagsOfElements();
  const ElementBits bits = LinesDifferingFromNew(agent, fresh);
  std::size_t from = 0;
  for (std::size_t word = 0; word < bits.size(); ++word) {
    for (std::uint64_t rest = bits[word]; rest != 0; rest &= rest - 1) {
      const std::size_t i = word * 64 + static_cast<std::size_t>(std::countr_zero(rest));
      out.append(fresh.text, from, fresh.lines[i].first - from);
      AppendElementLine(out, agent, elements[i], tags[i]);
      from = fresh.lines[i].second;
    }
  }
  out.append(fresh.text, from, std::string::npos);
}

}  // namespace

const std::vector<AgentFileElement>& AgentFileElements() {
  static const std::vector<AgentFileElement> elements = [] {
    std::vector<AgentFileElement> all;
    for (std::string_view n : kVehicleNames) all.push_back(Describe(n, AgentFileGroup::Vehicle));
    for (std::string_view n : kExtendedNames) all.push_back(Describe(n, AgentFileGroup::Extended));
    for (std::string_view n : kFeatureNames) all.push_back(Describe(n, AgentFileGroup::Features));
    return all;
  }();
  return elements;
}

const AgentFileElement* FindAgentFileElement(std::string_view name) {
  static const std::unordered_map<std::string_view, const AgentFileElement*> byName = [] {
    std::unordered_map<std::string_view, const AgentFileElement*> m;
    for (const AgentFileElement& e : AgentFileElements()) m.emplace(e.name, &e);
    // Older files name the send-e-mail flag so.
    m.emplace("eMailsenden", m.at("DoSendEmail"));
    return m;
  }();
  const auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

std::string AgentValueText(const suchparameter& agent, const AgentFileElement& e) {
  switch (e.kind) {
    case AgentValueKind::Text: return e.text ? agent.*e.text : std::string();
    case AgentValueKind::Flag: return std::string(FlagText(e.flag ? agent.*e.flag : 0));
    case AgentValueKind::Number:
    case AgentValueKind::LicensedWeight: return e.number ? std::to_string(agent.*e.number) : std::string();
    case AgentValueKind::Colour: return agent.GetColourText();
    case AgentValueKind::Active: return std::string(FlagText(agent.Agentaktiv.load()));
  }
  return {};
}

void StoreAgentValue(suchparameter& agent, const AgentFileElement& e, std::string_view value,
                     unsigned char& activeValue) {
  switch (e.kind) {
    case AgentValueKind::Text:
      if (e.text) (agent.*e.text).assign(value);
      break;
    case AgentValueKind::Flag:
      // The words the program writes first; they make up most of a file.
      if (!e.flag) break;
      if (value == "Nein") agent.*e.flag = 0;
      else if (value == "Ja") agent.*e.flag = 1;
      else agent.*e.flag = TextToBool(value, false) ? 1 : 0;
      break;
    case AgentValueKind::Number:
      if (e.number) agent.*e.number = static_cast<int>(TextToLong(value));
      break;
    case AgentValueKind::LicensedWeight:
      if (e.number) agent.*e.number = static_cast<int>(TextToLongSafe(value));
      break;
    case AgentValueKind::Colour: agent.SetColourFromText(std::string(value)); break;
    case AgentValueKind::Active: activeValue = TextToBool(value, true) ? 1 : 0; break;
  }
}

void AppendAgentFileEscaped(std::string& out, std::string_view text, bool attrib) {
  const unsigned char mask = attrib ? 3 : 1;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* run = p;
    while (p < end && !(kEscapeBytes[static_cast<unsigned char>(*p)] & mask)) ++p;
    out.append(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    out += ReferenceFor(*p);
    ++p;
  }
}

std::string UnescapeAgentValue(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  return XmlUnescape(text);
}

std::string WriteAgentFileText(const AgentArray& agents, std::time_t created, const std::string& clientId) {
  std::string out;
  // An agent takes about 10 KB; room that is never written costs nothing.
  out.reserve(1024 + agents.size() * 12288);
  AppendLine(out, kHouseXmlDeclaration);
  out += "<";
  out += kAgentFileRoot;
  out += " PrototypeVersion=\"";
  out += kAgentFileVersion;
  out += "\" Erstellt=\"";
  AppendAgentFileEscaped(out, FormatCreatedTime(created), true);
  out += "\" ID=\"";
  AppendAgentFileEscaped(out, clientId, true);
  out += "\" Computer=\"\"";

  bool rootOpen = false;
  for (std::size_t k = 0; k < agents.size(); ++k) {
    const std::shared_ptr<suchparameter>& agent = agents[k];
    // The elements are read in file order, which is not the record's; ask
    // for the next record's memory ahead so that its reads do not wait.
    if (k + 1 < agents.size() && agents[k + 1]) {
      const char* next = reinterpret_cast<const char*>(agents[k + 1].get());
      for (std::size_t at = 0; at < sizeof(suchparameter); at += 64) __builtin_prefetch(next + at);
    }
    if (!agent || agent->visible != 1) continue;
    if (!rootOpen) {
      AppendLine(out, ">");
      rootOpen = true;
    }
    AppendAgentBlockFromNew(out, *agent);
  }
  if (rootOpen) {
    out += "</";
    out += kAgentFileRoot;
    AppendLine(out, ">");
  } else {
    AppendLine(out, "/>");  // no agent: the root as an empty-element tag
  }
  return out;
}
