#include "core/AgentIdentity.h"

#include "core/SmallServices.h"

std::string CreateAgentId() {
  std::string id;
  for (int i = 0; i < 10; ++i) id += static_cast<char>(DrawRandomRange(65, 90));
  return id;
}

COLORREF AgentColourFromDraws(int index, int d1, int d2, int d3) {
  if (index % 2 == 0) return MakeRgb(d3, d2, d1);
  return MakeRgb(d1, d2, d3);
}

COLORREF RandomAgentColour(int index) {
  RandomRange part(100, 250);
  part.Seed();
  const int d1 = part.Next();
  const int d2 = part.Next();
  const int d3 = part.Next();
  return AgentColourFromDraws(index, d1, d2, d3);
}
