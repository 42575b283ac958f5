// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of the krt map editor's runtime folder damaged in turn, each opened through
// the editor's open button and file dialog.
#include <QApplication>

#include "krt_zodud/form.h"
#include "qt_damaged.h"

namespace damaged {
namespace {

using krt_zodud::TForm1;

const auto* const kApplication = qtharness::AddApplication(krt_zodud::SetUpApplication);

// Opens the file, applies the fields, makes a hole and saves the map under a new name.
void Use(QWidget& window, const std::string&) {
  auto& form = static_cast<TForm1&>(window);
  qtharness::ClickWidget(form.SpeedButton2);
  qtharness::ClickWidget(form.Button1);
  qtharness::Click(&form, form.Grid->mapTo(&form, form.Grid->CellRect(0, 0).center()));
  qtharness::ClickWidget(form.SpeedButton1);
}

const QtProgram kProgram{
    .name = "krt_zodud",
    .run_dir = MF_RUN_DIR "/krt_zodud",
    .open =
        [] {
          auto form = std::make_unique<TForm1>(
              nullptr, QString::fromStdString(std::filesystem::current_path().string()));
          form->show();
          return std::unique_ptr<QWidget>(std::move(form));
        },
    .use = Use,
    .file_to_name =
        [](bool save, const std::string& file) {
          return QString::fromStdString(save ? "saved.map" : file);
        },
    .state =
        [](QWidget& w) {
          auto& form = static_cast<TForm1&>(w);
          return "map " + std::to_string(form.EditorMap.Width()) + " x " +
                 std::to_string(form.EditorMap.Height());
        }};

INSTANTIATE_TEST_SUITE_P(KrtZodud, DamagedFile, ::testing::ValuesIn(Cases(kProgram)), CaseName());

}  // namespace
}  // namespace damaged
