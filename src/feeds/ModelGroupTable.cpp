/*
 * Decides whether a vehicle belongs to a model group by searching a fixed table. Each row of the
 * table ties a make and a group name to a list of model keys, and several rows may share one list.
 * A query is put into lower case once, the rows of its make and group are picked by whole
 * comparison, and the keys of those rows are then looked for inside the model text. Table texts
 * are never lowered themselves, so every make, group and key added here must be written in lower
 * case.
 */
#include "feeds/ModelGroupTable.h"

#include <span>
#include <string_view>

#include "platform/Cp1252.h"

namespace {

// One row of the table. The views and the span own nothing: they point at string literals and at
// the constexpr arrays below, which live as long as the program. A list built at run time could
// not be hung in here without keeping it alive elsewhere.
struct ModelGroup {
  std::string_view make;
  std::string_view group;
  std::span<const std::string_view> members;
};

// ---- member lists ----------------------------------------------------------------
// Porsche, BMW 1 series, the M and X models, the A and V classes and the VW
// groups are the table as the dealers' agents know it. The other series are
// filled with the public type numbers of their models (ours).
constexpr std::string_view kBmw1[] = {"116", "118", "120", "123", "125", "130", "135"};
// Bare numbers are enough as keys because the search ignores what stands around them: "320" is
// found in "320d touring" as well as in "bmw 320i".
constexpr std::string_view kBmw3[] = {"315", "316", "318", "320", "323", "324", "325", "328", "330", "335"};
constexpr std::string_view kBmw5[] = {
    "518", "520", "523", "524", "525", "528", "530", "535", "540", "545", "550"
};
constexpr std::string_view kBmw6[] = {"628", "630", "633", "635", "640", "645", "650"};
constexpr std::string_view kBmw7[] = {"725", "728", "730", "732", "735", "740", "745", "750", "760"};
// The blank in "z3 m" has to be in the model text too. "x5 m" is also a key of the X list, so such
// a car belongs to both groups.
constexpr std::string_view kBmwM[] = {"m1", "m3", "m5", "m6", "x5 m", "m6 m", "z3 m", "z4 m"};
constexpr std::string_view kBmwX[] = {"x1", "x3", "x5", "x5 m", "x6", "x6 m"};
constexpr std::string_view kBmwZ[] = {"z1", "z3", "z4", "z8"};

// The type numbers stand beside "911" so that a model text naming only the type, such as "996
// turbo", belongs to the group as well.
constexpr std::string_view kPorsche911er[] = {"911", "964", "933", "996", "977"};
// The blank between letter and number is part of the key: "a 160" is found in "a 160 cdi" but not
// in "a160".
constexpr std::string_view kMercedesAKlasse[] = {
    "a 140", "a 150", "a 160", "a 170", "a 180", "a 190", "a 200", "a 210"
};
constexpr std::string_view kMercedesBKlasse[] = {"b 150", "b 160", "b 170", "b 180", "b 200"};
constexpr std::string_view kMercedesCeKlasse[] = {"ce 200", "ce 220", "ce 230", "ce 280", "ce 300"};
// The AMG models need their suffix in the text: "c 63 amg" is a key, while "c 63" alone matches
// none of this list.
constexpr std::string_view kMercedesCKlasse[] = {
    "c 180", "c 200", "c 220", "c 230", "c 240", "c 250", "c 270", "c 280", "c 300", "c 320", "c 350",
    "c 36 amg", "c 43 amg", "c 55 amg", "c 63 amg"
};
constexpr std::string_view kMercedesClcKlasse[] = {
    "clc 160", "clc 180", "clc 200", "clc 220", "clc 230", "clc 250", "clc 350"
};
constexpr std::string_view kMercedesClkKlasse[] = {
    "clk 200", "clk 220", "clk 230", "clk 240", "clk 270", "clk 280", "clk 320", "clk 350", "clk 430",
    "clk 500", "clk 55 amg", "clk 63 amg"
};
// The blank after the letters keeps the neighbouring series apart: "cl 500" is not found in "clk
// 500", nor "cl 350" in "cls 350".
constexpr std::string_view kMercedesClKlasse[] = {
    "cl 420", "cl 500", "cl 600", "cl 55 amg", "cl 63 amg", "cl 65 amg"
};
constexpr std::string_view kMercedesClsKlasse[] = {
    "cls 280", "cls 320", "cls 350", "cls 500", "cls 55 amg", "cls 63 amg"
};
constexpr std::string_view kMercedesEKlasse[] = {
    "e 200", "e 220", "e 230", "e 240", "e 250", "e 270", "e 280", "e 290", "e 300", "e 320", "e 350",
    "e 400", "e 420", "e 430", "e 500", "e 55 amg", "e 63 amg"
};
constexpr std::string_view kMercedesGKlasse[] = {
    "g 230", "g 240", "g 250", "g 270", "g 290", "g 300", "g 320", "g 350", "g 400", "g 500", "g 55 amg"
};
constexpr std::string_view kMercedesGlkKlasse[] = {
    "glk 200", "glk 220", "glk 250", "glk 280", "glk 300", "glk 320", "glk 350"
};
constexpr std::string_view kMercedesGlKlasse[] = {
    "gl 320", "gl 350", "gl 420", "gl 450", "gl 500", "gl 55 amg"
};
constexpr std::string_view kMercedesMlKlasse[] = {
    "ml 230", "ml 270", "ml 280", "ml 300", "ml 320", "ml 350", "ml 400", "ml 420", "ml 430", "ml 450",
    "ml 500", "ml 55 amg", "ml 63 amg"
};
constexpr std::string_view kMercedesRKlasse[] = {"r 280", "r 300", "r 320", "r 350", "r 500", "r 63 amg"};
constexpr std::string_view kMercedesSKlasse[] = {
    "s 250", "s 280", "s 300", "s 320", "s 350", "s 400", "s 420", "s 430", "s 450", "s 500", "s 550",
    "s 600", "s 55 amg", "s 63 amg", "s 65 amg"
};
constexpr std::string_view kMercedesSlkKlasse[] = {
    "slk 200", "slk 230", "slk 280", "slk 320", "slk 350", "slk 55 amg"
};
constexpr std::string_view kMercedesSlKlasse[] = {
    "sl 280", "sl 300", "sl 320", "sl 350", "sl 380", "sl 420", "sl 500", "sl 560", "sl 600", "sl 55 amg",
    "sl 63 amg", "sl 65 amg"
};
constexpr std::string_view kMercedesVKlasse[] = {"v 200", "v 220", "v 230", "v 280"};
// The key "golf" takes in every text with that word, for example "golf variant".
constexpr std::string_view kVwGolf[] = {"golf", "golf plus"};
// A single model still gets a list, since a row can only refer to its keys through a span.
constexpr std::string_view kVwT1[] = {"t1"};
constexpr std::string_view kVwT2[] = {"t2"};
constexpr std::string_view kVwT3[] = {"t3"};
constexpr std::string_view kVwT4[] = {"t4"};
constexpr std::string_view kVwT5[] = {"t5"};

// Rows with two names for one BMW series point at the same array, so a key added to kBmw3 counts
// for "3er reihe (alle)" and "3er (alle)" alike. The order of the rows does not change the answer,
// because the search goes on until some key is found.
const ModelGroup kGroups[] = {
    {"porsche", "911er (alle)", kPorsche911er},

    {"bmw", "1er reihe (alle)", kBmw1},
    {"bmw", "3er reihe (alle)", kBmw3},
    {"bmw", "5er reihe (alle)", kBmw5},
    {"bmw", "6er reihe (alle)", kBmw6},
    {"bmw", "7er reihe (alle)", kBmw7},
    {"bmw", "m-modelle (alle)", kBmwM},
    {"bmw", "x-reihe (alle)", kBmwX},
    {"bmw", "z-reihe (alle)", kBmwZ},
    // The same series under their shorter names.
    {"bmw", "1er (alle)", kBmw1},
    {"bmw", "3er (alle)", kBmw3},
    {"bmw", "5er (alle)", kBmw5},
    {"bmw", "6er (alle)", kBmw6},
    {"bmw", "7er (alle)", kBmw7},
    {"bmw", "m-reihe (alle)", kBmwM},
    {"bmw", "x-reihe (alle)", kBmwX},
    {"bmw", "z-reihe (alle)", kBmwZ},

    {"mercedes-benz", "a-klasse (alle)", kMercedesAKlasse},
    {"mercedes-benz", "b-klasse (alle)", kMercedesBKlasse},
    {"mercedes-benz", "ce-klasse (alle)", kMercedesCeKlasse},
    {"mercedes-benz", "c-klasse (alle)", kMercedesCKlasse},
    {"mercedes-benz", "clc-klasse (alle)", kMercedesClcKlasse},
    {"mercedes-benz", "clk-klasse (alle)", kMercedesClkKlasse},
    {"mercedes-benz", "cl-klasse (alle)", kMercedesClKlasse},
    {"mercedes-benz", "cls-klasse (alle)", kMercedesClsKlasse},
    {"mercedes-benz", "e-klasse (alle)", kMercedesEKlasse},
    {"mercedes-benz", "g-klasse (alle)", kMercedesGKlasse},
    {"mercedes-benz", "glk-klasse (alle)", kMercedesGlkKlasse},
    {"mercedes-benz", "gl-klasse (alle)", kMercedesGlKlasse},
    {"mercedes-benz", "ml-klasse (alle)", kMercedesMlKlasse},
    {"mercedes-benz", "r-klasse (alle)", kMercedesRKlasse},
    {"mercedes-benz", "s-klasse (alle)", kMercedesSKlasse},
    {"mercedes-benz", "slk-klasse (alle)", kMercedesSlkKlasse},
    {"mercedes-benz", "sl-klasse (alle)", kMercedesSlKlasse},
    {"mercedes-benz", "v-klasse (alle)", kMercedesVKlasse},

    {"vw", "golf (alle)", kVwGolf},
    {"vw", "t1 (alle)", kVwT1},
    {"vw", "t2 (alle)", kVwT2},
    {"vw", "t3 (alle)", kVwT3},
    {"vw", "t4 (alle)", kVwT4},
    {"vw", "t5 (alle)", kVwT5},
};

}  // namespace

bool ModelGroupTable(const std::string& make, const std::string& model, const std::string& group) {
  // All three texts are lowered before the loop, once per call, since the table comparisons are
  // exact. For "BMW", "320d Touring" and "3er Reihe (alle)" the row "3er reihe (alle)" is picked
  // and its key "320" is found.
  const std::string lowMake = cp1252::Lower(make);
  const std::string lowModel = cp1252::Lower(model);
  const std::string lowGroup = cp1252::Lower(group);
  for (const ModelGroup& g : kGroups) {
    // Make and group must both match whole, so "mercedes" does not reach the "mercedes-benz" rows.
    if (g.make != lowMake || g.group != lowGroup) continue;
    for (std::string_view key : g.members)
      if (lowModel.find(key) != std::string::npos) return true;
  }
  // Reached for an unknown make or group and also for a known group with none of its keys in the
  // model. An empty model text ends here too, as no key is empty.
  return false;
}
