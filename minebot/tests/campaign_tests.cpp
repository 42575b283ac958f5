// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "test_levels.h"

namespace minebot {
namespace {

using namespace minebot::testing;

// Ends the level the way the field would: won with `score`, or lost.
void End(TField& f, bool won, int score = kLostScore) {
  f.levelOver = true;
  f.levelSettled = true;
  f.levelWon = won;
  f.levelScore = won ? score : kLostScore;
}

TEST(Campaign, SecondGameStartsFromZero) {
  Campaign c;
  ScoreTable scores;
  TField f;
  StartCampaign(c, 3);
  End(f, true, 40);
  EXPECT_EQ(FinishLevel(c, f, scores, "a"), LevelEnd::kNextLevel);
  EXPECT_EQ(c.totalScore, 40);
  EXPECT_EQ(c.eventNumber, 2);
  StartCampaign(c, 3);
  EXPECT_EQ(c.totalScore, 0);
  EXPECT_EQ(c.eventNumber, 1);
}

TEST(Campaign, RestartAddsNothingLossCostsTwentyDownToZero) {
  Campaign c;
  ScoreTable scores;
  TField f;
  StartCampaign(c, 5);
  End(f, true, 30);
  FinishLevel(c, f, scores, "a");        // level 1 won: 30
  f.levelOver = f.levelSettled = false;  // level 2 loaded: won and score left from level 1
  RequestRestart(c);
  EXPECT_EQ(FinishLevel(c, f, scores, "a"), LevelEnd::kReplay);
  EXPECT_EQ(c.totalScore, 30);

  c.restartRequested = false;
  End(f, false);
  EXPECT_EQ(FinishLevel(c, f, scores, "a"), LevelEnd::kReplay);
  EXPECT_EQ(c.totalScore, 10);
  EXPECT_EQ(FinishLevel(c, f, scores, "a"), LevelEnd::kReplay);
  EXPECT_EQ(c.totalScore, 0);

  // A restart during the fade-out of a won level plays it again and adds nothing.
  End(f, true, 50);
  RequestRestart(c);
  EXPECT_EQ(FinishLevel(c, f, scores, "a"), LevelEnd::kReplay);
  EXPECT_EQ(c.totalScore, 0);
  EXPECT_EQ(c.eventNumber, 2);
  EXPECT_EQ(scores[0], (tScore{"a", 30}));  // only the won level was recorded
  EXPECT_EQ(scores[1], tScore{});
}

TEST(Campaign, EndsAfterItsLastLevelEvenWith255Levels) {
  struct Case {
    int count;
    int levelsPlayed;
  };
  for (Case k : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{255, 255}}) {
    Campaign c;
    ScoreTable scores;
    TField f;
    StartCampaign(c, static_cast<std::uint8_t>(k.count));
    int played = 0;
    LevelEnd e;
    do {
      ++played;
      End(f, true, 1);
      e = FinishLevel(c, f, scores, "p");
      ASSERT_LE(played, 256);
    } while (e == LevelEnd::kNextLevel);
    EXPECT_EQ(e, LevelEnd::kCampaignOver);
    EXPECT_EQ(played, k.levelsPlayed) << k.count;
    EXPECT_EQ(c.totalScore, k.levelsPlayed);
    EXPECT_EQ(scores[0].value, k.levelsPlayed);
  }
}

}  // namespace
}  // namespace minebot
