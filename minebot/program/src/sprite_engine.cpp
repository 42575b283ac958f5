// SPDX-License-Identifier: GPL-3.0-or-later
#include "minebot/sprite_engine.h"

#include <algorithm>

#include "zetra/zetra.h"

namespace minebot {

// Draws and steps sprites and keeps them in a list of fixed capacity that owns them. Slots 0 to
// count - 1 are filled, and a sprite's index equals its slot. Update sorts the separate order
// table by depth, and Draw follows that table, so the sprites themselves stay in place.
void CSprite::Draw() {
  if (!texture) return;
  if (animated)
    zetra::ASprite_Draw(texture, x, y, width, height, zetra::M_Round(frame), alpha, angle,
                        drawFlags);
  else
    zetra::SSprite_Draw(texture, x, y, width, height, alpha, angle, drawFlags);
}

void CSprite::Update() {
  if (!animated) return;
  frame += frameStep;
  const int frames = texture ? texture->frames_x * texture->frames_y : 0;
  if (frame - 1 > static_cast<float>(frames)) frame = 1;
}

CSpriteEngine::~CSpriteEngine() {
  RemoveAll();
}

void CSpriteEngine::Draw() {
  for (int i = 0; i < count; ++i) items[order[i]]->Draw();
}

void CSpriteEngine::Update() {
  Sort();
  for (int i = 0; i < count;) {
    if (items[i]->dead) {
      // The next sprite has moved into slot i, so i must not advance here.
      Remove(i);
    } else {
      items[i]->Update();
      ++i;
    }
  }
}

int CSpriteEngine::Add(std::unique_ptr<CSprite> sprite) {
  if (!sprite || count >= kCapacity) {
    if (sprite) sprite->Release();
    return -1;
  }
  const int i = count++;
  order[i] = i;
  sprite->index = i;
  items[i] = std::move(sprite);
  return i;
}

void CSpriteEngine::Remove(int i) {
  if (count == 0 || i < 0 || i >= count) return;
  --count;
  items[i]->Release();
  items[i].reset();
  for (int j = i; j < count; ++j) {
    items[j] = std::move(items[j + 1]);
    items[j]->index = j;
  }
  // The old entries could name the slot that has just gone: with three sprites left, a 3 would be
  // past the end. Starting again from 0, 1, 2 keeps each entry valid until the next Sort.
  for (int j = 0; j < count; ++j) order[j] = j;
}

void CSpriteEngine::Sort() {
  if (count <= 1) return;
  auto depth = [this](std::int32_t i) { return items[i]->depth; };
  if (ascending)
    std::sort(order.begin(), order.begin() + count,
              [&](std::int32_t a, std::int32_t b) { return depth(a) < depth(b); });
  else
    std::sort(order.begin(), order.begin() + count,
              [&](std::int32_t a, std::int32_t b) { return depth(a) > depth(b); });
}

void CSpriteEngine::RemoveAll() {
  for (int i = 0; i < count; ++i) {
    items[i]->Release();
    items[i].reset();
  }
  count = 0;
}

}  // namespace minebot
