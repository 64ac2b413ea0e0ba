#pragma once
// The ".suchparameter" agent file: the table of its elements and the writer.
//
// The file is read line by line (AgentFileReader.h), so its byte layout is
// part of the format: the declaration, the root "Suchparameter", one
// "Fahrzeug" per listed agent holding its elements in the order of
// AgentFileElements() (the plain ones, then "Erweitert", then
// "Besonderheiten"), one element per line, no indentation, every line ending in
// CR CR LF, Windows-1252 bytes. Inside a value "&", "<", ">" and the line
// breaks CR, LF and TAB are written as references, so a value never spans
// lines and reads back as it was.
//
// The writer and the reader both walk the one element table below; it is
// built from suchparameter's field tables plus the few elements the file
// spells its own way (the colour text, the active flag, the cubic capacity
// written a second time as "hubvon"/"hubbis").
//
// Everything here is free of state; the tables are built once and only read.
// The writer keeps a new agent's block, made once from the same table, and
// copies the runs of lines an agent shares with it (most of the equipment
// flags of most agents), writing only the lines that differ.
// Callers: AgentenManager (save and load), the agent-file fuzz target.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/Suchparameter.h"

// How an element's value is written and read.
enum class AgentValueKind : unsigned char {
  Text,            // the text as it is
  Flag,            // "Ja" for 1, "Nein" for anything else; read by TextToBool (other words: 0)
  Number,          // signed decimal, "-1" for not set; read as the leading number (none: 0)
  LicensedWeight,  // written like Number; read trimmed, an empty value is -1
  Colour,          // "#rrr#ggg#bbb"; an empty value reads as none (white)
  Active,          // "Agentaktiv": the active flag; read into the read's active value (other words: 1)
};

// The element around a value inside "Fahrzeug".
enum class AgentFileGroup : unsigned char {
  Vehicle,   // directly inside "Fahrzeug"
  Extended,  // inside "Erweitert"
  Features,  // inside "Besonderheiten"
};

struct AgentFileElement {
  std::string_view name;
  AgentValueKind kind;
  AgentFileGroup group;
  // The field: text for Text, flag for Flag, number for Number and
  // LicensedWeight; none for Colour and Active (fixed fields).
  std::string suchparameter::*text = nullptr;
  unsigned char suchparameter::*flag = nullptr;
  int suchparameter::*number = nullptr;
};

inline constexpr std::string_view kAgentFileRoot = "Suchparameter";
inline constexpr std::string_view kAgentFileAgent = "Fahrzeug";
inline constexpr std::string_view kAgentFileVersion = "1.1";
// Every line of the file ends with these bytes.
inline constexpr std::string_view kAgentFileLineEnd = "\r\r\n";

// The elements of one agent in file order (21 plain, 27 in "Erweitert", 220 in
// "Besonderheiten").
const std::vector<AgentFileElement>& AgentFileElements();
// The element a reader stores under the name (case-sensitive): the table's
// names and the older spelling "eMailsenden" of "DoSendEmail". nullptr for any
// other name.
const AgentFileElement* FindAgentFileElement(std::string_view name);

// The value as the file holds it, before escaping.
std::string AgentValueText(const suchparameter& agent, const AgentFileElement& element);
// Stores a read value (already unescaped) into the agent; the active flag goes
// into activeValue instead.
void StoreAgentValue(suchparameter& agent, const AgentFileElement& element, std::string_view value,
                     unsigned char& activeValue);

// Escapes an element value: "&", "<", ">", CR, LF and TAB as "&amp;", "&lt;",
// "&gt;", "&#13;", "&#10;", "&#9;". With attrib also the two quotes.
void AppendAgentFileEscaped(std::string& out, std::string_view text, bool attrib);
// The inverse: the named entities and numeric references are resolved.
std::string UnescapeAgentValue(std::string_view text);

// The whole file for the listed agents of the array (visible == 1), in array
// order. created is the moment written into "Erstellt" (German month and day
// names), clientId the customer id for "ID". Touches no file, changes no agent.
std::string WriteAgentFileText(const AgentArray& agents, std::time_t created, const std::string& clientId);
