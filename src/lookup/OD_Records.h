#pragma once
// The make and model items of every choice list: the text the dealer sees
// paired with the code the marketplace expects.
#include <memory>
#include <string>
#include <vector>

// A make of a choice list.
class OD_Marken {
 public:
  OD_Marken() = default;
  // Note the order: display name first, then code.
  OD_Marken(std::string displayName, std::string makeCode)
      : code(std::move(makeCode)), name(std::move(displayName)) {}
  virtual ~OD_Marken() = default;

  std::string code;  // the marketplace's key of the make ("1142")
  std::string name;  // the text shown and stored in the agent ("Aak")
};

// A model of a choice list; a list holds the models of many makes.
class OD_Modelle {
 public:
  OD_Modelle() = default;
  // Note the order: make code, model name, model code.
  OD_Modelle(std::string makeCodeText, std::string modelNameText, std::string modelCodeText)
      : modelCode(std::move(modelCodeText)),
        modelName(std::move(modelNameText)),
        makeCode(std::move(makeCodeText)) {}
  virtual ~OD_Modelle() = default;

  std::string modelCode;  // the marketplace's key of the model
  std::string modelName;  // the text shown and stored in the agent
  std::string makeCode;   // code of the make the model belongs to
};

// Lists own their items; the order is the order of filling.
using OD_MarkenList = std::vector<std::unique_ptr<OD_Marken>>;
using OD_ModelleList = std::vector<std::unique_ptr<OD_Modelle>>;
