// SPDX-License-Identifier: GPL-3.0-or-later
#include "minebot/campaign.h"

namespace minebot {

void StartCampaign(Campaign& campaign, std::uint8_t eventCount) {
  // A second game in the same run starts from nothing, not from the first one's total.
  campaign.totalScore = 0;
  campaign.eventNumber = 1;
  campaign.eventCount = eventCount;
  campaign.restartRequested = false;
}

void PlaceAtStart(TField& field) {
  field.originX = kScreenW / 2 - kCellSize * field.robotX;
  field.originY = kScreenH / 2 + kCellSize * field.robotY;
}

void RequestRestart(Campaign& campaign) {
  campaign.restartRequested = true;
}

LevelEnd FinishLevel(Campaign& campaign, const TField& field, ScoreTable& scores,
                     std::string_view playerName) {
  // levelWon and levelScore outlive a level load; only a level that has ended says
  // anything about this one.
  const bool won = field.levelOver && field.levelWon && !campaign.restartRequested;
  const bool lost = field.levelOver && !field.levelWon;
  if (won) {
    campaign.totalScore += field.levelScore;
    InsertScore(scores, playerName, campaign.totalScore);
    // Compared before counting on, so the 8-bit level number never wraps to a level 0.
    if (campaign.eventNumber >= campaign.eventCount) return LevelEnd::kCampaignOver;
    ++campaign.eventNumber;
    return LevelEnd::kNextLevel;
  }
  if (lost) {
    campaign.totalScore += field.levelScore;
    if (campaign.totalScore < 0) campaign.totalScore = 0;
  }
  return LevelEnd::kReplay;
}

}  // namespace minebot
