#pragma once
// The dealer's settings as the vehicle and agent records take them. The
// records live below the settings and get these values handed in; the
// functions here read them from the settings object.
#include <string>

#include "config/ApplicationConfig.h"
#include "core/CarContainer.h"
#include "core/Suchparameter.h"

// The duplicate-key parts that the suppression switches select.
DuplicateKeySwitches DuplicateKeySwitchesFrom(const SupressConfig& supress);
// The settings that shape the agent table's hit column.
HitCountOptions HitCountOptionsFrom(const ApplicationConfig& config);

// The hit's duplicate hash under the switches of theConfig (UI thread).
std::string HitHashFromSettings(CarContainer& hit);
// The agent table's hit column and sort texts under theConfig (UI thread).
std::string AgentHitCountText(const suchparameter& agent);
std::string AgentColumnText(const suchparameter& agent, int column);
