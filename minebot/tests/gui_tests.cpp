// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite engine's order and removal, and the widgets' mouse, focus and key rules
// driven through the engine with real input events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "core/testing.h"
#include "minebot/gui_engine.h"
#include "zetra/zetra.h"

namespace minebot {
namespace {

using core::MouseButton;
using core::testing::GameSession;
using core::testing::RunDir;
using namespace zetra;

// ---------------------------------------------------------------------------------------
// Sprite engine

struct Probe : CSprite {
  Probe(int id, int d, std::vector<int>* drawn, int* released)
      : id(id), drawn(drawn), released(released) {
    // An initializer list cannot name an inherited member, so depth, which belongs to the base
    // class, is set in the body.
    depth = d;
  }
  // The drawing order is read from the ids pushed here. Removals are read from the count below,
  // which lives in the test and outlasts the sprite.
  void Draw() override { drawn->push_back(id); }
  void Release() override { ++*released; }
  int id;
  std::vector<int>* drawn;
  int* released;
};

// Slots and drawing order are separate. With depths 3, 1, 4, 2 the sort draws ids 2, 0, 3, 1,
// while Item and Remove still address the slots in insertion order. A removal closes the gap in
// the slots and puts drawing back to insertion order.
TEST(SpriteEngine, DrawsByDepthAndAfterARemovalInInsertionOrderUntilTheNextSort) {
  std::vector<int> drawn;
  int released = 0;
  CSpriteEngine engine;
  const int depths[] = {3, 1, 4, 2};
  for (int id = 0; id < 4; ++id)
    EXPECT_EQ(engine.Add(std::make_unique<Probe>(id, depths[id], &drawn, &released)), id);

  engine.Draw();  // nothing sorted yet: insertion order
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3}));
  engine.Update();
  drawn.clear();
  engine.Draw();  // larger depth first, so smaller depths end up on top
  EXPECT_EQ(drawn, (std::vector<int>{2, 0, 3, 1}));

  // Slot 0 is id 0, though id 2 is drawn first. Setting dead only marks the sprite: the next
  // Update takes it out and releases it.
  engine.Item(0)->dead = true;
  engine.Update();
  EXPECT_EQ(released, 1);
  ASSERT_EQ(engine.count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(engine.Item(i)->index, i);
  drawn.clear();
  engine.Draw();
  EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));

  engine.ascending = true;
  engine.Update();
  drawn.clear();
  engine.Draw();
  EXPECT_EQ(drawn, (std::vector<int>{1, 3, 2}));

  // With id 0 gone the slots hold ids 1, 2, 3, so slot 1 is id 2. Unlike the dead mark, Remove
  // acts at once, without an Update.
  engine.Remove(1);  // id 2
  drawn.clear();
  engine.Draw();
  EXPECT_EQ(drawn, (std::vector<int>{1, 3}));
  EXPECT_EQ(released, 2);
}

TEST(SpriteEngine, AFullEngineRefusesAndKeepsItsSprites) {
  std::vector<int> drawn;
  int released = 0;
  CSpriteEngine engine;
  for (int i = 0; i < CSpriteEngine::kCapacity; ++i)
    ASSERT_EQ(engine.Add(std::make_unique<Probe>(i, 0, &drawn, &released)), i);
  // Add takes over the sprite even when it refuses it: the result is -1 and the sprite is
  // released, so the caller has nothing left to free.
  EXPECT_EQ(engine.Add(std::make_unique<Probe>(-1, 0, &drawn, &released)), -1);
  EXPECT_EQ(engine.count, CSpriteEngine::kCapacity);
  EXPECT_EQ(released, 1);  // the refused one
  engine.RemoveAll();
  EXPECT_EQ(released, 1 + CSpriteEngine::kCapacity);
}

TEST(SpriteEngine, AnAnimationOfAFourByFourSheetRunsFramesOneToSeventeen) {
  ZE_Texture sheet{};
  sheet.frames_x = 4;
  sheet.frames_y = 4;
  CSprite s;
  s.texture = &sheet;
  s.animated = true;
  s.frameStep = 1;
  // The frame before the first update is recorded too, so 18 updates give 19 values: 1 to 17, then
  // 1 and 2. The 4 x 4 sheet has 16 cells, and the frame reaches 17 before it wraps.
  std::vector<int> frames{static_cast<int>(s.frame)};
  for (int i = 0; i < 18; ++i) {
    s.Update();
    frames.push_back(static_cast<int>(s.frame));
  }
  std::vector<int> expected;
  for (int f = 1; f <= 17; ++f) expected.push_back(f);
  expected.push_back(1);
  expected.push_back(2);
  EXPECT_EQ(frames, expected);
}

// ---------------------------------------------------------------------------------------
// Widgets, through the engine

CGUIEngine* testGui = nullptr;
// The engine's init callback takes no arguments, so a test leaves its widget builder here before
// it starts the session. The builders capture the test's locals by reference and must run only
// while that test body does.
std::function<void(CGUIEngine&, ZE_Font*)> buildElements;

void GuiUpdate() {
  testGui->Update();
}
void GuiDraw() {
  testGui->Draw();
}
void GuiInit() {
  ZE_Font* font = Text_LoadFontFromFile("data\\GUI\\fonts\\GUIFont.tga",
                                        "data\\GUI\\fonts\\GUIFontInfo.ofi", -1, 266);
  buildElements(*testGui, font);
}

// The engine library is loaded first, as the calls below depend on it, and the callbacks are
// registered before ZE_Init is entered. GuiUpdate has its own 25 ms timer, apart from drawing, so
// input shorter than that can fall between two updates.
int GuiMain() {
  if (!LoadZetraFile(MINEBOT_ZETRA_LIB)) return 1;
  Timer_Create(GuiUpdate, 25, 1);
  ZE_RegProcedure(ZE_PROC_FRAME, GuiDraw);
  ZE_RegProcedure(ZE_PROC_INIT, GuiInit);
  ZE_SetScreenOptions(400, 300, 32, 0, 0, 0);
  return ZE_Init(16, 0);
}

// gui_ belongs to the fixture rather than to GuiMain, so a test can look up its widgets and read
// their state between inputs.
class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.ok());
    testGui = &gui_;
  }
  // The test body's locals, its GameSession among them, are already gone when this runs.
  void TearDown() override {
    gui_.RemoveAll();
    testGui = nullptr;
  }
  RunDir run_{MINEBOT_RUN_DIR};
  CGUIEngine gui_;
};

TEST_F(Widgets, AButtonAnswersClicksOfEveryButtonInsideButNotOnItsEdge) {
  std::vector<int> clicks;
  buildElements = [&](CGUIEngine& g, ZE_Font* font) {
    g.Add(NewButton(nullptr, nullptr, font, "OK", 100, 100, 80, 40,
                    [&](int b, CGUIElement&, CGUIElement*) { clicks.push_back(b); }));
  };
  GameSession game(GuiMain);
  ASSERT_TRUE(game.Start());
  auto* button = gui_.Get<CGUIButton>(0);
  ASSERT_NE(button, nullptr);

  // The button covers x 100 to 180 and y 100 to 140. A point on any of the four edges misses, and
  // one unit further in, as at 101 or 179, hits.
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {{100, 120, false}, {180, 120, false}, {140, 100, false},
               {140, 140, false}, {101, 120, true},  {179, 139, true}};
  for (const Case& c : cases) {
    clicks.clear();
    game.Click(c.x, c.y);
    EXPECT_EQ(button->mouseIn, c.inside) << c.x << "," << c.y;
    EXPECT_EQ(clicks.size(), c.inside ? 1u : 0u) << c.x << "," << c.y;
  }
  clicks.clear();
  game.Click(140, 120, MouseButton::kLeft);
  game.Click(140, 120, MouseButton::kRight);
  game.Click(140, 120, MouseButton::kMiddle);
  EXPECT_EQ(clicks, (std::vector<int>{1, 0, 2}));  // the engine's numbers: left, right, middle
  EXPECT_EQ(game.Quit(), 0);
}

TEST_F(Widgets, FocusMovesBetweenSiblingsAndOnlyTheFocusedEditTakesText) {
  int editIndex = -1, buttonIndex = -1, otherIndex = -1;
  CGUILabel* panel = nullptr;
  buildElements = [&](CGUIEngine& g, ZE_Font* font) {
    editIndex = g.Add(NewEdit(nullptr, nullptr, font, 20, 20, 40, 40, "Сапёр", 10));
    buttonIndex = g.Add(NewButton(nullptr, nullptr, font, "OK", 20, 100, 80, 40, nullptr));
    // A button of another parent keeps its focus when the root's children change theirs.
    auto label = NewLabel(nullptr, font, "", 200, 200);
    // The raw pointer is taken before the move empties label. The panel itself stays where it is,
    // so the pointer can still serve as the next button's parent.
    panel = label.get();
    g.Add(std::move(label));
    otherIndex = g.Add(NewButton(panel, nullptr, font, "X", 10, 10, 60, 40, nullptr));
  };
  GameSession game(GuiMain);
  ASSERT_TRUE(game.Start());
  auto* edit = gui_.Get<CGUIEdit>(editIndex);
  auto* button = gui_.Get<CGUIButton>(buttonIndex);
  auto* other = gui_.Get<CGUIButton>(otherIndex);

  game.Type("xyz");  // nothing has the focus
  game.Advance(50);
  EXPECT_EQ(edit->caption, "Сапёр");

  game.Click(230, 230);  // the other parent's button, at (200 + 10, 200 + 10)
  EXPECT_TRUE(other->focused);
  game.Click(30, 40);
  EXPECT_TRUE(edit->focused);
  EXPECT_TRUE(other->focused);
  const float shortWidth = edit->width;
  // Five letters are there already, so "-бот1" makes ten and the rest is dropped. The limit counts
  // characters, not bytes: a Cyrillic letter takes two bytes in UTF-8.
  game.Type("-бот123456789");
  game.Advance(50);
  EXPECT_EQ(edit->caption, "Сапёр-бот1");  // at most 10 characters
  EXPECT_EQ(common::Utf8Length(edit->caption), 10u);
  EXPECT_GT(edit->width, shortWidth);  // the box grows with its text
  EXPECT_FLOAT_EQ(edit->width, TextWidth(edit->font, edit->caption) + 5);
  game.PressKey(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(edit->caption, "Сапёр-бот");

  // This button hangs on the root like the edit, so here the edit does lose its focus.
  game.Click(60, 120);
  EXPECT_TRUE(button->focused);
  EXPECT_FALSE(edit->focused);
  game.Type("zz");
  game.Advance(50);
  EXPECT_EQ(edit->caption, "Сапёр-бот");  // typing went nowhere
  EXPECT_EQ(game.Quit(), 0);
}

// Every click of a double click changes the box once, however its press and release fall
// into the 25 ms updates.
class CheckBoxClicks : public Widgets, public ::testing::WithParamInterface<int> {};

TEST_P(CheckBoxClicks, EachClickOfADoubleClickFlipsTheBoxOnce) {
  std::vector<bool> changes;
  buildElements = [&](CGUIEngine& g, ZE_Font* font) {
    auto box = NewCheckBox(nullptr, nullptr, font, 50, 50, 16, 16, "Звук", false);
    box->onChange = [&](bool c, CGUIElement&, CGUIElement*) { changes.push_back(c); };
    g.Add(std::move(box));
  };
  GameSession game(GuiMain, {.frame_ms = 5, .hold_ms = GetParam()});
  ASSERT_TRUE(game.Start());
  auto* box = gui_.Get<CGUICheckBox>(0);
  game.Click(58, 58);
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  game.Advance(1000);  // no double click with the next one
  changes.clear();
  game.DoubleClick(58, 58);
  game.Advance(100);
  // The single click left the box checked, so the double click takes it to false and back to true.
  // A lost or repeated flip would give another list.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(box->checked);
  game.Advance(1000);
  game.Click(70, 58);  // on the caption, outside the box
  game.Click(66, 58);  // on its edge
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(game.Quit(), 0);
}

// In a 20 ms hold, press and release can both fall between two 25 ms updates; a 60 ms hold spans
// at least two of them.
INSTANTIATE_TEST_SUITE_P(HoldTimes, CheckBoxClicks, ::testing::Values(20, 60));

}  // namespace
}  // namespace minebot
