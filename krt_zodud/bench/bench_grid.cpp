// How long the editor takes to build its grid of cell buttons: one widget per cell,
// so the largest map the editor accepts (256 x 256) is the one to watch.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "krt_zodud/form.h"

namespace {

struct Silent : krt_zodud::EditorDialogs {
  QString AskSaveFile(QWidget*, const QString&) override { return {}; }
  QString AskOpenFile(QWidget*, const QString&) override { return {}; }
  void ShowMessage(QWidget*, const QString&) override {}
};

void BuildGrid(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<krt_zodud::TForm1>(std::make_unique<Silent>(), "/tmp");
    form->show();
    form->Edit1->setText(QString::number(side));
    form->Edit2->setText(QString::number(side));
    state.ResumeTiming();
    form->Button1Click();
    QApplication::processEvents();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.counters["cells"] = side * side;
}
BENCHMARK(BuildGrid)->Arg(40)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
