// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small retained-mode sprite layer: sprites that know their rectangle, picture,
// transparency, turn and animation frame, and an engine that keeps up to 4,096 of them,
// orders them by depth, updates them each tick, removes the dead ones and draws them.
// The GUI engine is built on it; the playing field draws itself directly.
#include <array>
#include <cstdint>
#include <memory>

#include "zetra/zetra_api.h"

namespace minebot {

class CSprite {
 public:
  CSprite() = default;  // the defaults below
  virtual ~CSprite() = default;
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  // Called by the engine just before it destroys the sprite.
  virtual void Release() {}
  virtual void Draw();
  virtual void Update();

  std::int32_t index = 0;  // place in the engine's list, kept up to date by the engine
  float x = 0;
  float y = 0;
  std::int32_t depth = 0;  // sort key of the drawing order
  float width = 0;
  float height = 0;
  std::uint8_t alpha = 255;
  float angle = 0;
  std::int32_t drawFlags = ZE_FX_BLEND;
  bool animated = false;
  float frameStep = 0;
  float frame = 1;
  ZE_Texture* texture = nullptr;
  bool dead = false;  // the engine removes the sprite in its next update
};

class CSpriteEngine {
 public:
  static constexpr int kCapacity = 4096;

  CSpriteEngine() = default;
  virtual ~CSpriteEngine();
  CSpriteEngine(const CSpriteEngine&) = delete;
  CSpriteEngine& operator=(const CSpriteEngine&) = delete;

  // Draws the sprites in `order`.
  virtual void Draw();
  // Sorts, then updates every sprite and removes the dead ones.
  virtual void Update();

  // Takes the sprite at the next place and returns that place, which is also written to
  // the sprite's `index`. A full engine refuses: the sprite is destroyed and -1 returned,
  // so that a runaway producer cannot write past the lists.
  int Add(std::unique_ptr<CSprite> sprite);
  // Releases and destroys the sprite at place i; the later ones move down one place and
  // the drawing order is the insertion order again until the next sort.
  void Remove(int i);
  // Orders `order` by depth: larger depth first (drawn first, so smaller depths end up on
  // top) unless `ascending`. Sprites of equal depth may come in any order.
  void Sort();
  // Releases and destroys every sprite.
  void RemoveAll();

  CSprite* Item(int i) const { return i >= 0 && i < count ? items[i].get() : nullptr; }

  std::array<std::unique_ptr<CSprite>, kCapacity> items;
  std::array<std::int32_t, kCapacity> order{};
  std::int32_t count = 0;
  bool ascending = false;
};

}  // namespace minebot
