// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey player on cryptfield.
#include "common/files.h"
#include "common/random.h"
#include "cryptfield/form.h"
#include "cryptfield/records.h"
#include "qt_soak.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's final scan in this toolchain dies on a bogus entry of the main thread's
// dynamic TLS after a while of this soak (reproduced with one idle stretch of the form);
// the scan leaves TLS out here. What is then held only from there is reported as lost,
// so this binary alone lists it: GLib's per-thread data of the main thread, which its
// event dispatcher keeps for the life of the thread, and the dynamic loader's dependency
// list of a module loaded at run time, kept until the process ends.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:g_malloc0\nleak:_dl_map_object_deps\n";
}
#endif

namespace {

using cryptfield::TForm1;

const auto* const kApplication = qtharness::AddApplication(cryptfield::SetUpApplication);

// What a player aims at: the closed graves in view without a priest (a cone on one is
// taken off by the right button), and the caption or the name field that leads on from
// the panel that shows.
std::vector<QPoint> Aimed(QWidget& window) {
  auto& form = static_cast<TForm1&>(window);
  const TForm1::Controls& c = form.controls();
  std::vector<QPoint> points =
      qtsoak::Centres({c.Label8, c.Label11, c.Edit1, c.Label34, c.Label17},
                      [](QWidget* w) { return w->isVisible() && !w->visibleRegion().isEmpty(); });
  const cryptfield::Board& b = form.board();
  if (!b.running || c.Image1->visibleRegion().isEmpty()) return points;
  for (int y = 1; y <= b.rowCount; ++y)
    for (int x = 1; x <= b.columnCount; ++x) {
      const auto& cell = b.at(x, y);
      const QPoint at((x - 1) * cryptfield::kCellPixels + 50 + form.viewX(),
                      (y - 1) * cryptfield::kCellPixels + 50 + form.viewY());
      if (cell.look == 0 && cell.content != cryptfield::kPriest &&
          c.Image1->rect().contains(at))
        points.push_back(c.Image1->mapTo(&form, at));
    }
  return points;
}

// Every records table the game wrote reads back as the same five lines.
void CheckRecords(const std::filesystem::path& folder, const std::vector<std::string>& written) {
  const std::pair<const char*, cryptfield::Level> tables[] = {
      {"data/mini.txt", cryptfield::Level::kMini},
      {"data/standart.txt", cryptfield::Level::kStandart},
      {"data/hard.txt", cryptfield::Level::kHard}};
  for (const std::string& name : written) {
    bool known = false;
    for (const auto& [file, level] : tables) {
      if (name != file) continue;
      known = true;
      const std::string bytes = common::ReadFile(folder / name).value_or("");
      EXPECT_EQ(cryptfield::SerializeRecords(cryptfield::ParseRecords(bytes, level)), bytes)
          << name;
    }
    EXPECT_TRUE(known) << "cryptfield wrote " << name;
  }
}

// Now and then tables of slow times, which any victory enters: the name entry and the
// writing of a table are otherwise rare in random play.
void SlowRecords(const std::filesystem::path& folder, qtsoak::Random& random) {
  if (random() % 2) return;
  for (const char* file : {"data/mini.txt", "data/standart.txt", "data/hard.txt"})
    ASSERT_TRUE(common::WriteFileAtomic(
        folder / file, "99999 bot\r\n99999 bot\r\n99999 bot\r\n99999 bot\r\n99999 bot\r\n"));
}

// The records folder replaced by a file, which no save can get past.
void BlockRecords(const std::filesystem::path& folder, bool block) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (block) {
    fs::rename(folder / "data", folder / "data.kept", ec);
    ASSERT_TRUE(common::WriteFileAtomic(folder / "data", "not a folder"));
  } else {
    fs::remove_all(folder / "data", ec);
    fs::rename(folder / "data.kept", folder / "data", ec);
    ASSERT_FALSE(ec) << ec.message();
  }
}

TEST(Soak, Cryptfield) {
  qtsoak::Run(
      {.name = "cryptfield",
       .run_dir = MF_RUN_DIR "/cryptfield",
       .tick_ms = 100,  // the game's timer
       .open =
           [](std::function<std::uint32_t()> now, qtsoak::Random& random) {
             common::RandSeed(random());
             cryptfield::FormOptions options;
             options.tickCount = std::move(now);
             options.runTimer = false;  // run by the soak on its clock
             auto form = std::make_unique<TForm1>(options);
             form->show();
             return std::unique_ptr<QWidget>(std::move(form));
           },
       .tick = [](QWidget& w) { static_cast<TForm1&>(w).Timer1Timer(); },
       .animated = [](QWidget& w) -> QWidget* { return static_cast<TForm1&>(w).controls().Image1; },
       .aimed = Aimed,
       .check_files = CheckRecords,
       .prepare = SlowRecords,
       .hinder = BlockRecords},
      6000);
}

}  // namespace
