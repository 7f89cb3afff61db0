#include "game/world/FadeScript.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/MainControl.hpp"

namespace rudire {

namespace {
// From opaque to gone in 0.4 s of physics time.
constexpr float kFadePerSecond = 2.5f;
constexpr float kGrey = 0.5f;

// A new material on the standard lit shader, looking like the template but keeping the
// renderer's texture.
engine::MaterialPtr TransparentCopy(const engine::Material& reference, engine::Renderer& rend) {
    auto copy = std::make_shared<engine::Material>();
    copy->CopyPropertiesFrom(reference);
    const engine::MaterialPtr current = rend.sharedMaterial();
    copy->mainTexture = current ? current->mainTexture : nullptr;
    return copy;
}
}  // namespace

void FadeScript::Start() {
    StartSequence("FadeTimer");
}

void FadeScript::FixedUpdate() {
    if (!FadeActive) return;
    FadeValue = engine::MoveTowards(FadeValue, 0, engine::Time::deltaTime() * kFadePerSecond);
    for (const auto& rend : AllRends)
        if (rend) rend->material()->color = {kGrey, kGrey, kGrey, FadeValue};
}

engine::Sequence FadeScript::MakeSequence(std::string_view name) {
    if (name == "FadeTimer") return FadeTimer();
    return {};
}

engine::Sequence FadeScript::FadeTimer() {
    co_await engine::EndOfFrame{};
    co_await engine::Seconds{CountdownTimer};
    const MainControl& hub = *MainControl::MCtrl;
    AllRends.clear();
    for (engine::Renderer* rend : gameObject().GetComponentsInChildren<engine::Renderer>())
        AllRends.emplace_back(rend);
    NewMats.clear();
    for (size_t i = 0; i < AllRends.size(); ++i) {
        // Only the first renderer gets the first template.
        const engine::Material& reference = i == 0 ? *hub.TransparentRefA : *hub.TransparentRefB;
        NewMats.push_back(TransparentCopy(reference, *AllRends[i]));
    }
    for (size_t i = 0; i < AllRends.size(); ++i)
        AllRends[i]->SetMaterial(NewMats[i]);
    FadeActive = true;
}

}  // namespace rudire
