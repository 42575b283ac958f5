// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chain of levels of one game and its running total. The game screen owns the fades
// and the bar; it asks this module what a level start or a level end leads to.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini.h"
#include "minebot/field.h"
#include "minebot/level_files.h"
#include "minebot/settings.h"

namespace minebot {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

struct Campaign {
  std::int32_t totalScore = 0;
  std::uint8_t eventNumber = 1;  // level being played, from 1
  std::uint8_t eventCount = 0;   // levels of a campaign, from the events file
  // The player asked to play the level again; what the field says about the level does
  // not count then.
  bool restartRequested = false;
};

// A new game: level 1, total 0.
void StartCampaign(Campaign& campaign, std::uint8_t eventCount);

// Places the field so that the robot's start cell has its top-left corner at the middle
// of the screen.
void PlaceAtStart(TField& field);

// The restart button of the bar. It stands for clearing levelWon: the field keeps its
// flags, so a restart during the fade-out of a won level adds nothing.
void RequestRestart(Campaign& campaign);

enum class LevelEnd {
  kNextLevel,     // StartLevel for the new eventNumber
  kReplay,        // StartLevel(keepOrigin = true) for the same level
  kCampaignOver,  // back to the main menu
};

// The fade-out that leaves the level is over (and the player did not leave for the menu):
// a won level adds its score, records the total and moves on; a lost one costs its score
// (the total stays at 0 or above) and is played again; a restarted one adds nothing.
LevelEnd FinishLevel(Campaign& campaign, const TField& field, ScoreTable& scores,
                     std::string_view playerName);

}  // namespace minebot
