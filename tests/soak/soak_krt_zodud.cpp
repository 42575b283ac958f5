// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey player on the krt map editor.
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "common/files.h"
#include "krt_zodud/form.h"
#include "map/map.h"
#include "qt_soak.h"

namespace {

using krt_zodud::TForm1;

const auto* const kApplication = qtharness::AddApplication(krt_zodud::SetUpApplication);

// The two file buttons, the two field buttons and a few cells of the grid in view.
std::vector<QPoint> Aimed(QWidget& window) {
  auto& form = static_cast<TForm1&>(window);
  std::vector<QPoint> points = qtsoak::Centres(
      {form.SpeedButton1, form.SpeedButton2, form.Button1, form.Button2}, qtharness::Reachable);
  const QRect shown = form.GridScroll->viewport()->rect();
  for (int x = 0; x < std::min(form.Grid->Columns(), 8); ++x)
    for (int y = 0; y < std::min(form.Grid->Rows(), 8); ++y) {
      const QRect cell = form.Grid->CellRect(x, y);
      const QPoint in_view = form.Grid->mapTo(form.GridScroll->viewport(), cell.center());
      if (shown.contains(in_view) && form.rect().contains(form.Grid->mapTo(&form, cell.center())))
        points.push_back(form.Grid->mapTo(&form, cell.center()));
    }
  return points;
}

// Every map the editor wrote reads back, is what the map's own encoder makes of it, and
// opens in the editor again.
void CheckMaps(const std::filesystem::path& folder, const std::vector<std::string>& written) {
  for (const std::string& name : written) {
    const std::string bytes = common::ReadFile(folder / name).value_or("");
    std::string error;
    const auto map = map::DecodeMapFile(bytes, &error);
    ASSERT_TRUE(map) << name << ": " << error;
    EXPECT_EQ(map::EncodeMapFile(*map), bytes) << name;
    EXPECT_LE(map->Width(), krt_zodud::kMaxEditorSide) << name;
    EXPECT_LE(map->Height(), krt_zodud::kMaxEditorSide) << name;
  }
}

TEST(Soak, KrtZodud) {
  qtsoak::Run(
      {.name = "krt_zodud",
       .run_dir = MF_RUN_DIR "/krt_zodud",
       // The editor has no timer: one update tick stands for 10 ms of game time that the
       // event loop is left to itself.
       .tick_ms = 10,
       .open =
           [](std::function<std::uint32_t()>, qtsoak::Random&) {
             // The real dialogs; the program's folder is the scratch copy it runs in.
             auto form = std::make_unique<TForm1>(
                 nullptr, QString::fromStdString(std::filesystem::current_path().string()));
             form->show();
             return std::unique_ptr<QWidget>(std::move(form));
           },
       .tick = {},
       .animated = {},
       .aimed = Aimed,
       .check_files = CheckMaps,
       .prepare = {},
       .hinder = {}},
      100000);
}

}  // namespace
