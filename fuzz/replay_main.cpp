// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds every file of the folders given (seeds, the kept corpus, the inputs that once
// crashed or hung) to a fuzz target's LLVMFuzzerTestOneInput, without libFuzzer, so
// the ordinary builds run every input a campaign ever kept. A folder that does not
// exist is skipped. A fault shows as this process dying; the input it died on is
// printed first.
//
//   TARGET_replay FOLDER...
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// Present when a sanitizer is linked in: its reports end the process without a signal.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

namespace fs = std::filesystem;

char current[4096] = "(the empty input)";

void SayWhichInput() {
  const char* text[] = {"\nreplay: died on ", current, "\n"};
  for (const char* t : text)
    if (write(STDERR_FILENO, t, std::strlen(t)) < 0) return;
}

void OnFault(int signal) {
  SayWhichInput();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// Only signals nobody else (a sanitizer) has claimed, so their reports stay whole.
void WatchFaults() {
  for (int s : {SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGBUS, SIGTRAP}) {
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) ::signal(s, OnFault);
  }
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(SayWhichInput);
}

void Run(const std::string& bytes) {
  // A buffer of exactly the input's size, so a sanitizer sees a read past its end.
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size()]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  LLVMFuzzerTestOneInput(copy.get(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  WatchFaults();
  const auto start = std::chrono::steady_clock::now();
  Run({});  // libFuzzer always tries the empty input first
  std::size_t total = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(argv[i], ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const common::FileLoad load = common::LoadFile(file);
      if (!load.loaded()) {
        std::fprintf(stderr, "replay: cannot read %s: %s\n", file.c_str(), load.reason.c_str());
        return 1;
      }
      std::snprintf(current, sizeof current, "%s", file.c_str());
      Run(load.bytes);
    }
    std::printf("%zu inputs from %s\n", files.size(), argv[i]);
    total += files.size();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("replayed %zu inputs in %.2f s\n", total, seconds);
  return 0;
}
