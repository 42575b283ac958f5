// SPDX-License-Identifier: GPL-3.0-or-later
#include "minebot/gui_engine.h"

#include <cmath>

#include "common/cp1251.h"
#include "zetra/zetra.h"

namespace minebot {

using namespace zetra;

// Runs the GUI: a flat list of elements that find their place through parent pointers and report
// mouse and key events through optional hooks. CGUIEngine::Update copies the mouse into guiMouse,
// then updates elements from last added to first; ElementUpdate does the hit test, the hooks and
// the focus, and derived classes add their own state. CGUIEngine::Draw goes from first to last, so
// later elements cover earlier ones. An element built by a factory joins in after Add, which hands
// its ownership to the engine.
GuiMouse guiMouse;

namespace {

std::int32_t nextElementId = 0;

constexpr int kLeft = 1;  // the engine's button numbers
constexpr int kButtons[3] = {1, 0, 2};

template <typename T>
std::unique_ptr<T> Make(CGUIElement* parent, ZE_Font* font, std::string caption, float x, float y) {
  ++nextElementId;
  auto e = std::make_unique<T>();
  // A null parent becomes the root, so top-level elements share one parent pointer and Unfocus
  // treats them as siblings.
  e->parent = parent ? parent : &RootElement();
  e->depth = nextElementId;
  e->font = font;
  e->caption = std::move(caption);
  e->x = x;
  e->y = y;
  return e;
}

// An element with a picture and a size of its own.
template <typename T>
std::unique_ptr<T> MakeSized(CGUIElement* parent, ZE_Texture* texture, ZE_Font* font,
                             std::string caption, float x, float y, float w, float h) {
  auto e = Make<T>(parent, font, std::move(caption), x, y);
  e->texture = texture;
  e->width = w;
  e->height = h;
  return e;
}

}  // namespace

CGUIElement& RootElement() {
  // Built on the first call and not deleted, so parent pointers to it stay valid even in elements
  // destroyed at program exit.
  static CGUIElement* root = [] {
    auto* r = new CGUIElement;  // lives as long as the program
    r->enabled = false;
    r->visible = false;
    return r;
  }();
  return *root;
}

float TextWidth(ZE_Font* font, const std::string& utf8, float scale, std::int32_t step) {
  if (!font) return 0;
  return Text_GetWidth(font, common::Utf8ToCp1251(utf8).c_str(), scale, step);
}

void DrawText(ZE_Font* font, float x, float y, const std::string& utf8, float scale,
              std::int32_t step, std::int32_t alpha, std::uint32_t colour) {
  if (!font) return;
  Text_Draw(font, x, y, common::Utf8ToCp1251(utf8).c_str(), scale, step, alpha, colour);
}

// ---------------------------------------------------------------------------------------
// Element

CGUIElement::CGUIElement() = default;

// Adds the offsets up the parent chain until a null parent: x = 10 in a parent at 100 that has no
// parent gives 110.
float CGUIElement::AbsX() const {
  return x + (parent ? parent->AbsX() : 0);
}

float CGUIElement::AbsY() const {
  return y + (parent ? parent->AbsY() : 0);
}

void CGUIElement::Draw() {
  if (onDraw) onDraw(*this, parent);
}

void CGUIElement::Update() {
  ElementUpdate();
}

void CGUIElement::ElementUpdate() {
  if (!Active()) return;
  // Runs before the position is read, so a hook that moves the element affects the hit test of the
  // same tick.
  if (onUpdate) onUpdate(*this, parent);
  const float ax = AbsX(), ay = AbsY();
  const float mx = static_cast<float>(guiMouse.x), my = static_cast<float>(guiMouse.y);
  // Strictly inside: the mouse on the edge is not over the element.
  mouseIn = ax < mx && mx < ax + width && ay < my && my < ay + height;
  if (mouseIn) {
    if (onMouseMove && Mouse_Move()) {
      const float px = parent ? parent->AbsX() : 0, py = parent ? parent->AbsY() : 0;
      onMouseMove(*this, guiMouse.x - static_cast<int>(px), guiMouse.y - static_cast<int>(py));
    }
    for (int b : kButtons)
      if (onClick && Mouse_Click(b)) onClick(b, *this, parent);
    for (int b : kButtons)
      if (onMouseDown && Mouse_Down(b)) onMouseDown(b, *this, parent);
    for (int b : kButtons)
      if (onMousePress && Mouse_Press(b)) onMousePress(b, *this, parent);
    // Unfocus clears the focus of all listed elements with this parent, this one included, so
    // focused must be set after it. Since button1 is a held state, this repeats on each tick while
    // the button is down over the element.
    if (guiMouse.button1) {
      if (engine) engine->Unfocus(parent);
      focused = true;
    }
  }
  if (focused) {
    const int down = Key_LastDown();
    if (onKeyDown && (down != lastKeyDown || Key_Down(down))) {
      lastKeyDown = down;
      onKeyDown(lastKeyDown, *this, parent);
    }
    const int press = Key_LastPress();
    if (onKeyPress && (press != lastKeyPress || Key_Press(press))) {
      lastKeyPress = press;
      onKeyPress(lastKeyPress, *this, parent);
    }
  }
}

void CGUIElement::DrawCaption(float at_x, float at_y) const {
  DrawText(font, static_cast<float>(M_Round(at_x)), static_cast<float>(M_Round(at_y)), caption,
           textScale, textStep, textAlpha, textColour);
}

float CGUIElement::CaptionWidth() const {
  return TextWidth(font, caption, textScale, textStep);
}

// ---------------------------------------------------------------------------------------
// Label

void CGUILabel::Update() {
  if (!Active()) return;
  // The hit test in ElementUpdate uses the size from the previous update; measuring afterwards
  // takes in a caption that a hook changed in this tick.
  ElementUpdate();
  width = CaptionWidth();
  height = FontHeight() * textScale;
}

void CGUILabel::Draw() {
  if (!visible) return;
  CGUIElement::Draw();
  AtAbsolute([&] { DrawCaption(x, y); });
}

// ---------------------------------------------------------------------------------------
// Button

void CGUIButton::Update() {
  ElementUpdate();
}

void CGUIButton::Draw() {
  if (!visible) return;
  CGUIElement::Draw();
  AtAbsolute([&] {
    const bool pressed = mouseIn && guiMouse.button1;
    if (texture) {
      const int frame = !enabled ? 4 : pressed ? 3 : mouseIn ? 2 : 1;
      ASprite_Draw(texture, x, y, width, height, frame, alpha, angle, ZE_FX_BLEND);
    } else {
      const std::uint32_t fill = !enabled  ? colourDisabled
                                 : pressed ? colourPressed
                                 : mouseIn ? colourMouseIn
                                           : colourNormal;
      Pr2D_Rect(x, y, width, height, fill, alpha, ZE_PR2D_FILL);
      Pr2D_Rect(x, y, width, height, focused ? colourFocused : colourBorder, alpha, 0);
    }
    if (!caption.empty())
      DrawCaption(x + width / 2 - CaptionWidth() / 2, y + height / 2 - FontHeight() / 2);
  });
}

// ---------------------------------------------------------------------------------------
// Check box

void CGUICheckBox::Update() {
  if (!Active()) return;
  ElementUpdate();
  // Read even when the mouse is elsewhere, so that doubleClickCounted_ follows the clicks. A
  // double click that comes without a click toggles the box and sets the flag; the next click then
  // just clears the flag, and the one after that toggles again. When both come in one tick,
  // nothing is left to swallow.
  const bool click = Mouse_Click(kLeft), dbl = Mouse_DblClick(kLeft);
  bool change = false;
  if (dbl) {
    change = true;
    doubleClickCounted_ = !click;
  } else if (click) {
    change = !doubleClickCounted_;
    doubleClickCounted_ = false;
  }
  if (mouseIn && change) {
    checked = !checked;
    if (onChange) onChange(checked, *this, parent);
  }
}

void CGUICheckBox::Draw() {
  if (!visible) return;
  CGUIElement::Draw();
  AtAbsolute([&] {
    if (texture) {
      const int frame = !enabled ? 5 : mouseIn ? (checked ? 4 : 3) : (checked ? 2 : 1);
      ASprite_Draw(texture, x, y, width, height, frame, alpha, angle, ZE_FX_BLEND);
    } else {
      if (enabled && mouseIn) {
        Pr2D_Rect(x, y, width, height, colourMouseIn, alpha, ZE_PR2D_FILL);
        Pr2D_Rect(x, y, width, height, colourPressed, alpha, 0);
      } else if (enabled) {
        Pr2D_Rect(x, y, width, height, colourNormal, alpha, ZE_PR2D_FILL);
      } else {
        Pr2D_Rect(x, y, width, height, colourDisabled, alpha, ZE_PR2D_FILL);
      }
      if (!mouseIn)
        Pr2D_Rect(x, y, width, height, focused ? colourFocused : colourBorder, alpha, 0);
      if (checked)
        Pr2D_Rect(x + 3, y + 3, width - 6, height - 6, colourBorder, alpha, ZE_PR2D_FILL);
    }
    if (!caption.empty()) DrawCaption(x + width + FontGap(), y + height / 2 - FontHeight() / 2);
  });
}

// ---------------------------------------------------------------------------------------
// Edit box

void CGUIEdit::Update() {
  if (!Active()) return;
  ElementUpdate();
  if (guiMouse.button1 && mouseIn) {
    // Typing starts again from the box's own text whenever it is pressed.
    Key_MaxReadText(maxLength);
    // Seeding the reader with the caption matters because, while the box has focus, the caption is
    // replaced below by what the reader returns; without it the old text could be lost.
    Key_BeginReadText(common::Utf8ToCp1251(caption).c_str());
  }
  if (focused) caption = common::Cp1251ToUtf8(Key_EndReadText());
  caretPhase += 0.1f;
  // The box follows its text: the width given to NewEdit lasts until the first active update. Draw
  // puts the caret at x + 2 + text width, which is then 3 short of the right edge.
  width = CaptionWidth() + 5;
}

void CGUIEdit::Draw() {
  if (!visible) return;
  CGUIElement::Draw();
  // The absolute cosine runs between 0 and 1, so the alpha fits a byte. It fades from 255 to 0 and
  // back every pi of phase, about 31 updates at 0.1 each.
  caretAlpha = static_cast<std::uint8_t>(M_Round(std::fabs(std::cos(caretPhase)) * 255));
  AtAbsolute([&] {
    if (texture) {
      SSprite_Draw(texture, x, y, width, height, alpha, 0, ZE_FX_BLEND);
    } else {
      Pr2D_Rect(x, y, width, height, enabled ? colourNormal : colourDisabled, alpha, ZE_PR2D_FILL);
      Pr2D_Rect(x, y, width, height, colourBorder, alpha, 0);
    }
    const float tw = CaptionWidth();
    if (!caption.empty()) DrawCaption(x + 2, y + height / 2 - FontHeight() / 2);
    if (focused)
      Pr2D_Line(x + 2 + tw, y + 2, x + 2 + tw, y + height - 2, textColour, caretAlpha, 0);
  });
}

// ---------------------------------------------------------------------------------------
// Engine

int CGUIEngine::Add(std::unique_ptr<CGUIElement> element) {
  if (!element) return -1;
  CGUIElement* e = element.get();
  e->engine = this;
  const int i = CSpriteEngine::Add(std::move(element));
  return i;
}

CGUIElement* CGUIEngine::Element(int i) const {
  // The cast relies on Add accepting CGUIElement objects. An index is no lasting handle: removing
  // an earlier element shifts the later ones down.
  return static_cast<CGUIElement*>(Item(i));
}

// A hook may call this while its own element is updating. Destroying the elements then would pull
// the running object from under the hook, so during an update they are released and parked in
// cleared_ until the pass ends; outside one they are destroyed at once.
void CGUIEngine::Clear() {
  if (!updating_) {
    RemoveAll();
    return;
  }
  for (int i = 0; i < count; ++i) {
    items[i]->Release();
    cleared_.push_back(std::move(items[i]));
  }
  count = 0;
}

void CGUIEngine::Unfocus(const CGUIElement* parent) {
  for (int i = count - 1; i >= 0; --i) {
    CGUIElement* e = Element(i);
    if (e->parent == parent) e->focused = false;
  }
}

void CGUIEngine::Update() {
  guiMouse.x = MouseEx_X();
  guiMouse.y = MouseEx_Y();
  guiMouse.button1 = MouseEx_Down(kLeft) != 0;
  updating_ = true;
  // Going down means Remove(i) shifts just the elements already visited. If a hook clears the list
  // at i = 5 and adds three elements, 4 and 3 are skipped and the new 2, 1 and 0 are updated in
  // this pass.
  for (int i = count - 1; i >= 0; --i) {
    if (i >= count) continue;  // a hook emptied the list
    if (items[i]->dead)
      Remove(i);
    else
      items[i]->Update();
  }
  updating_ = false;
  cleared_.clear();
}

void CGUIEngine::Draw() {
  auto* camera = static_cast<ZE_Camera*>(P_GetParams(ZE_PARAM_CAMERA));
  const ZE_Bool was = camera ? camera->enabled : 0;
  // The camera stays off while the GUI and the cursor are drawn; its former setting is put back at
  // the end.
  if (camera) camera->enabled = 0;
  for (int i = 0; i < count; ++i) items[i]->Draw();
  ZE_Texture* cursor = guiMouse.cursorTexture;
  if (cursor && cursor->id)
    SSprite_Draw(cursor, static_cast<float>(guiMouse.x), static_cast<float>(guiMouse.y),
                 static_cast<float>(cursor->width), static_cast<float>(cursor->height), 255, 0,
                 ZE_FX_BLEND);
  if (camera) camera->enabled = was;
}

// ---------------------------------------------------------------------------------------
// Factories

std::unique_ptr<CGUILabel> NewLabel(CGUIElement* parent, ZE_Font* font, std::string caption,
                                    float x, float y) {
  return Make<CGUILabel>(parent, font, std::move(caption), x, y);
}

std::unique_ptr<CGUIButton> NewButton(CGUIElement* parent, ZE_Texture* texture, ZE_Font* font,
                                      std::string caption, float x, float y, float w, float h,
                                      CGUIElement::ButtonHook onClick) {
  auto e = MakeSized<CGUIButton>(parent, texture, font, std::move(caption), x, y, w, h);
  e->onClick = std::move(onClick);
  return e;
}

std::unique_ptr<CGUICheckBox> NewCheckBox(CGUIElement* parent, ZE_Texture* texture, ZE_Font* font,
                                          float x, float y, float w, float h, std::string caption,
                                          bool checked) {
  auto e = MakeSized<CGUICheckBox>(parent, texture, font, std::move(caption), x, y, w, h);
  e->checked = checked;
  e->colourNormal = 0xFFFFFF;
  return e;
}

std::unique_ptr<CGUIEdit> NewEdit(CGUIElement* parent, ZE_Texture* texture, ZE_Font* font, float x,
                                  float y, float w, float h, std::string text,
                                  std::int32_t maxLength) {
  auto e = MakeSized<CGUIEdit>(parent, texture, font, std::move(text), x, y, w, h);
  e->maxLength = maxLength;
  e->colourNormal = 0xFFFFFF;
  // Without a texture the enabled box is filled white, so the text and caret are made black to
  // show on it.
  if (!texture) e->textColour = 0x000000;
  return e;
}

}  // namespace minebot
