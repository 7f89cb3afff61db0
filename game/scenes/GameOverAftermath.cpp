/*
 * Builds the narrator's lines from the opening, the thud and the story, plays them as one
 * conversation and reloads the scene after a pause.
 */
#include "game/scenes/GameOverAftermath.hpp"

#include <utility>

#include "game/core/MainControl.hpp"
#include "game/scenes/CutsceneSteps.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire {

namespace {

constexpr float kCaneHitVolume = 0.6f;
constexpr float kBeforeTheReload = 1;

}  // namespace

// The views and steps are not copied into anything longer-lived, so the caller must keep both
// alive until the sequence ends. An empty story leaves just the opening and the thud.
engine::Sequence GameOverAftermath(CutsceneSteps& steps, std::string_view opening,
                                   std::string_view thud, std::vector<std::string_view> story) {
    TrackPlayerScript& bank = *MainControl::MCtrl->TrackPlayer;
    std::vector<CutsceneSteps::Said> lines{
        {opening},
        {.text = thud, .then = [&steps, &bank] { steps.PlaySound(bank.CaneHit, kCaneHitVolume); }}};
    for (std::string_view line : story)
        lines.push_back({line});
    co_await steps.Conversation("", std::move(lines));
    co_await engine::Seconds{kBeforeTheReload};
    steps.ReloadScene();
}

}  // namespace rudire
