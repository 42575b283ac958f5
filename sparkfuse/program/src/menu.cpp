#include "sparkfuse/menu.h"

#include <string>

#include "sparkfuse/game.h"

namespace sparkfuse {
namespace {

constexpr std::uint32_t kTitleColor = 0xD2781E;

std::string JoinLines(std::initializer_list<const char*> lines) {
  std::string text;
  bool first = true;
  for (const char* line : lines) {
    if (!first) text += kCarriageReturn;
    text += line;
    first = false;
  }
  return text;
}

void SectInit(TBtnSect& b, std::uint16_t y, const char* caption, std::uint8_t icon,
              std::uint8_t page) {
  ButtonInit(b, y, caption, icon);
  b.page = page;
}

void ModeInit(TBtnMode& b, std::uint16_t y, const char* caption, std::uint8_t icon,
              std::uint8_t mode) {
  ButtonInit(b, y, caption, icon);
  b.mode = mode;
}

void Title(const char* text) {
  gl_SetColor(kTitleColor, 255);
  DrawText(text, 20, 150);
}

void Body(const std::string& text, float y) {
  gl_SetColor(0xFFFFFF, 255);
  DrawText(text, 10, y);
}

}  // namespace

std::string CreditsText() {
  return JoinLines({
      "Programmer and game designer",
      "    the Sparkfuse team",
      "",
      "3D designer",
      "    the Sparkfuse team",
      "",
      "Contact: write to the Sparkfuse team through the project's issue tracker",
  });
}

std::string HelpText() {
  return JoinLines({
      "Game Mode: ",
      "Beginner : field 9x9 , 10 mines",
      "Intermediate : field 16x16 , 40 mines",
      "Expert : field 30x16 , 99 mines",
      "Loser : field 30x16 , 10 mines",
      "",
      "Controls:",
      "Left Mouse Button : Open Cell",
      "Right Mouse Button : Set flag",
      "Enter : Reset game",
      "Escape : Back to menu",
  });
}

void ButtonInit(TButton& b, std::uint16_t y, const std::string& caption, std::uint8_t icon) {
  b.y = y;
  b.caption = caption;
  b.icon = icon;
  b.w = TextWidth(caption);
  b.h = FontHeight(State().run.font);
  b.x = static_cast<std::uint16_t>(gl_GetResX() / 2 - b.w / 2);
  b.color = 0xFFFFFF;
  b.clicked = false;
}

void ButtonUpdate(TButton& b) {
  TPoint mouse;
  inp_GetMousePos(mouse);
  if (mouse.x >= b.x && mouse.x < b.x + b.w && mouse.y >= b.y && mouse.y < b.y + b.h) {
    b.color = 0xFF0000;
    b.clicked = inp_MouseUp(1);
    if (b.clicked) PlaySound(SoundId::kClick);
  } else {
    b.color = 0xFFFFFF;
    // A click belongs to the step it happened in.
    b.clicked = false;
  }
}

void ButtonDraw(const TButton& b) {
  GameState& g = State();
  gl_SetColor(0xFFFFFF, 255);
  gl_TexEnable(g.run.tex.cellsOpen);
  gl_RenderSprite(static_cast<float>(gl_GetResX() / 2 - 110), b.y - 2.0f, kCellPixels, kCellPixels,
                  4, 4, b.icon, 0);
  gl_TexDisable();
  gl_SetColor(b.color, 255);
  DrawText(b.caption, b.x, b.y);
}

void MenuInit() {
  TMenu& m = State().screen.menu;
  SectInit(m.newGameButton, 150, "New Game", 1, kPageModes);
  SectInit(m.bestTimeButton, 200, "Best Time", 2, kPageBestTimes);
  SectInit(m.helpButton, 250, "Help", 3, kPageHelp);
  SectInit(m.creditsButton, 300, "Credits", 4, kPageCredits);
  ButtonInit(m.quitButton, 460, "Quit", 15);
  SectInit(m.backButton, 460, "Back", 15, kPageMain);
  ModeInit(m.beginnerButton, 150, "Beginner", 1, 0);
  ModeInit(m.intermediateButton, 200, "Intermediate", 2, 1);
  ModeInit(m.expertButton, 250, "Expert", 3, 2);
  ModeInit(m.loserButton, 300, "Loser", 4, 3);
  State().screen.menuPage = kPageMain;
}

void MenuUpdate() {
  GameState& g = State();
  TMenu& m = g.screen.menu;
  if (g.screen.menuPage == kPageMain) {
    for (TBtnSect* b : {&m.newGameButton, &m.bestTimeButton, &m.helpButton, &m.creditsButton}) {
      ButtonUpdate(*b);
      if (b->clicked) {
        g.screen.menuPage = b->page;
        b->clicked = false;
      }
    }
    ButtonUpdate(m.quitButton);
    if (m.quitButton.clicked) {
      murga_Stop();
      return;
    }
  } else if (g.screen.menuPage == kPageModes) {
    for (TBtnMode* b :
         {&m.beginnerButton, &m.intermediateButton, &m.expertButton, &m.loserButton}) {
      ButtonUpdate(*b);
      if (b->clicked) {
        b->clicked = false;
        StartField(b->mode);
      }
    }
  }
  ButtonUpdate(m.backButton);
  if (m.backButton.clicked) {
    g.screen.menuPage = m.backButton.page;
    m.backButton.clicked = false;
  }
}

void MenuDraw() {
  GameState& g = State();
  TMenu& m = g.screen.menu;
  const int resX = gl_GetResX();

  gl_SetColor(0xFFFFFF, 255);
  const TTexSize logo = tex_GetSize(g.run.tex.logo);
  gl_TexEnable(g.run.tex.logo);
  gl_RenderTex(static_cast<float>(resX / 2 - logo.width / 2), 20, static_cast<float>(logo.width),
               static_cast<float>(logo.height), 0);
  gl_TexDisable();

  gl_SetColor(0x000000, 100);
  gl_RenderRect(0, 130, static_cast<float>(resX), 500);

  switch (g.screen.menuPage) {
    case kPageMain:
      for (const TBtnSect* b :
           {&m.newGameButton, &m.bestTimeButton, &m.helpButton, &m.creditsButton})
        ButtonDraw(*b);
      ButtonDraw(m.quitButton);
      break;
    case kPageCredits:
      Title("Credits");
      Body(CreditsText(), 200);
      break;
    case kPageModes:
      Title("Choose game mode");
      for (const TBtnMode* b :
           {&m.beginnerButton, &m.intermediateButton, &m.expertButton, &m.loserButton})
        ButtonDraw(*b);
      break;
    case kPageBestTimes: {
      Title("Best time");
      const BestTimes& best = g.play.field.bestTimes;
      const char* labels[kModeCount] = {"Beginner : ", "Intermediate : ", "Expert : ", "Loser : "};
      for (int i = 0; i < kModeCount; ++i)
        Body(std::string(labels[i]) + std::to_string(best[i]) + " sec", 200.0f + 50 * i);
      break;
    }
    case kPageHelp:
      Title("Help");
      Body(HelpText(), 200);
      break;
    default:
      break;
  }
  if (g.screen.menuPage != kPageMain) ButtonDraw(m.backButton);
}

}  // namespace sparkfuse
