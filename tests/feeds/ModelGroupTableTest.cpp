// Model groups: a model text against a group that an agent names.
#include "feeds/ZRServerFilterBase.h"

#include <gtest/gtest.h>

namespace {

// Asks ZRServerFilterBase::ModelGroupTable whether a model of a given make belongs to a named
// group, one row at a time, and compares the yes or no with the row's last value.
struct Case {
  const char* make;
  const char* model;
  const char* group;
  bool expected;
};

TEST(ModelGroupTable, ModelsAgainstGroups) {
  // Letter case does not matter. The make decides along with the model: "Golf Plus" is in the golf
  // group for "VW" but not for "Volkswagen". A model can be in two groups, as "X5 M" is, and need
  // not contain the group's name: "996 Turbo" counts as 911er.
  const Case cases[] = {
      {"Porsche", "996 Turbo", "911er (alle)", true},
      {"Porsche", "Cayenne", "911er (alle)", false},
      {"porsche", "Porsche 911 Carrera", "911ER (ALLE)", true},
      {"BMW", "320d Touring", "3er (alle)", true},
      {"BMW", "320d Touring", "3er reihe (alle)", true},
      {"BMW", "320d Touring", "5er (alle)", false},
      {"BMW", "X5 M", "m-modelle (alle)", true},
      {"BMW", "X5 M", "x-reihe (alle)", true},
      {"BMW", "Z4 Roadster", "z-reihe (alle)", true},
      {"BMW", "C 180", "c-klasse (alle)", false},  // a group of another make
      {"Mercedes-Benz", "C 320 CDI", "c-klasse (alle)", true},
      {"Mercedes-Benz", "C 63 AMG", "c-klasse (alle)", true},
      {"Mercedes-Benz", "A 170 Elegance", "a-klasse (alle)", true},
      {"Mercedes-Benz", "V 220 CDI", "v-klasse (alle)", true},
      {"Mercedes-Benz", "Vito", "v-klasse (alle)", false},
      {"VW", "Golf Plus", "golf (alle)", true},
      {"VW", "T4 Multivan", "t4 (alle)", true},
      {"VW", "T5 Multivan", "t4 (alle)", false},
      {"Volkswagen", "Golf Plus", "golf (alle)", false},  // the table names the make "vw"
      {"Volkswagen", "T4", "t4 (alle)", false},
      {"Audi", "A4", "a4 (alle)", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZRServerFilterBase::ModelGroupTable(c.make, c.model, c.group), c.expected)
        << c.make << " / " << c.model << " / " << c.group;
  }
}

}  // namespace
