// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sparkfuse/particles.h"

using namespace sparkfuse;

namespace {

// SetColor just stores its values; RenderTex copies them into the quad, so each quad carries the
// colour and alpha in force when it was drawn.
struct RecordingCanvas : PartCanvas {
  std::vector<int> blends;
  int binds = 0, unbinds = 0;
  struct Quad {
    float x, y, w, h;
    std::uint32_t color;
    std::uint8_t alpha;
  };
  std::vector<Quad> quads;
  std::uint32_t color = 0;
  std::uint8_t alpha = 0;
  void SetBlend(int mode) override { blends.push_back(mode); }
  void BindSparkTexture() override { ++binds; }
  void UnbindTexture() override { ++unbinds; }
  void SetColor(std::uint32_t rgb, std::uint8_t a) override { color = rgb, alpha = a; }
  void RenderTex(float x, float y, float w, float h) override {
    quads.push_back({x, y, w, h, color, alpha});
  }
};

TEST(Particles, BurstFliesOutFadesAndFreesItsSlot) {
  common::Rng rng(7);
  TPartEngine engine;
  ASSERT_TRUE(engine.AddEffect(kEffectBoom, 0xFFFFFF, 100, 200, rng));
  const TPartEmitter* boom = engine.Slot(0);
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->count, 12);

  for (int step = 1; step <= 10; ++step) {
    engine.UpdateAll();
    // A new canvas each step, so its lists hold the calls of this one DrawAll().
    RecordingCanvas canvas;
    engine.DrawAll(canvas);
    // Sparks are drawn additively and the normal blending comes back afterwards.
    EXPECT_EQ(canvas.blends, (std::vector<int>{2, 1}));
    // Alpha falls by 25 a step: at step 9 the remaining 30 is still drawn, while at step 10 the
    // remaining 5 gives no quad, though the blending is still switched.
    EXPECT_EQ(canvas.quads.size(), step < 10 ? 12u : 0u) << "step " << step;
    for (const auto& q : canvas.quads) {
      EXPECT_EQ(q.w, 32);
      EXPECT_EQ(q.alpha, 255 - 25 * step);
      EXPECT_EQ(q.color, 0xFFFFFFu);
    }
  }
  // Ten steps: 0.2 x 10 + 0.45 x 55 pixels out, alpha down to 5.
  for (const Particle& p : boom->particles) {
    // Measured from the burst's centre, so the direction each particle took does not matter; 55 is
    // 1 + 2 + ... + 10.
    EXPECT_NEAR(std::hypot(p.x - 100, p.y - 200), 26.75, 1e-3);
    EXPECT_EQ(p.alpha, 5);
  }
  engine.UpdateAll();  // the 11th step finds no life left
  ASSERT_NE(engine.Slot(0), nullptr);
  // Dying and leaving take two updates: the one above clears alive with the slot still taken, the
  // next empties the slot, so boom is not read after it.
  EXPECT_FALSE(engine.Slot(0)->alive);
  engine.UpdateAll();
  EXPECT_EQ(engine.Slot(0), nullptr);
}

TEST(Particles, ManagerHoldsAtMost32AndOnlyKnownKinds) {
  common::Rng rng(1);
  TPartEngine engine;
  // A refused kind must leave the slots alone, or the loop below would run out before its last
  // call.
  EXPECT_FALSE(engine.AddEffect(2, 0xFFFFFF, 0, 0, rng));
  for (int i = 0; i < kPartSlots; ++i)
    EXPECT_TRUE(engine.AddEffect(kEffectBoom, 0xFFFFFF, 0, 0, rng));
  EXPECT_FALSE(engine.AddEffect(kEffectBoom, 0xFFFFFF, 0, 0, rng));
  EXPECT_EQ(engine.BusySlots(), kPartSlots);
  engine.FreeSlot(5);
  EXPECT_TRUE(engine.AddEffect(kEffectBoom, 0xFF0000, 0, 0, rng));
  EXPECT_EQ(engine.Slot(5)->color, 0xFF0000u);  // the first empty slot is taken
}

}  // namespace
