// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "common/ini.h"

namespace {

// An option file of the size the games keep, read and rewritten as they do.
std::string SampleIni(int sections, int keys) {
  // Key k holds k * 37, so the last of 16 keys reads "Key15=555". Sections are numbered from 0,
  // which the fixed names in the benchmarks rely on.
  std::string text;
  for (int s = 0; s < sections; ++s) {
    text += "[Section" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < keys; ++k)
      text += "Key" + std::to_string(k) + "=" + std::to_string(k * 37) + "\r\n";
    text += "\r\n";
  }
  return text;
}

void BM_IniParse(benchmark::State& state) {
  std::string text = SampleIni(static_cast<int>(state.range(0)), 16);
  for (auto _ : state) {
    common::IniDocument ini;
    ini.Parse(text);
    // Reading one value back and keeping it stops the compiler from dropping the parse as unused
    // work.
    benchmark::DoNotOptimize(ini.ReadInt("Section0", "Key15"));
  }
  state.SetBytesProcessed(static_cast<long>(state.iterations() * text.size()));
}
BENCHMARK(BM_IniParse)->Arg(4)->Arg(64);

void BM_IniRewrite(benchmark::State& state) {
  common::IniDocument ini;
  ini.Parse(SampleIni(8, 16));
  long n = 0;
  for (auto _ : state) {
    // The counter gives each round a new value for the last key of the last section.
    ini.WriteInt("Section7", "Key15", ++n);
    benchmark::DoNotOptimize(ini.Serialize());
  }
}
BENCHMARK(BM_IniRewrite);

}  // namespace

BENCHMARK_MAIN();
