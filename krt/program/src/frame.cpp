// Start-up, the engine's procedures and the screen switch.
#include <cstdio>

#include "common/cp1251.h"
#include "common/random.h"
#include "core/app.h"
#include "core/message.h"
#include "krt/krt_game.h"
#include "zetra/zetra.h"

namespace krt {

using namespace zetra;

std::optional<std::uint64_t> FixedSeed;

TSettings Settings;
bool VSyncAtStart = false;
std::uint8_t Screen = kIntro;
std::uint8_t MenuPage = kTitlePage;
bool GameStarted = false;
std::int32_t PendingW = 800, PendingH = 600;
std::vector<krtmap::TLevel> Levels(1);
std::int32_t LastLevel = 0;
std::int32_t LevelIndex = 1;

namespace {

constexpr const char* kCaption = "qorvin's \"Тихая шахта\" (14.11.09)";
constexpr int kUpdateMs = 11;

bool stopping = false;  // a fatal message was shown; nothing more is loaded or run

void InitProc() {
  InitSound();
  std::string error;
  auto levels = krtmap::LoadLevelList(krtmap::kLevelListPath, &error);
  if (!levels) {
    Fatal("Не удалось прочитать список уровней \"Data\\Maps\\Maps.TXT\": " + error);
    return;
  }
  Levels = std::move(*levels);
  LastLevel = static_cast<std::int32_t>(Levels.size()) - 1;
  // The menu and the first level both need a level to exist.
  if (LastLevel == 0) {
    Fatal(
        "В списке уровней \"Data\\Maps\\Maps.TXT\" нет ни одной карты, которую можно открыть: "
        "играть не на чем.");
    return;
  }
  RebuildMenu();
  NewGame(Game);
  if (stopping) return;
  LoadGameTextures();
  LoadMenuTextures();
  LoadBackgroundTextures();
  AddSky();
  CreateRocket();
  const QelRGB black = Int2RGB(0);
  Expl_Add(Tex.Burst, 0, 0, 1.0f, black.r, black.g, black.b, -1);
  Expl_Add(Tex.Burst, 0, 0, 1.0f, black.r, black.g, black.b, -1);
}

void DrawProc() {
  if (stopping) return;
  DrawBackground();
  switch (Screen) {
    case kIntro:
      DrawIntro();
      break;
    case kMenu:
      DrawMenu();
      break;
    case kPlay:
      DrawGame(Game);
      break;
    case kWin:
      DrawWin();
      break;
  }
  if (Screen > kIntro) DrawCursor();
}

void QuitProc() {
  StopMusic();
}

void UpdateProc() {
  if (stopping) return;
  switch (Screen) {
    case kIntro:
      UpdateIntro();
      break;
    case kMenu:
      UpdateMenu();
      break;
    case kPlay:
      UpdateGame(Game);
      break;
    case kWin:
      UpdateWin();
      break;
  }
  Sky_Work(SkyId);
}

void CentreWindow() {
  const core::Size desktop = core::DesktopSize();
  ZE_SetWndPosition((desktop.width - Settings.ScreenW) / 2,
                    (desktop.height - Settings.ScreenH) / 2 - 20);
}

void ResetState() {
  stopping = false;
  Settings = TSettings();
  VSyncAtStart = false;
  Screen = kIntro;
  MenuPage = kTitlePage;
  GameStarted = false;
  PendingW = 800;
  PendingH = 600;
  Levels.assign(1, {});
  LastLevel = 0;
  LevelIndex = 1;
  Game = TGame();
  MapOptions = TMapOptions();
  Zoom = TZoom();
  CamX = CamY = LastMouseX = LastMouseY = 0;
  Tool = 1;
  SpellHover = false;
  Menu = tMenu();
  Intro = TIntro();
  Tex = TTextures();
  SkyId = 0;
  ZExpl = tZExpl();
  SoundOK = false;
  SoundPlays.fill(0);
  MusicPlays = 0;
  LastMusic.clear();
}

}  // namespace

common::Rng& Rng() {
  return common::ProgramRng();
}

std::string Cp(const char* utf8) {
  return common::Utf8ToCp1251(utf8);
}

void Fatal(const std::string& utf8Text) {
  stopping = true;
  core::ShowMessage("Error", utf8Text, core::MessageKind::kError);
  // Before the loop runs there is nothing to stop: the caller returns instead.
  if (ZetraLoaded() && core::Running()) ZE_Quit();
}

bool ReadSettings() {
  TSettingsLoad load = krt::ReadSettings(kSetupPath);
  Settings = load.Settings;
  if (load.WriteFailed) {
    Fatal("Не удалось записать файл настроек \"Setup.ini\": " + load.Error);
    return false;
  }
  return true;
}

bool WriteSettings() {
  std::string error;
  if (krt::WriteSettings(Settings, kSetupPath, &error)) return true;
  Fatal("Не удалось записать файл настроек \"Setup.ini\": " + error);
  return false;
}

void ApplyScreenOptions() {
  Settings.ScreenW = PendingW;
  Settings.ScreenH = PendingH;
  ZE_ChangeScreenOptions(Settings.ScreenW, Settings.ScreenH, Settings.ColorDepth, 0,
                         Settings.Fullscreen, VSyncAtStart);
  CentreWindow();
  ResetCellSize();
  RebuildMenu();
  WriteSettings();
}

void GoToMenu() {
  Screen = kMenu;
  PlayMusic();
}

int GameMain() {
  ResetState();
  if (FixedSeed)
    common::RandSeed(*FixedSeed);
  else
    common::Randomize();
  qel::Reset();
  Color_Clear();
  Screen = kIntro;
  if (!ReadSettings()) return 1;
  VSyncAtStart = Settings.VSync;
  if (!LoadZetra("DLL\\ZETRA.dll")) return ReportZetraMissing();
  ZE_RegProcedure(ZE_PROC_INIT, InitProc);
  ZE_RegProcedure(ZE_PROC_FRAME, DrawProc);
  ZE_RegProcedure(ZE_PROC_SHUTDOWN, QuitProc);
  ZE_Timer* timer = Timer_Create(UpdateProc, kUpdateMs, 0);
  timer->active = 1;
  ZE_SetScreenOptions(Settings.ScreenW, Settings.ScreenH, Settings.ColorDepth, 0,
                      Settings.Fullscreen, Settings.VSync);
  if (!Settings.Fullscreen) CentreWindow();
  ZE_ShowCursor(0);
  ZE_SetWndName(Cp(kCaption).c_str());
  const int result = ZE_Init(16, 0);
  // The engine's timer record outlives the run; a later run in this process makes its own.
  timer->active = 0;
  return stopping ? 1 : result;
}

}  // namespace krt
