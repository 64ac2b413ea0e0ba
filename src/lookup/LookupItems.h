#pragma once
// The small records of the make and model choice lists: a make item pairs the
// text the dealer sees with the marketplace's code for it, a model item also
// names the code of its make. The Mobile reference data adds four records of
// the same family. The records carry no behaviour; whoever fills a list owns
// its items.
#include <memory>
#include <string>
#include <vector>

// A make of a choice list.
class OD_Marken {
 public:
  OD_Marken() = default;
  // Display name first, then code.
  OD_Marken(std::string displayName, std::string code);
  virtual ~OD_Marken();

  std::string code;         // the marketplace's key of the make
  std::string displayName;  // shown in the list and stored in the agent
};

// A model of a choice list; a list holds the models of many makes, a dialog
// shows those whose make code equals the chosen make's code.
class OD_Modelle {
 public:
  OD_Modelle() = default;
  // Make code first, then model name, then model code.
  OD_Modelle(std::string makeCode, std::string modelName, std::string modelCode);
  virtual ~OD_Modelle();

  std::string modelCode;  // the marketplace's key of the model
  std::string modelName;  // shown in the list and stored in the agent
  std::string makeCode;   // code of the make the model belongs to
};

// Mobile vans and motorhomes: two texts each; no list of the program holds them.
class mobile_transport_marken {
 public:
  mobile_transport_marken() = default;
  virtual ~mobile_transport_marken();

  std::string code;
  std::string displayName;
};

class mobile_wohn_marken {
 public:
  mobile_wohn_marken() = default;
  virtual ~mobile_wohn_marken();

  std::string code;
  std::string displayName;
};

// A make entry of the Mobile reference data.
class MESALookUpMarkeItem {
 public:
  MESALookUpMarkeItem() = default;
  virtual ~MESALookUpMarkeItem();

  std::string listKey;   // selects the entries of one list
  std::string makeName;  // becomes the display name of the make item
  std::string makeCode;  // becomes the code of the make item
};

// A model entry, or a model group entry, of the Mobile reference data.
class MESALookUpModellItem {
 public:
  MESALookUpModellItem() = default;
  virtual ~MESALookUpModellItem();

  std::string listKey;    // model: selects the models of one make
  std::string makeCode;   // model: make code of the model item
  std::string modelName;  // model: model name; group entry: the model key
  std::string modelCode;  // model: model code; group entry: the group text
  std::string extra;      // not read
};

// The lists own their items; the order is the order of filling.
using MakeList = std::vector<std::unique_ptr<OD_Marken>>;
using ModelList = std::vector<std::unique_ptr<OD_Modelle>>;
