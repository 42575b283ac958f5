// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bursts of sparks over exploding mines: a manager of 32 slots, each empty or owning one
// emitter. Updating is plain arithmetic; drawing goes through a small canvas the frame
// implements on top of the engine, so the simulation runs without a window.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/random.h"

namespace sparkfuse {

inline constexpr int kPartSlots = 32;
inline constexpr int kEffectBoom = 1;

struct Particle {
  float x = 0, y = 0;  // centre, screen pixels
  float life = 0;      // update steps left; shown while > 0
  float speed = 0;     // pixels per step
  float angle = 0;     // radians
  std::uint8_t alpha = 0;
};

// What an emitter needs to put itself on screen.
class PartCanvas {
 public:
  virtual ~PartCanvas() = default;
  virtual void SetBlend(int mode) = 0;  // 1 normal alpha, 2 additive for sparks
  virtual void BindSparkTexture() = 0;  // the particle picture
  virtual void UnbindTexture() = 0;
  virtual void SetColor(std::uint32_t rgb, std::uint8_t alpha) = 0;
  virtual void RenderTex(float x, float y, float w, float h) = 0;
};

class TPartEmitter {
 public:
  TPartEmitter(float x, float y, std::uint32_t color);
  virtual ~TPartEmitter() = default;
  TPartEmitter(const TPartEmitter&) = delete;
  TPartEmitter& operator=(const TPartEmitter&) = delete;

  virtual void UpdateParticle(int i);
  virtual void Draw(PartCanvas& canvas) const;
  virtual void Respawn(int i);

  void SetCount(int n);
  void Update();

  bool alive = true;
  float x = 0, y = 0;
  std::uint32_t color = 0;
  std::vector<Particle> particles;
  std::uint16_t count = 0;
  bool respawn = false;
};

// Twelve sparks flying outwards from one point, fading over ten steps.
class TPartBoom : public TPartEmitter {
 public:
  TPartBoom(float x, float y, std::uint32_t color, common::Rng& rng);
  void UpdateParticle(int i) override;
};

class TPartEngine {
 public:
  // False when the kind is unknown or every slot is busy; nothing is added then.
  bool AddEffect(int kind, std::uint32_t color, float x, float y, common::Rng& rng);
  void UpdateAll();
  void DrawAll(PartCanvas& canvas) const;
  void FreeSlot(int i);
  void Clear();

  int BusySlots() const;
  const TPartEmitter* Slot(int i) const { return slots_[i].get(); }

 private:
  std::array<std::unique_ptr<TPartEmitter>, kPartSlots> slots_;
};

}  // namespace sparkfuse
