// SPDX-License-Identifier: GPL-3.0-or-later
#include "sparkfuse/particles.h"

#include <cmath>
#include <numbers>

namespace sparkfuse {

// Simulates and draws short bursts of sparks. AddEffect puts an emitter into a free slot, and
// UpdateAll steps it until Update finds a spent spark and clears alive. The slot is released on
// the next UpdateAll, so a slot stays busy a little longer than its sparks are visible.
TPartEmitter::TPartEmitter(float x_, float y_, std::uint32_t color_)
    : alive(true), x(x_), y(y_), color(color_) {}

void TPartEmitter::UpdateParticle(int) {}
void TPartEmitter::Respawn(int) {}

void TPartEmitter::SetCount(int n) {
  if (n < 0) n = 0;
  // Replaces all particles with default ones, dropping any state they had.
  particles.assign(static_cast<std::size_t>(n), Particle{});
  count = static_cast<std::uint16_t>(n);
}

void TPartEmitter::Update() {
  for (int i = 0; i < count; ++i) {
    Particle& p = particles[i];
    if (p.life > 0) {
      p.life -= 1;
      UpdateParticle(i);
    } else if (respawn) {
      Respawn(i);
    } else {
      // One spent spark ends the whole emitter, so sparks that do not respawn need equal lives, as
      // TPartBoom gives them.
      alive = false;
    }
  }
}

void TPartEmitter::Draw(PartCanvas& canvas) const {
  canvas.BindSparkTexture();
  for (int i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    if (p.life <= 0) continue;
    canvas.SetColor(color, p.alpha);
    // Half of 32 is taken off to centre the picture on the particle.
    canvas.RenderTex(p.x - 16, p.y - 16, 32, 32);
  }
  canvas.UnbindTexture();
}

TPartBoom::TPartBoom(float x_, float y_, std::uint32_t color_, common::Rng& rng)
    : TPartEmitter(x_, y_, color_) {
  SetCount(12);
  respawn = false;
  for (Particle& p : particles) {
    p.x = x;
    p.y = y;
    p.life = 10;
    p.alpha = 255;
    p.angle = static_cast<float>(rng.Unit() * 2 * std::numbers::pi);
    p.speed = 0.2f;
  }
}

void TPartBoom::UpdateParticle(int i) {
  Particle& p = particles[i];
  // Speed grows before the move: 0.65 in the first step, 4.7 in the tenth, 26.75 pixels in all.
  // Angle 0 flies straight up.
  p.speed += 0.45f;
  p.x -= std::sin(p.angle) * p.speed;
  p.y -= std::cos(p.angle) * p.speed;
  // Ten steps take 255 down to 5; a longer life would wrap to bright again.
  p.alpha = p.alpha >= 25 ? static_cast<std::uint8_t>(p.alpha - 25) : 0;
}

bool TPartEngine::AddEffect(int kind, std::uint32_t color, float x, float y, common::Rng& rng) {
  if (kind != kEffectBoom) return false;
  for (auto& slot : slots_) {
    if (!slot) {
      slot = std::make_unique<TPartBoom>(x, y, color, rng);
      return true;
    }
  }
  return false;
}

void TPartEngine::UpdateAll() {
  for (int i = 0; i < kPartSlots; ++i) {
    if (!slots_[i]) continue;
    if (!slots_[i]->alive)
      FreeSlot(i);
    else
      slots_[i]->Update();
  }
}

void TPartEngine::DrawAll(PartCanvas& canvas) const {
  canvas.SetBlend(2);
  for (const auto& slot : slots_)
    if (slot) slot->Draw(canvas);
  // Puts normal blending back for whatever is drawn next.
  canvas.SetBlend(1);
}

void TPartEngine::FreeSlot(int i) {
  if (i >= 0 && i < kPartSlots) slots_[i].reset();
}

void TPartEngine::Clear() {
  for (auto& slot : slots_) slot.reset();
}

int TPartEngine::BusySlots() const {
  int n = 0;
  for (const auto& slot : slots_) n += slot != nullptr;
  return n;
}

}  // namespace sparkfuse
