// SPDX-License-Identifier: GPL-3.0-or-later
// The library as the game meets it: opened by name from the working directory, every
// call resolved, and the sample program's picture.
//   MF_UPDATE_GOLDEN=1 zengl_loader_tests --gtest_filter='Sample*'   rewrites the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/exported_functions.h"
#include "core/golden.h"
#include "core/testing.h"
#include "sample.h"
#include "zengl/zengl.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ApiNames() {
  std::vector<std::string> names;
#define ZENGL_NAME(result, name, params) names.push_back(#name);
  ZENGL_API_FUNCTIONS(ZENGL_NAME)
#undef ZENGL_NAME
  return names;
}

void CopyLibrary(const fs::path& from, const fs::path& to) {
  if (to.has_parent_path()) fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

TEST(Library, ExportsEveryCallByName) {
  std::set<std::string> text_symbols;
  ASSERT_NO_FATAL_FAILURE(core::testing::ListExportedFunctions(ZENGL_LIBRARY, &text_symbols));
  for (const std::string& name : ApiNames())
    EXPECT_TRUE(text_symbols.count(name)) << name << " is not exported";
}

TEST(Loader, MapsWindowsNamesToLibrariesBesideTheProgram) {
  core::testing::RunDir dir;
  EXPECT_EQ(ZenGLLibraryPath("ZenGL.dll"), "./libzengl.so");
  EXPECT_EQ(ZenGLLibraryPath("DLL\\Engine.DLL"), "DLL/libengine.so");
  fs::create_directories("Dll");
  EXPECT_EQ(ZenGLLibraryPath("DLL\\Engine.DLL"), "Dll/libengine.so");  // any letter case
}

TEST(Loader, ResolvesEveryCallAndRunsTheLibrary) {
  core::testing::RunDir dir;
  CopyLibrary(ZENGL_LIBRARY, "libzengl.so");
  core::ClearRecordedMessages();
  ASSERT_TRUE(LoadZenGL("ZenGL.dll"));
  EXPECT_TRUE(core::RecordedMessages().empty());
  EXPECT_NE(zgl_Init, nullptr);
  EXPECT_NE(snd_Play, nullptr);
  // The library's calls reach the same core as the program.
  EXPECT_EQ(m_Cos(180), -1.0f);
  zglTRect a{0, 0, 10, 10}, b{5, 5, 10, 10};
  EXPECT_TRUE(col2d_Rect(&a, &b));
  scr_SetOptions(320, 200, 32, 0, false, false);
  EXPECT_EQ(core::GetScreenOptions().height, 200);
  wnd_SetCaption("Loco \xC0");
  EXPECT_EQ(core::Caption(), "Loco А");
  UnloadZenGL();
  EXPECT_EQ(zgl_Init, nullptr);
}

TEST(Loader, MissingLibraryOrCallShowsTheMessageAndFails) {
  core::testing::RunDir dir;
  core::SetHeadless(true);  // the message is recorded, never waits for a click
  struct Case {
    const char* what;
    const char* install_from;  // copied as ./libzengl.so, or nothing
  };
  const Case cases[] = {
      {"no library", nullptr},
      {"a library without the calls", ZENGL_OTHER_LIBRARY},
  };
  for (const Case& c : cases) {
    if (c.install_from) CopyLibrary(c.install_from, "libzengl.so");
    core::ClearRecordedMessages();
    EXPECT_FALSE(LoadZenGL("ZenGL.dll")) << c.what;
    auto messages = core::RecordedMessages();
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_EQ(messages[0].text, "Error while loading ZenGL");
    EXPECT_EQ(messages[0].kind, core::MessageKind::kError);
    // Nothing half-bound is left behind.
    EXPECT_EQ(zgl_Reg, nullptr) << c.what;
    EXPECT_EQ(tex_LoadFromFile, nullptr) << c.what;
  }
  // The sample ends at once, without a window.
  core::ClearRecordedMessages();
  fs::remove("libzengl.so");
  EXPECT_EQ(ZenGLSampleMain(), 1);
  EXPECT_EQ(core::RecordedMessages().size(), 1u);
}

// --- The sample's picture ---------------------------------------------------------------

TEST(Sample, DrawsItsSceneThroughTheLibraryOpenedByName) {
  core::testing::RunDir dir(ZENGL_SAMPLE_DATA);
  ASSERT_TRUE(dir.ok());
  // The run folder: data/ and the library beside the program.
  fs::create_directories("data");
  for (const auto& e : fs::directory_iterator("."))
    if (e.is_regular_file()) fs::rename(e.path(), fs::path("data") / e.path().filename());
  CopyLibrary(ZENGL_LIBRARY, "libzengl.so");

  core::testing::GameSession game(ZenGLSampleMain);
  ASSERT_TRUE(game.Start());
  game.Advance(500);
  EXPECT_EQ(ZenGLSampleTicks(), 50);
  EXPECT_EQ(core::Caption(), "ZenGL sample");
  int w = 0, h = 0;
  auto pixels = game.Capture(&w, &h);
  ASSERT_EQ(w, 400);
  ASSERT_EQ(h, 300);

  EXPECT_EQ(core::testing::CompareWithGolden(fs::path(ZENGL_TEST_DATA) / "sample.png", w, h, pixels),
            "");
  // Escape ends the sample through zgl_Exit.
  game.PressScan(0x01);
  EXPECT_TRUE(game.WaitForExit(200));
  EXPECT_EQ(game.ExitCode(), 0);
  UnloadZenGL();
}

}  // namespace
