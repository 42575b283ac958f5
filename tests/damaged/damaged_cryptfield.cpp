// SPDX-License-Identifier: GPL-3.0-or-later
// Every file of cryptfield's runtime folder damaged in turn.
#include "common/files.h"
#include "common/random.h"
#include "cryptfield/form.h"
#include "qt_damaged.h"

namespace damaged {
namespace {

using cryptfield::TForm1;

const auto* const kApplication = qtharness::AddApplication(cryptfield::SetUpApplication);

std::uint32_t clock_ms = 5000;

void Ticks(TForm1& form, int n) {
  for (int i = 0; i < n && form.isVisible(); ++i) {
    clock_ms += 100;
    form.Timer1Timer();
    QApplication::processEvents();
  }
}

// The records screen and back, a mini graveyard won with a name entered (the records
// read and written), a click in the middle and Escape: the pictures are drawn all along
// and the music plays.
void Use(QWidget& window, const std::string&) {
  auto& form = static_cast<TForm1&>(window);
  const TForm1::Controls& c = form.controls();
  Ticks(form, 15);
  qtharness::ClickWidget(c.Label37);
  Ticks(form, 5);
  qtharness::ClickWidget(c.Label57);
  qtharness::ClickWidget(c.Label17);
  clock_ms += 10000;
  const cryptfield::Board& b = form.board();
  for (int y = 1; y <= b.rowCount; ++y)
    for (int x = 1; x <= b.columnCount; ++x)
      if (b.at(x, y).content != cryptfield::kPriest && b.at(x, y).look == 0)
        qtharness::Click(&form, c.Image1->mapTo(&form, QPoint((x - 1) * 100 + 50, (y - 1) * 100 + 50)));
  Ticks(form, 10);
  if (c.Panel2->isVisible()) qtharness::ClickWidget(c.Label8);
  if (c.Panel5->isVisible()) {
    qtharness::Type(&form, QString::fromUtf8("Тест"));
    qtharness::Key(&form, Qt::Key_Return);
  }
  Ticks(form, 10);
  qtharness::Click(&form, form.rect().center());
  qtharness::Key(&form, Qt::Key_Escape);
  Ticks(form, 5);
}

const QtProgram kProgram{
    .name = "cryptfield",
    .run_dir = MF_RUN_DIR "/cryptfield",
    .open =
        [] {
          common::RandSeed(20261215);
          cryptfield::FormOptions options;
          options.tickCount = [] { return clock_ms; };
          options.runTimer = false;
          auto form = std::make_unique<TForm1>(options);
          form->show();
          return std::unique_ptr<QWidget>(std::move(form));
        },
    .use = Use,
    .file_to_name = [](bool, const std::string& file) { return QString::fromStdString(file); },
    .state =
        [](QWidget& w) {
          auto& form = static_cast<TForm1&>(w);
          // The name typed at the victory, in the file's code page.
          const bool kept = common::ReadFile("data/mini.txt")
                                .value_or("")
                                .find("\xd2\xe5\xf1\xf2") != std::string::npos;
          return std::string(form.musicPlaying() ? "music plays" : "no music") +
                 (kept ? ", record kept" : ", no record");
        }};

INSTANTIATE_TEST_SUITE_P(Cryptfield, DamagedFile, ::testing::ValuesIn(Cases(kProgram)), CaseName());

}  // namespace
}  // namespace damaged
