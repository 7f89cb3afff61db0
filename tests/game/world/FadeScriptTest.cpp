/*
 * Follows a fade from the moment it is added to a prop until the prop is invisible. After the
 * countdown the component gives each renderer a new transparent material, then lowers their shared
 * alpha by 0.05 per physics step and holds it at 0. The tests build the prop first, add the fade,
 * then step frames exactly one physics step long, so frames can be counted as steps. The original
 * materials are kept for comparison with the new ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/world/FadeScript.hpp"
#include "tests/game/core/HubFixture.hpp"

namespace rudire::test {
namespace {

// Used both as the physics step and as the length of a frame, which at normal time scale gives one
// physics step per frame.
constexpr float kStep = 0.02f;

// Shader, colour and texture differ from what the finished copies must have, so a value carried
// over from the template by mistake is noticed. Only the emission and the transparency are
// expected to survive.
engine::MaterialPtr Template(std::string name, engine::Color emission) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    m->shader = "transparent";
    m->color = {0.9f, 0.8f, 0.7f, 0.6f};
    m->mainTexture = std::make_shared<engine::Texture>();
    m->transparent = true;
    m->emission = emission;
    return m;
}

// An opaque material with a texture of its own.
engine::MaterialPtr Opaque(const std::string& name) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->mainTexture = std::make_shared<engine::Texture>();
    m->mainTexture->name = name;
    return m;
}

// A prop of `count` renderers: the root and a chain below it, both kinds of renderer, each with
// its own textured material. The frames are one physics step long.
class FadeDissolve : public HubFixture {
protected:
    static constexpr engine::Color kEmissionA{1, 0, 0, 1};
    static constexpr engine::Color kEmissionB{0, 0, 1, 1};

    // Called once at the start of a test, before AddFade(), which needs prop. The settings come
    // before Build so that they are in place when the scene is made.
    void BuildProp(int count) {
        engineConfig.fixedDeltaTime = kStep;
        withSaveData = false;
        Build([&](engine::Scene& s) {
            engine::Transform* parent = nullptr;
            for (int i = 0; i < count; ++i) {
                engine::GameObject& go = s.CreateObject("Part" + std::to_string(i), parent);
                // Even parts get a mesh renderer and odd ones a skinned one. The cast on one
                // branch is needed because the two types are siblings, and the conditional has no
                // common type without it.
                engine::Renderer& rend =
                    i % 2 == 0
                        ? static_cast<engine::Renderer&>(go.AddComponent<engine::MeshRenderer>())
                        : go.AddComponent<engine::SkinnedMeshRenderer>();
                original.push_back(Opaque(go.name));
                rend.SetSharedMaterial(original.back());
                renderers.push_back(&rend);
                // The first part is the root. Each later one hangs below the one before, so with
                // three parts the last is a grandchild, and a search limited to direct children
                // would miss it.
                if (!prop) prop = &go;
                parent = &go.transform();
            }
        });
        // Two templates with different emission, so a copy shows which of them it was made from.
        // They are in place before a fade is added.
        hub().TransparentRefA = Template("TransparentRefA", kEmissionA);
        hub().TransparentRefB = Template("TransparentRefB", kEmissionB);
    }

    FadeScript& AddFade(float countdown = 0) {
        FadeScript& fade = prop->AddComponent<FadeScript>();
        // Set right after the component is added, before the next frame in which it starts.
        fade.CountdownTimer = countdown;
        return fade;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            sim->engine.Step(kStep);
    }

    engine::GameObject* prop = nullptr;
    std::vector<engine::Renderer*> renderers;
    std::vector<engine::MaterialPtr> original;
};

class FadeDissolveSwap : public FadeDissolve, public ::testing::WithParamInterface<int> {};

TEST_P(FadeDissolveSwap, SwapsEveryMaterialForATransparentCopyAFrameAfterItIsAdded) {
    const int count = GetParam();
    BuildProp(count);
    FadeScript& fade = AddFade();
    Steps(1);  // its start; the swap waits for the end of this frame and then a frame
    EXPECT_FALSE(fade.FadeActive);
    EXPECT_TRUE(fade.AllRends.empty());
    EXPECT_EQ(renderers[0]->sharedMaterial(), original[0]);

    Steps(1);
    ASSERT_TRUE(fade.FadeActive);
    // Asserted and not just expected: the loop below indexes both lists up to count.
    ASSERT_EQ(fade.AllRends.size(), static_cast<size_t>(count));
    ASSERT_EQ(fade.NewMats.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("renderer " + std::to_string(i));
        EXPECT_EQ(fade.AllRends[i].get(), renderers[i]);
        const engine::MaterialPtr& made = fade.NewMats[i];
        EXPECT_EQ(renderers[i]->sharedMaterial(), made);
        // Reading material() must give back the same object. A further copy made on access would
        // leave NewMats pointing at materials that are no longer shown.
        EXPECT_EQ(renderers[i]->material(), made);
        EXPECT_EQ(made->shader, "lit");
        EXPECT_TRUE(made->transparent);
        // Only the first takes the first template.
        EXPECT_EQ(made->emission, i == 0 ? kEmissionA : kEmissionB);
        EXPECT_EQ(made->mainTexture, original[i]->mainTexture);
        // The asset it replaced is left as it was.
        EXPECT_EQ(original[i]->color, engine::Color::White());
        EXPECT_FALSE(original[i]->transparent);
    }
    // The swap happens after this frame's physics, so the fade has not yet taken its first step.
    EXPECT_FLOAT_EQ(fade.FadeValue, 1);
}

INSTANTIATE_TEST_SUITE_P(FadeDissolve, FadeDissolveSwap, ::testing::Values(1, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Renderers"; });

TEST_F(FadeDissolve, FadesToFullyTransparentGreyInPointFourSecondsAndStaysSo) {
    BuildProp(2);
    FadeScript& fade = AddFade();
    // Two frames bring it to the swap with the value still at 1, so step n below expects 1 -
    // 0.05n, down to 0.05 at step 19.
    Steps(2);
    ASSERT_TRUE(fade.FadeActive);
    // 0.05 a physics step: 20 steps, 0.4 s.
    for (int step = 1; step <= 19; ++step) {
        Steps(1);
        const float expected = 1 - 0.05f * static_cast<float>(step);
        ASSERT_NEAR(fade.FadeValue, expected, 1e-5f) << "step " << step;
        for (engine::Renderer* rend : renderers) {
            const engine::Color c = rend->material()->color;
            EXPECT_FLOAT_EQ(c.r, 0.5f);
            EXPECT_FLOAT_EQ(c.g, 0.5f);
            EXPECT_FLOAT_EQ(c.b, 0.5f);
            EXPECT_FLOAT_EQ(c.a, fade.FadeValue);
        }
    }
    Steps(1);
    // Repeated subtraction of 0.05 in floats may miss zero by a trace, hence the tolerance. The
    // exact 0 further down holds only if the value is clamped in later steps.
    EXPECT_NEAR(fade.FadeValue, 0, 1e-5f);

    // It stays on its object, holding every renderer at alpha 0.
    Steps(50);
    EXPECT_EQ(fade.FadeValue, 0);
    EXPECT_TRUE(fade.FadeActive);
    EXPECT_EQ(prop->GetComponent<FadeScript>(), &fade);
    for (size_t i = 0; i < renderers.size(); ++i) {
        EXPECT_EQ(renderers[i]->sharedMaterial(), fade.NewMats[i]);
        EXPECT_EQ(renderers[i]->material()->color, (engine::Color{0.5f, 0.5f, 0.5f, 0}));
    }
}

TEST_F(FadeDissolve, StandsStillWhileTheGameIsPaused) {
    BuildProp(1);
    FadeScript& fade = AddFade();
    // Two frames up to the swap and four of fading, so the value is about 0.8 and has room to move
    // either way.
    Steps(6);
    const float before = fade.FadeValue;
    engine::Time::SetTimeScale(0);
    // Thirty frames would be more than enough to finish the fade if it ran on unscaled time.
    Steps(30);
    EXPECT_EQ(fade.FadeValue, before);
    engine::Time::SetTimeScale(1);
    // The first step after the pause takes off one ordinary 0.05, so the paused time is not made
    // up for.
    Steps(1);
    EXPECT_NEAR(fade.FadeValue, before - 0.05f, 1e-5f);
}

struct CountdownCase {
    const char* name;
    float countdown;
    float timeScale;
    // Frames of one physics step each.
    int framesToSwap;
};

class FadeDissolveCountdown : public FadeDissolve,
                              public ::testing::WithParamInterface<CountdownCase> {};

// With a countdown of 0.5 and 0.02 of game time per frame the wait takes 25 frames, and one more
// for the start gives 26. At half speed a frame brings only 0.01, so it takes 50 and one more, 51.
TEST_P(FadeDissolveCountdown, WaitsItsCountdownInGameTime) {
    const CountdownCase& c = GetParam();
    BuildProp(2);
    FadeScript& fade = AddFade(c.countdown);
    engine::Time::SetTimeScale(c.timeScale);
    // Rounding of the clock may cost one more frame.
    Steps(c.framesToSwap - 1);
    // Together with the check two frames later this pins the swap to the stated frame or the one
    // after it: for 26, not yet after 25 and done by 27.
    EXPECT_FALSE(fade.FadeActive);
    EXPECT_EQ(renderers[0]->sharedMaterial(), original[0]);
    Steps(2);
    EXPECT_TRUE(fade.FadeActive);
    EXPECT_EQ(renderers[0]->sharedMaterial(), fade.NewMats[0]);
}

INSTANTIATE_TEST_SUITE_P(FadeDissolve, FadeDissolveCountdown,
                         ::testing::Values(CountdownCase{"None", 0, 1, 2},
                                           CountdownCase{"HalfSecond", 0.5f, 1, 26},
                                           CountdownCase{"HalfSecondAtHalfSpeed", 0.5f, 0.5f, 51}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rudire::test
