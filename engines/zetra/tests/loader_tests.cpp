// SPDX-License-Identifier: GPL-3.0-or-later
// Finding and opening the library by its Windows name, and what a game sees when it
// is missing.
#include <filesystem>
#include <set>
#include <string>

#include "core/exported_functions.h"
#include "zetra_test.h"

namespace {

namespace fs = std::filesystem;
using namespace zetra;

// Checks how a Windows library name becomes a shared object path, and that loading fills one
// global function pointer per API name while unloading or a failed load leaves them all null.
// ZETRA_API_FUNCTIONS applies a macro to each name, so the name table and both pointer checks
// follow that list by themselves.
#define ZETRA_NAME(name) #name,
const char* const kNames[] = {ZETRA_API_FUNCTIONS(ZETRA_NAME)};
#undef ZETRA_NAME

bool AllPointersSet() {
  bool all = true;
#define ZETRA_CHECK(name) all = all && name != nullptr;
  ZETRA_API_FUNCTIONS(ZETRA_CHECK)
#undef ZETRA_CHECK
  return all;
}

// Not the opposite of AllPointersSet: a partly filled set of pointers fails both.
bool NoPointerSet() {
  bool none = true;
#define ZETRA_CHECK(name) none = none && name == nullptr;
  ZETRA_API_FUNCTIONS(ZETRA_CHECK)
#undef ZETRA_CHECK
  return none;
}

TEST(Loader, WindowsNamesMapToSharedObjectsBesideTheGame) {
  core::testing::RunDir dir;
  fs::create_directories("dll");
  // The file name is lower-cased and gains the lib prefix. A folder takes its spelling on disk, as
  // DLL becomes dll here; Lib does not exist, so it stays as written.
  const std::pair<const char*, const char*> cases[] = {
      {"DLL\\ZETRA.dll", "dll/libzetra.so"},  // the folder as it is on disk
      {"zetra.dll", "./libzetra.so"},
      {"ZenGL.dll", "./libzengl.so"},
      {"Lib\\Engine.DLL", "Lib/libengine.so"},
  };
  for (auto [windows, want] : cases) EXPECT_EQ(ZetraLibraryPath(windows), want) << windows;
}

TEST(Loader, LoadsByNameFromTheWorkingDirectoryAndResolvesEveryFunction) {
  core::testing::RunDir dir;
  fs::create_directories("DLL");
  fs::create_symlink(ZETRA_SO, "DLL/libzetra.so");
  ASSERT_TRUE(LoadZetra("DLL\\ZETRA.dll"));
  EXPECT_TRUE(ZetraLoaded());
  EXPECT_TRUE(AllPointersSet());
  EXPECT_STREQ(U_IntToStr(1251), "1251");
  UnloadZetra();
  EXPECT_TRUE(NoPointerSet());
}

TEST(Loader, MissingLibraryIsReportedInAMessageBoxThatDoesNotBlock) {
  core::SetHeadless(true);
  // Messages recorded earlier in this process would upset the count of one below.
  core::ClearRecordedMessages();
  core::testing::RunDir dir;
  EXPECT_FALSE(LoadZetra("zetra.dll"));
  EXPECT_FALSE(ZetraLoaded());
  EXPECT_TRUE(NoPointerSet());
  EXPECT_NE(ReportZetraMissing(), 0);
  auto messages = core::RecordedMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_EQ(messages[0].text, "Error while loading ZETRA Engine");
  EXPECT_EQ(messages[0].kind, core::MessageKind::kError);
}

TEST(Loader, LibraryWithoutTheFunctionsIsRefused) {
  // This library exists, so the refusal must come from the names it lacks.
  EXPECT_FALSE(LoadZetraFile(MF_CORE_SO));
  EXPECT_FALSE(ZetraLoaded());
  EXPECT_TRUE(NoPointerSet());
}

TEST(Loader, SharedObjectExportsEveryNameAndNoHelpers) {
  std::set<std::string> functions;
  ASSERT_NO_FATAL_FAILURE(core::testing::ListExportedFunctions(ZETRA_SO, &functions));
  for (const char* name : kNames) EXPECT_TRUE(functions.count(name)) << name << " is not exported";
  // Every listed name was found above, so equal counts mean nothing else is exported.
  EXPECT_EQ(functions.size(), std::size(kNames));
}

}  // namespace
