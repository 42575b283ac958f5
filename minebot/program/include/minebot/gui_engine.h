// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The widgets of the menus: a GUI engine on the sprite engine that holds labels, buttons,
// check boxes and one-line edit boxes, updates them once per tick, draws them once per
// frame, and draws the game's own mouse cursor.
//
// Captions are UTF-8 in memory and go to the engine in code page 1251.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "minebot/sprite_engine.h"
#include "zetra/zetra_api.h"

namespace minebot {

class CGUIEngine;

class CGUIElement : public CSprite {
 public:
  using DrawHook = std::function<void(CGUIElement& element, CGUIElement* parent)>;
  using KeyHook = std::function<void(int key, CGUIElement& element, CGUIElement* parent)>;
  using MoveHook = std::function<void(CGUIElement& element, int x, int y)>;
  using ButtonHook = std::function<void(int button, CGUIElement& element, CGUIElement* parent)>;

  CGUIElement();
  void Draw() override;
  void Update() override;

  float AbsX() const;
  float AbsY() const;

  std::int32_t lastKeyDown = 0;
  std::int32_t lastKeyPress = 0;
  CGUIEngine* engine = nullptr;
  CGUIElement* parent = nullptr;  // the root element unless given
  ZE_Font* font = nullptr;
  float textScale = 1;
  std::int32_t textStep = 0;
  std::uint8_t textAlpha = 255;
  std::uint32_t textColour = 0xFFFFFF;
  std::string caption;  // UTF-8; the text of an edit box
  bool enabled = true;
  bool visible = true;
  bool focused = false;
  bool mouseIn = false;
  std::uint32_t colourNormal = 0x888888;
  std::uint32_t colourBorder = 0x000000;
  std::uint32_t colourDisabled = 0x555555;
  std::uint32_t colourFocused = 0xEEEEEE;
  std::uint32_t colourMouseIn = 0xBBBBBB;
  std::uint32_t colourPressed = 0xFFFFFF;
  DrawHook onDraw;
  KeyHook onKeyDown;
  KeyHook onKeyPress;
  MoveHook onMouseMove;
  ButtonHook onClick;
  ButtonHook onMouseDown;
  ButtonHook onMousePress;
  DrawHook onUpdate;

 protected:
  // The update every element shares: hooks, mouse over, focus, key events.
  void ElementUpdate();
  bool Active() const { return enabled && visible; }
  // Runs `draw` with x and y made absolute, as the drawing of every element does.
  template <typename F>
  void AtAbsolute(F draw) {
    const float px = parent ? parent->AbsX() : 0, py = parent ? parent->AbsY() : 0;
    x += px;
    y += py;
    draw();
    x -= px;
    y -= py;
  }
  // Caption drawing with the element's text settings.
  void DrawCaption(float at_x, float at_y) const;
  float CaptionWidth() const;
  float FontHeight() const { return font ? font->height : 0; }
  float FontGap() const { return font ? font->gap : 0; }
};

class CGUILabel : public CGUIElement {
 public:
  void Draw() override;
  void Update() override;
};

class CGUIButton : public CGUIElement {
 public:
  void Draw() override;
  void Update() override;
};

class CGUICheckBox : public CGUIElement {
 public:
  using ChangeHook = std::function<void(bool checked, CGUIElement& element, CGUIElement* parent)>;
  void Draw() override;
  void Update() override;

  bool checked = false;
  ChangeHook onChange;

 private:
  // The second press of a double click was taken as a change before its release came:
  // the click that release completes is the same click.
  bool doubleClickCounted_ = false;
};

class CGUIEdit : public CGUIElement {
 public:
  void Draw() override;
  void Update() override;

  float caretPhase = 0;
  std::uint8_t caretAlpha = 0;
  std::int32_t maxLength = -1;
};

class CGUIEngine : public CSpriteEngine {
 public:
  // Draws the elements in insertion order, then the cursor, with the current camera off.
  void Draw() override;
  // Reads the mouse, then updates the elements from the last added to the first, removing
  // the dead ones. No sorting.
  void Update() override;

  // Stores the element at the next place and makes this engine its owner; the place, or
  // -1 when the engine is full.
  int Add(std::unique_ptr<CGUIElement> element);
  // Empties the element list. Safe inside an element's hook: the elements then live on
  // until the update that runs the hook is over.
  void Clear();
  // Clears `focused` of every element whose parent is `parent`.
  void Unfocus(const CGUIElement* parent);

  CGUIElement* Element(int i) const;
  template <typename T>
  T* Get(int i) const {
    return dynamic_cast<T*>(Element(i));
  }

 private:
  bool updating_ = false;
  std::vector<std::unique_ptr<CSprite>> cleared_;
};

// The mouse as the last GUI update read it, and the cursor picture.
struct GuiMouse {
  ZE_Texture* cursorTexture = nullptr;
  int x = 0;
  int y = 0;
  bool button1 = false;  // left button held
};
extern GuiMouse guiMouse;

// The parent of every element made without one: at (0, 0), neither enabled nor visible,
// never in an engine.
CGUIElement& RootElement();

// Factories: each counts the element number on, makes the element with `parent` (the
// root element when null) and its number as `depth`; the caller adds it to the engine.
std::unique_ptr<CGUILabel> NewLabel(CGUIElement* parent, ZE_Font* font, std::string caption,
                                    float x, float y);
std::unique_ptr<CGUIButton> NewButton(CGUIElement* parent, ZE_Texture* texture, ZE_Font* font,
                                      std::string caption, float x, float y, float w, float h,
                                      CGUIElement::ButtonHook onClick);
std::unique_ptr<CGUICheckBox> NewCheckBox(CGUIElement* parent, ZE_Texture* texture, ZE_Font* font,
                                          float x, float y, float w, float h, std::string caption,
                                          bool checked);
std::unique_ptr<CGUIEdit> NewEdit(CGUIElement* parent, ZE_Texture* texture, ZE_Font* font, float x,
                                  float y, float w, float h, std::string text,
                                  std::int32_t maxLength);

// Width of a UTF-8 text in a font (the engine measures code page 1251).
float TextWidth(ZE_Font* font, const std::string& utf8, float scale = 1, std::int32_t step = 0);
void DrawText(ZE_Font* font, float x, float y, const std::string& utf8, float scale,
              std::int32_t step, std::int32_t alpha, std::uint32_t colour);

}  // namespace minebot
