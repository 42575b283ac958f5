// SPDX-License-Identifier: GPL-3.0-or-later
// Journals: the reader on good, cut and garbled text, and a small game recorded and
// replayed through the whole loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/random.h"
#include "common/scoped_environment.h"
#include "core/journal_run.h"
#include "core/testing.h"
#include "test_util.h"

namespace {

namespace fs = std::filesystem;
namespace cj = core::journal;
using core::MouseButton;
using core::testing::GameSession;
using core::testing::RunDir;

const std::string kHeader =
    "mf-journal 1\nprogram toy\nbuild toy-1\nseed 42\nfile 5 state.txt\nab\ncd\n"
    "nofile gone.txt\nwindow 64 48\nstart 100\n";

TEST(JournalParse, ReadsEveryRecord) {
  cj::Journal j;
  std::string error;
  ASSERT_TRUE(cj::Parse(kHeader + "i 100\nm 105 3 4\nb 106 1 1 3 4\nb 107 1 0 3 4\nw 108 0 -2 1\n"
                                  "k 109 1 40 13 0\nt 110 d0b8\nv 111 12 0 0\nq 112\ni 112\nend\n",
                        &j, &error))
      << error;
  EXPECT_EQ(j.program, "toy");
  EXPECT_EQ(j.build, "toy-1");
  EXPECT_EQ(j.seed, 42u);
  EXPECT_EQ(j.width, 64);
  ASSERT_EQ(j.files.size(), 2u);
  EXPECT_EQ(j.files[0].contents, "ab\ncd");  // contents may hold newlines
  EXPECT_FALSE(j.files[1].exists);
  ASSERT_EQ(j.iterations.size(), 2u);
  EXPECT_TRUE(j.iterations[0].events.empty());
  const auto& ev = j.iterations[1].events;
  ASSERT_EQ(ev.size(), 8u);
  EXPECT_EQ(ev[1].kind, cj::EventKind::kButton);
  EXPECT_EQ(ev[2].b, 0);  // up
  EXPECT_EQ(ev[3].b, -2);
  EXPECT_EQ(ev[4].c, 13);
  EXPECT_EQ(ev[5].text, "\xd0\xb8");
  EXPECT_EQ(ev[7].kind, cj::EventKind::kQuit);
  EXPECT_TRUE(j.complete);
  EXPECT_FALSE(j.truncated);
}

TEST(JournalParse, ACutJournalKeepsItsWholeIterations) {
  const std::string body = kHeader + "i 100\nm 105 3 4\ni 110\nb 111 1 1 3 4\ni 120\n";
  // The cuts leave the last line as "i 1", "b 111 1 1 3 " and "b 111 1 ". None ends in a newline,
  // so even "i 1", which looks like a record, must not count. The iterations at 100 and 110 stay,
  // and the button event after them goes with its unfinished iteration.
  for (std::size_t cut : {body.size() - 3, body.size() - 8, body.size() - 12}) {
    cj::Journal j;
    std::string error;
    ASSERT_TRUE(cj::Parse(body.substr(0, cut), &j, &error)) << cut << ": " << error;
    EXPECT_TRUE(j.truncated);
    EXPECT_FALSE(j.complete);
    EXPECT_EQ(j.iterations.size(), 2u) << cut;
  }
  // Cut inside a state file's contents: the header is there, nothing to replay.
  cj::Journal j;
  std::string error;
  // Leaves 3 of the 5 promised bytes. Parse still succeeds, because a cut is reported through
  // `truncated` and not as an error.
  ASSERT_TRUE(cj::Parse(kHeader.substr(0, kHeader.find("cd")), &j, &error)) << error;
  EXPECT_TRUE(j.truncated);
  EXPECT_TRUE(j.iterations.empty());
}

// Apart from the empty text, each case ends in a newline, so the fault lies in a whole line and
// can't pass for a cut. In the last case "file 2" covers "ab", and the "c" stands where the
// newline should be.
TEST(JournalParse, RefusesGarbleWithAMessage) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "empty journal"},
      {"PNG\x89 whatever\n", "not a journal"},
      {"mf-journal 7\n", "format version 7 is not supported"},
      {"mf-journal 1\nstart 0\n", "names no program"},
      {kHeader + "i 100\nz 101\n", "line 12: unknown record"},
      {kHeader + "i 100\nm 101 3\n", "line 12: bad event"},
      {kHeader + "i 100\nt 101 0g\n", "bad event"},
      {kHeader + "i 100\nt 101 00\n", "bad event"},
      {kHeader + "i 100\ni 90\n", "time runs backwards"},
      {kHeader + "i 100\nend\ni 120\n", "records after \"end\""},
      {"mf-journal 1\nprogram a\nbuild b\ni 5\n", "iteration before the start"},
      {"mf-journal 1\nprogram a\nbuild b\nfile 2 x\nabc\n", "not followed by a newline"},
  };
  for (const auto& c : cases) {
    cj::Journal j;
    std::string error;
    EXPECT_FALSE(cj::Parse(c.text, &j, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// The game: clicks and keys counted in a 10 ms update through the event queue, text
// typed, a colour from the program's seed, a state file read at start and written at
// the end; the frame shows all of it.
struct Toy {
  int clicks = 0;
  int double_clicks = 0;
  int keys = 0;
  int events = 0;
  std::string text;
  std::uint32_t colour = 0;
  std::string state;
};
// Global so that the tests can look at the game's state after ToyMain has returned. It holds the
// result of the latest run until the next one resets it.
Toy toy;

cj::Program ToyProgram() {
  return {.name = "toy", .build = "toy-1", .state_files = {"state.txt"}};
}

int ToyMain() {
  // Recording and replays share one process, so counts left from the previous run would add up
  // without this.
  toy = Toy{};
  toy.state = common::ReadFile("state.txt").value_or("0");
  // The seed's only visible effect is the colour, so equal colours in two runs show that the
  // replay handed out the recorded seed.
  common::Rng rng(common::ClockSeed());
  toy.colour = rng.Next() & 0xFFFFFF;
  core::SetScreenOptions({64, 48});
  core::ConsumerId input = core::CreateInputConsumer();
  core::AddTimer(
      [input] {
        core::InputTick(input);
        const auto& e = core::Edges(input);
        toy.events += static_cast<int>(core::Events(input).size());
        toy.clicks += e.Button(MouseButton::kLeft).clicked;
        toy.double_clicks += e.Button(MouseButton::kLeft).double_clicked;
        toy.keys += static_cast<int>(e.keys_pressed.count());
        // Assigned where the counters are added to: the captured text is the whole text so far,
        // and adding it would repeat it on every tick.
        toy.text = core::CapturedText();
      },
      10);
  int rc = core::Run({
      .init = [] { core::BeginTextCapture("", 8); },
      .frame =
          [] {
            core::FillRect(core::MouseX() - 2, core::MouseY() - 2, 5, 5,
                           core::Color::Rgb(toy.colour));
            // Each click is a white mark 4 pixels further right (x = 2, 6, 10 for three clicks),
            // so a lost or extra click changes the picture and with it the frame's hash.
            for (int i = 0; i < toy.clicks; ++i)
              core::FillRect(2 + 4.0f * i, 2, 3, 3, core::Color::Rgb(0xFFFFFF));
            for (int i = 0; i < toy.keys + static_cast<int>(toy.text.size()); ++i)
              core::FillRect(2 + 4.0f * i, 40, 3, 3, core::Color::Rgb(0x00FF00));
          },
      .shutdown =
          [] {
            // Needs a number in the state read at the start, as std::stoi throws on other text.
            // With "5" and three clicks it writes "8".
            common::WriteFileAtomic("state.txt", std::to_string(std::stoi(toy.state) + toy.clicks));
          },
  });
  // The timer's callback uses the consumer for as long as the loop runs, so it goes only after Run
  // returns.
  core::DestroyInputConsumer(input);
  return rc;
}

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    journal_ = dir_.path() / "toy.journal";
    // Differs from ToyMain's fallback of "0", so the final number also shows whether the file was
    // read.
    ASSERT_TRUE(common::WriteFileAtomic("state.txt", "5"));
  }
  // An ASSERT that fails in Record returns before its own Stop, so the recording is ended here
  // too.
  void TearDown() override { cj::Stop(); }

  // A play with clicks (one of them double), keys and text, in a real loop.
  void Record() {
    std::string error;
    // Recording starts before the game, because ToyMain takes its seed and reads state.txt right
    // at its start, and shutdown later overwrites that file.
    ASSERT_TRUE(cj::StartRecording(journal_, ToyProgram(), &error)) << error;
    {
      GameSession game(ToyMain);
      ASSERT_TRUE(game.Start());
      game.Advance(100);
      game.Click(10, 10);
      game.DoubleClick(30, 20);
      game.PressVk(13);
      game.Type("ab");
      game.MoveMouse(50, 30);
      // Gives the 10 ms timer time to take in the last input before the counters are copied.
      game.Advance(200);
      recorded_ = toy;
      EXPECT_EQ(game.Quit(), 0);
    }
    // The inner scope has ended the session by now, so the quit and the shutdown fall within the
    // recording.
    cj::Stop();
    recorded_state_ = common::ReadFile("state.txt").value_or("");
    // A replay has to put "5" back: with this text in place the game's std::stoi would throw. The
    // refusal test uses the same text to see that nothing was written.
    ASSERT_TRUE(common::WriteFileAtomic("state.txt", "something else"));
  }

  RunDir dir_;
  fs::path journal_;
  Toy recorded_;
  std::string recorded_state_;
};

TEST_F(JournalTest, AReplayPlaysTheRecordingAgainFrameForFrame) {
  Record();
  // One single click plus the two of the double click, hence 5 + 3 = "8" in the state file.
  EXPECT_EQ(recorded_.clicks, 3);
  EXPECT_EQ(recorded_.double_clicks, 1);
  EXPECT_EQ(recorded_state_, "8");

  auto first = core::testing::ReplayJournal(journal_, ToyProgram(), ToyMain);
  ASSERT_TRUE(first.ok) << first.error;
  // The state file was put back to "5" before the game read it.
  EXPECT_EQ(common::ReadFile("state.txt").value_or(""), recorded_state_);
  EXPECT_EQ(toy.clicks, recorded_.clicks);
  EXPECT_EQ(toy.double_clicks, recorded_.double_clicks);
  EXPECT_EQ(toy.keys, recorded_.keys);
  EXPECT_EQ(toy.text, "ab");
  EXPECT_EQ(toy.colour, recorded_.colour);  // the same seed
  EXPECT_EQ(toy.events, recorded_.events);
  // Keeps the comparison of hashes below from passing on two runs that drew next to nothing.
  EXPECT_GT(first.hashes.size(), 20u);

  // This run finds "8" on disk, left by the first replay, and must start from "5" again. Frames
  // are compared between the two replays, as Record keeps no hashes.
  auto second = core::testing::ReplayJournal(journal_, ToyProgram(), ToyMain);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.hashes, first.hashes);
  EXPECT_EQ(second.last_frame, first.last_frame);
}

TEST_F(JournalTest, ACutJournalReplaysUpToItsEndAndStops) {
  Record();
  auto text = common::ReadFile(journal_).value();
  // Cut a few bytes into the line after the iteration that saw the first click's release.
  std::size_t up = text.find("\nb ", text.find("\nb ") + 1);
  ASSERT_NE(up, std::string::npos);
  // `up` is the second "b" record, the release of the first click. From there this finds the next
  // "i" line, goes to its end and keeps the newline and two more bytes, so the journal ends in a
  // partial line that the reader drops.
  std::size_t cut = text.find('\n', text.find("\ni ", up) + 1) + 3;
  ASSERT_TRUE(common::WriteFileAtomic(journal_, text.substr(0, cut)));

  auto run = core::testing::ReplayJournal(journal_, ToyProgram(), ToyMain);
  ASSERT_TRUE(run.ok) << run.error;
  // The clicks after the cut are gone, so the game ends with one click and writes 5 + 1 = "6".
  EXPECT_EQ(toy.clicks, 1);
  EXPECT_EQ(common::ReadFile("state.txt").value_or(""), "6");  // the shutdown still ran
}

TEST_F(JournalTest, AJournalOfAnotherProgramOrBuildIsRefused) {
  Record();
  auto other = ToyProgram();
  other.name = "krt";
  auto run = core::testing::ReplayJournal(journal_, other, ToyMain);
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.error.find("was recorded by toy, not by krt"), std::string::npos) << run.error;
  // Starts again from the matching program, so that only the build differs this time.
  other = ToyProgram();
  other.build = "toy-2";
  run = core::testing::ReplayJournal(journal_, other, ToyMain);
  EXPECT_FALSE(run.ok);
  EXPECT_NE(run.error.find("recorded by build toy-1 of toy; this is build toy-2"),
            std::string::npos)
      << run.error;
  // Refused before anything ran: the state file is untouched.
  EXPECT_EQ(common::ReadFile("state.txt").value_or(""), "something else");
}

// A play recorded on a Russian desktop replays in Russian on any desktop, and one recorded
// in the program's own texts replays in them on a Russian one; the state files a journal
// does not name (a file the program came to keep later) are gone before the replay.
TEST_F(JournalTest, AReplaySpeaksTheLanguagesOfTheRecordingAndStartsWithoutUnnamedFiles) {
  common::testing::ScopedEnvironment env;
  env.Set("LC_ALL", std::nullopt);
  env.Set("LANGUAGE", std::nullopt);
  env.Set("LANG", "ru_RU.UTF-8");
  Record();
  EXPECT_NE(common::ReadFile(journal_).value_or("").find("\nlanguages ru_RU:ru\n"),
            std::string::npos);
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);
  auto later = ToyProgram();
  later.state_files.push_back("later.txt");
  ASSERT_TRUE(common::WriteFileAtomic("later.txt", "the player's own"));
  auto run = core::testing::ReplayJournal(journal_, later, ToyMain);
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_STREQ(std::getenv("LC_ALL"), "ru_RU");
  EXPECT_STREQ(std::getenv("LANGUAGE"), "ru_RU:ru");
  EXPECT_FALSE(fs::exists("later.txt"));

  ::setenv("LC_ALL", "C.UTF-8", 1);
  Record();
  EXPECT_EQ(common::ReadFile(journal_).value_or("").find("\nlanguages "), std::string::npos);
  ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
  run = core::testing::ReplayJournal(journal_, ToyProgram(), ToyMain);
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_STREQ(std::getenv("LC_ALL"), "C.UTF-8");
  EXPECT_EQ(std::getenv("LANGUAGE"), nullptr);
}

}  // namespace
