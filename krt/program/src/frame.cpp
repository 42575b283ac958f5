// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the engine's procedures and the screen switch.
#include <chrono>
#include <cstdio>
#include <memory>

#include "common/cp1251.h"
#include "common/i18n.h"
#include "common/random.h"
#include "core/app.h"
#include "core/message.h"
#include "krt/game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;

namespace {

// Runs the program from start to exit. RunKrt builds the one TProgram that State() hands out,
// reads the settings, loads the engine library, registers the start, frame and shutdown callbacks
// and a timer, then gives control to ZE_Init. From there UpdateProc advances and DrawProc paints
// whichever screen p.Screen names. Fatal sets Stopping, which turns both into no-ops and makes
// RunKrt return 1. State() dereferences the program, so it must not be called before RunKrt has
// made it.
constexpr const char* kCaption = "qorvin's \"Тихая шахта\" (14.11.09)";
constexpr int kUpdateMs = 11;

std::unique_ptr<TProgram> program;

std::string SettingsNotWritten(const std::string& why) {
  return common::i18n::Fill(common::i18n::Tr("Не удалось записать файл настроек \"Setup.ini\": %1"),
                            {why});
}

void InitProc() {
  TProgram& p = State();
  InitSound();
  std::string error;
  auto levels = map::LoadLevelList(map::kLevelListPath, &error);
  if (!levels) {
    Fatal(common::i18n::Fill(
        common::i18n::Tr("Не удалось прочитать список уровней \"Data\\Maps\\Maps.TXT\": %1"),
        {error}));
    return;
  }
  p.Levels = std::move(*levels);
  // Entry 0 is never played, since StartLevel accepts indexes from 1 to LastLevel: a list of four
  // entries gives LastLevel 3 and the levels 1, 2 and 3.
  p.LastLevel = static_cast<std::int32_t>(p.Levels.size()) - 1;
  // The menu and the first level both need a level to exist.
  if (p.LastLevel == 0) {
    Fatal(common::i18n::Tr(
        "В списке уровней \"Data\\Maps\\Maps.TXT\" нет ни одной карты, которую можно открыть: "
        "играть не на чем."));
    return;
  }
  RebuildMenu();
  NewGame(p.Game);
  // NewGame reports a map that cannot be loaded through Fatal, and the rest of the set-up has no
  // use then.
  if (p.Stopping) return;
  LoadGameTextures();
  LoadMenuTextures();
  LoadBackgroundTextures();
  AddSky();
  CreateRocket();
  const QelRGB black = Int2RGB(0);
  Expl_Add(p.Tex.Burst, 0, 0, 1.0f, black.r, black.g, black.b, -1);
  Expl_Add(p.Tex.Burst, 0, 0, 1.0f, black.r, black.g, black.b, -1);
}

void DrawProc() {
  TProgram& p = State();
  if (p.Stopping) return;
  DrawBackground();
  switch (p.Screen) {
    case kIntro:
      DrawIntro();
      break;
    case kMenu:
      DrawMenu();
      break;
    case kPlay:
      DrawGame(p.Game);
      break;
    case kWin:
      DrawWin();
      break;
  }
  if (p.Screen > kIntro) DrawCursor();
}

void QuitProc() {
  StopMusic();
}

void UpdateProc() {
  TProgram& p = State();
  if (p.Stopping) return;
  switch (p.Screen) {
    case kIntro:
      UpdateIntro();
      break;
    case kMenu:
      UpdateMenu();
      break;
    case kPlay:
      UpdateGame(p.Game);
      break;
    case kWin:
      UpdateWin();
      break;
  }
  Sky_Work(p.SkyId);
}

void CentreWindow() {
  const core::Size desktop = core::DesktopSize();
  const TSettings& settings = State().Settings;
  // An 800x600 window on a 1920x1080 desktop goes to x = 560 and y = 240 - 20 = 220, a little
  // above the middle.
  ZE_SetWndPosition((desktop.width - settings.ScreenW) / 2,
                    (desktop.height - settings.ScreenH) / 2 - 20);
}

}  // namespace

TProgram& State() {
  return *program;
}

common::Rng& Rng() {
  return State().Rng;
}

std::string Cp(const char* utf8) {
  return common::Utf8ToCp1251(utf8);
}

std::string TrCp(const char* source) {
  return Cp(common::i18n::Tr(source));
}

void Fatal(const std::string& utf8Text) {
  // Set before the message, so an update or frame that runs while it is open does nothing.
  State().Stopping = true;
  core::ShowMessage(common::i18n::Tr("Error"), utf8Text, core::MessageKind::kError);
  // Before the loop runs there is nothing to stop: the caller returns instead.
  if (ZetraLoaded() && core::Running()) ZE_Quit();
}

bool ReadSettings() {
  TSettingsLoad load = krt::ReadSettings(kSetupPath);
  State().Settings = load.Settings;
  if (load.WriteFailed) {
    Fatal(SettingsNotWritten(load.Error));
    return false;
  }
  return true;
}

bool WriteSettings() {
  std::string error;
  if (krt::WriteSettings(State().Settings, kSetupPath, &error)) return true;
  Fatal(SettingsNotWritten(error));
  return false;
}

void ApplyScreenOptions() {
  TProgram& p = State();
  // The new size must be in Settings first: the engine call, the centring, the cell size and the
  // menu layout below all read it from there.
  p.Settings.ScreenW = p.PendingW;
  p.Settings.ScreenH = p.PendingH;
  // Vertical sync is passed as it was at start-up, so a change made in the options is saved but
  // reaches the engine only at the next start.
  ZE_ChangeScreenOptions(p.Settings.ScreenW, p.Settings.ScreenH, p.Settings.ColorDepth, 0,
                         p.Settings.Fullscreen, p.VSyncAtStart);
  CentreWindow();
  ResetCellSize();
  RebuildMenu();
  WriteSettings();
}

void GoToMenu() {
  State().Screen = kMenu;
  PlayMusic();
}

int GameMain() {
  return RunKrt(common::ClockSeed());
}

int RunKrt(std::uint64_t seed) {
  // Every run starts from nothing: tests run the program several times in one process.
  program = std::make_unique<TProgram>(seed);
  // The desktop's language, before the first message or picture.
  common::i18n::Init("krt", common::i18n::LocaleFolders());
  TProgram& p = *program;
  qel::Reset();
  Color_Clear();
  // Needs the program object made above, and runs before the engine library is loaded, so a
  // failure here shows its message and has no loop to quit.
  if (!ReadSettings()) return 1;
  p.VSyncAtStart = p.Settings.VSync;
  if (!LoadZetra("DLL\\ZETRA.dll")) return ReportZetraMissing();
  ZE_RegProcedure(ZE_PROC_INIT, InitProc);
  ZE_RegProcedure(ZE_PROC_FRAME, DrawProc);
  ZE_RegProcedure(ZE_PROC_SHUTDOWN, QuitProc);
  ZE_Timer* timer = Timer_Create(UpdateProc, kUpdateMs, 0);
  timer->active = 1;
  ZE_SetScreenOptions(p.Settings.ScreenW, p.Settings.ScreenH, p.Settings.ColorDepth, 0,
                      p.Settings.Fullscreen, p.Settings.VSync);
  if (!p.Settings.Fullscreen) CentreWindow();
  ZE_ShowCursor(0);
  ZE_SetWndName(TrCp(kCaption).c_str());
  const int result = ZE_Init(16, 0);
  // The engine's timer record outlives the run; a later run in this process makes its own.
  timer->active = 0;
  // Fatal may end the loop with an ordinary engine result, so Stopping decides the exit code.
  return p.Stopping ? 1 : result;
}

}  // namespace krt
