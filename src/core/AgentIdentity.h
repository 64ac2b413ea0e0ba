#pragma once
// Identity of new agents: their id and their row colour.
#include <string>

#include "core/ColourScheme.h"

// Ten capital letters A to Z.
std::string CreateAgentId();
// A light colour: red, green and blue drawn from 100 to 250. The agent list
// passes an agent's position when it recolours all agents, 0 for a new one.
COLORREF RandomAgentColour(int index);
// The colour from three draws d1, d2, d3: an even index gives red d3 and blue
// d1, an odd index red d1 and blue d3; green is d2.
COLORREF AgentColourFromDraws(int index, int d1, int d2, int d3);
