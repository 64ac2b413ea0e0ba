#pragma once
// The binding table of an agent dialog: one row per control - its id (the
// object name, ControlName), its kind, its list and initial entry, the agent
// field it fills by the field's element name in the agent file, and the rule
// by which OK saves it and LoadAgent shows it again. A dialog declares its
// table as a constant array; AgentForm builds the controls from it and walks
// it for LoadAgent, for the form-to-record step and for the checks.
//
// Rows are plain constants (no widgets); any thread may read them. The field
// names are checked against suchparameter's field tables (FindAgentField);
// the kit's tests walk every registered table.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/AgentFieldRules.h"
#include "core/Suchparameter.h"

class AgentDialogHost;

enum class ControlKind {
  Edit,          // a text box
  List,          // a drop-down list in the order of adding
  SortedList,    // a drop-down list in the list order (ListOrderLess)
  EditableList,  // a drop-down with an edit part
  Check,         // a check box
};

enum class FieldRule {
  Text,       // box text as typed <-> text field
  PostCode,   // box text trimmed <-> text field (label and checks see the same)
  Recipient,  // as Text; OK refuses a text without "@" or with control characters
  Name,       // the name rule (AgentNameOnOk) with the dialog's make and model rows
  List,       // selected entry <-> text field; restored by prefix
  ListOrAny,  // as List; an empty stored text restores "(beliebig)"
  Make,       // as List; restored only when an entry equals the stored text
  Number,     // editable list <-> text field and its integer cache (SaveNumberChoice)
  Weight,     // editable list <-> integer field (SaveWeightChoice)
  Radius,     // selected entry without " km" <-> text field; restored by prefix
  Check,      // box ticked <-> flag 1, else 0
  Seller,     // the TruckScout24 seller list <-> the flags "NurHaendler" (the
              // row's field) and "NurPrivat" (SellerFlagsOf, SellerEntryOf)
  Choice,     // as List; restored by the entry equal to the stored text first,
              // by prefix only when no entry equals it
  Bound,      // editable list -> integer cache by the row's BoundFormat, the
              // text field "(beliebig)"; typed text that is neither an entry
              // nor a number is refused at OK
};

// How a Bound row reads its text and shows a stored bound.
struct BoundFormat {
  // The bound of the box text (-1: none); `entries` are the list's entries.
  long (*read)(const std::vector<std::string>& entries, std::string_view text) = nullptr;
  // The text for a stored bound other than -1.
  std::string (*show)(long value) = nullptr;
};

// Entries fixed at compile time, or built when the dialog opens (the years up
// to the current one, the makes of a lookup).
using ListBuilder = std::vector<std::string> (*)(const AgentDialogHost& host);
struct ListSource {
  std::span<const char* const> entries = {};
  ListBuilder build = nullptr;
};

// Position and width in dialog units (DluX/DluY); the height is the kind's.
struct Place {
  int x = 0;
  int y = 0;
  int width = 100;
};

// The place of the n-th box of a grid filled column by column: `rows` boxes
// per column from `first`, columns `columnStep` and rows `rowStep` apart.
constexpr Place GridPlace(Place first, int columnStep, int rowStep, int rows, int n) {
  return Place{first.x + columnStep * (n / rows), first.y + rowStep * (n % rows), first.width};
}

struct FieldBinding {
  int id = 0;
  ControlKind kind = ControlKind::Edit;
  FieldRule rule = FieldRule::Text;
  const char* field = nullptr;    // element name of the agent field
  const char* cache = nullptr;    // Number: element name of the integer cache
  ListSource list = {};
  const char* initial = nullptr;  // initial entry; nullptr: the first entry
  const char* text = nullptr;     // Check: the box's text
  Place place = {};
  const BoundFormat* bound = nullptr;  // Bound: the reader and the shown text
  // Number: a list text (cache -1) is shown again only when an entry equals
  // it, as the make rule does; otherwise the initial entry stays.
  bool exactRestore = false;
};

// A label of the form (no agent field).
struct LabelBinding {
  int id = 0;
  const char* text = "";
  Place place = {};
  bool heading = false;  // the bold heading font
};

// A field that OK sets to a fixed text ("Kategorie" of a category dialog).
struct FixedField {
  const char* field;
  const char* value;
};

// One agent field reached by its element name.
struct AgentFieldRef {
  std::string suchparameter::*text = nullptr;
  int suchparameter::*number = nullptr;
  unsigned char suchparameter::*flag = nullptr;
  bool IsValid() const { return text || number || flag; }
};
// The field of that element name ("Preisvon", "Mwst.ausweisbar"); an empty
// reference for an unknown name.
AgentFieldRef FindAgentField(std::string_view elementName);

// Sets each field of `searched` that `shown` lacks back to a new agent's
// value. Returns the cleared fields that held something else, each as field
// and value ("Farbe \"Rot\"", "ABS 1"), in the order of `searched`.
std::vector<std::string> ClearUnshownFields(suchparameter& record, std::span<const std::string> searched,
                                            std::span<const std::string> shown);

// The entries of a row's list.
std::vector<std::string> ListEntries(const ListSource& list, const AgentDialogHost& host);

// What is wrong with a table: unknown field names, a rule that does not fit
// its control or field, a list row without entries, an id used twice. Empty
// when nothing is.
std::vector<std::string> CheckBindingTable(std::span<const FieldBinding> rows);
