// SPDX-License-Identifier: GPL-3.0-or-later
// How long the editor takes to build its grid of cell buttons; the largest map the
// editor accepts (256 x 256) is the one to watch. With DISPLAY set (an X server, e.g.
// Xvfb) the window is real and every picture goes to the screen; without it, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <string>

#include "krt_zodud/form.h"

namespace {

struct Silent : krt_zodud::EditorDialogs {
  QString openAnswer;
  QString AskSaveFile(QWidget*, const QString&) override { return {}; }
  QString AskOpenFile(QWidget*, const QString&) override { return openAnswer; }
  void ShowMessage(QWidget*, const QString&) override {}
};

// Peak resident memory of the process so far, in MB.
double PeakMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kb = 0;
    if (key == "VmHWM:" && status >> kb) return kb / 1024;
  }
  return 0;
}

// A shown editor window whose size fields say w x h; its open dialog answers `openAnswer`.
std::unique_ptr<krt_zodud::TForm1> ShownForm(int w, int h, const QString& openAnswer = {}) {
  auto dialogs = std::make_unique<Silent>();
  dialogs->openAnswer = openAnswer;
  auto form = std::make_unique<krt_zodud::TForm1>(std::move(dialogs), "/tmp");
  form->show();
  form->Edit1->setText(QString::number(w));
  form->Edit2->setText(QString::number(h));
  return form;
}

// Times `act` alone, with the events it posts, on a fresh window from `make` each time.
template <class Make, class Act>
void TimeOnFreshForms(benchmark::State& state, Make make, Act act) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<krt_zodud::TForm1> form = make();
    state.ResumeTiming();
    act(*form);
    QApplication::processEvents();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}

// "Задать" with W x H in a shown window until the grid is on the screen, then a click on
// the last cell until it shows its new caption.
void ApplyAndClick(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  double click_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = ShownForm(w, h);
    QApplication::processEvents();
    state.ResumeTiming();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    form->repaint();
    QApplication::processEvents();
    state.PauseTiming();
    form->GridScroll->ensureVisible(form->Grid->CellRect(w - 1, h - 1).center().x(),
                                    form->Grid->CellRect(w - 1, h - 1).center().y());
    QApplication::processEvents();
    const QPoint cell = form->Grid->CellRect(w - 1, h - 1).center();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form->Grid, Qt::LeftButton, {}, cell);
    form->repaint();
    QApplication::processEvents();
    click_ms += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (form->EditorMap.Cells[w - 1][h - 1].Hole != 1) state.SkipWithError("the click was lost");
    form.reset();
    state.ResumeTiming();
  }
  state.counters["click_ms"] = benchmark::Counter(click_ms, benchmark::Counter::kAvgIterations);
  state.counters["peak_MB"] = PeakMb();
  state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(ApplyAndClick)
    ->Args({40, 30})
    ->Args({128, 128})
    ->Args({256, 256})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BuildGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TimeOnFreshForms(
      state, [side] { return ShownForm(side, side); },
      [](krt_zodud::TForm1& form) { form.Button1Click(); });
  state.counters["cells"] = side * side;
}
BENCHMARK(BuildGrid)->Arg(40)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(2);

// Shrinking a large grid to one cell.
void ShrinkGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TimeOnFreshForms(
      state,
      [side] {
        auto form = ShownForm(side, side);
        form->Button1Click();
        QApplication::processEvents();
        form->Edit1->setText("1");
        form->Edit2->setText("1");
        return form;
      },
      [](krt_zodud::TForm1& form) { form.Button1Click(); });
}
// Opening a map paints every cell with its caption and colours.
void OpenMap(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  map::TMapFile file;
  file.MaxX = file.MaxY = static_cast<std::uint16_t>(side - 1);
  file.Holes.resize(static_cast<std::size_t>(side) * side);
  for (std::size_t i = 0; i < file.Holes.size(); i += 5) file.Holes[i] = 1;
  const std::string path = "/tmp/bench_krt_zodud_" + std::to_string(side) + ".map";
  map::WriteMapFile(path, file);
  TimeOnFreshForms(
      state, [&path] { return ShownForm(1, 1, QString::fromStdString(path)); },
      [](krt_zodud::TForm1& form) { form.SpeedButton2Click(); });
  std::remove(path.c_str());
}
BENCHMARK(OpenMap)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(ShrinkGrid)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
