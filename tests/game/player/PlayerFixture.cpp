/*
 * Assembles the scene in which the player tests run and keeps raw pointers to the parts they read.
 * Build creates a new simulation, lays out the room, Rudire with her children and the hub, lets
 * the caller add objects, and then runs one frame so that the starts have happened before it
 * returns. StartPlay afterwards only sets flags, and StepsPlayed reads the shared audio log. The
 * pointers belong to the current simulation, so they are valid from Build until the next Build or
 * TearDown.
 */
#include "tests/game/player/PlayerFixture.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire::test {

namespace {

// Gives the object a collider and no mesh: rays and bodies meet it, but there is nothing to draw.
engine::GameObject& Box(engine::Scene& s, std::string name, engine::Vector3 center,
                        engine::Vector3 size, int layer = 0) {
    engine::GameObject& go = s.CreateObject(std::move(name));
    go.layer = layer;
    go.transform().localPosition = center;
    go.AddComponent<engine::BoxCollider>().size = size;
    return go;
}

// A mesh with `shapes` blend shapes, enough for the weights to stick.
engine::MeshPtr ShapedMesh(int shapes) {
    engine::MeshPtr mesh = engine::Mesh::Box({0.2f, 0.2f, 0.2f});
    for (int i = 0; i < shapes; ++i)
        mesh->AddBlendShape("shape" + std::to_string(i), [](const engine::MeshVertex&) {
            return engine::BlendShapeDelta{{0, 0.01f, 0}, {0, 0, 0}};
        });
    return mesh;
}

engine::SkinnedMeshRenderer& ShapedRenderer(engine::GameObject& go, int shapes) {
    auto& renderer = go.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetSharedMesh(ShapedMesh(shapes));
    return renderer;
}

}  // namespace

void PlayerFixture::SetUp() {
    // The clip carries nothing but a name, and StepsPlayed finds footsteps by exactly that name,
    // so the two strings have to stay equal.
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "RudireStep";
    step_ = clip;
}

void PlayerFixture::TearDown() {
    // Ends the scene while the rest of the fixture still exists. The accessors must not be used
    // after this point.
    sim.reset();
}

void PlayerFixture::Build(engine::Vector3 feet, std::function<void(engine::Scene&)> more) {
    sim.reset();
    sim.emplace();
    // Emptied before the scene is built, so sounds from its first frame are still in the log. A
    // test that counts from a later moment clears it again.
    engine::AudioLog::Clear();
    sim->Build([&](engine::Scene& s) {
        Box(s, "Floor", {0, -0.5f, 0}, {40, 1, 40});
        Box(s, "Wall", {-8, 1.5f, 0}, {0.2f, 3, 10});
        // Straight ahead of the camera when Rudire stands at the origin facing +Z.
        target_ = &Box(s, "Target", {0, kHeadHeight, kTargetAhead}, {1, 1, 0.2f}, 7);
        prop_ = &Box(s, "Prop", {0, kHeadHeight, kTargetAhead - 0.5f}, {0.3f, 0.3f, 0.05f}, 8);
        prop_->SetActive(false);
        // A trigger at z 0.9 to 1.1, well before the target's front at 1.9. A ray that stopped at
        // triggers would never reach the target.
        Box(s, "Trigger", {0, kHeadHeight, 1}, {1, 1, 0.2f}, 9)
            .GetComponent<engine::BoxCollider>()
            ->isTrigger = true;

        engine::GameObject& body = s.CreateObject("Rudire");
        body.transform().localPosition = feet;
        auto& cc = body.AddComponent<engine::CharacterBody>();
        // The transform marks her feet, so the body's centre has to sit one unit above it.
        cc.center = {0, 1, 0};
        cc.radius = 0.4f;
        cc.skinWidth = 0.02f;
        auto& agent = body.AddComponent<engine::NavAgent>();
        agent.radius = 0.4f;
        animator_ = &body.AddComponent<engine::Animator>();
        // Added before her children exist. That works because she looks for them in her start,
        // which runs with the first frame, when the whole scene is in place.
        controller_ = &body.AddComponent<ControllerMK>();
        engine::GameObject& head = s.CreateObject("head", &body.transform());
        head.transform().localPosition = {0, kHeadHeight, 0.1f};
        engine::GameObject& faceObject = s.CreateObject("Face", &head.transform());
        face_ = &ShapedRenderer(faceObject, 2);
        bonnet_ = &ShapedRenderer(s.CreateObject("Bonnet", &head.transform()), 1);
        blink_ = &faceObject.AddComponent<BlinkScript>();
        blink_->Bonnet = bonnet_;
        s.CreateObject("SleepZs", &body.transform()).AddComponent<engine::ParticleSystem>();
        controller_->HeldCandle = &s.CreateObject("Candle", &body.transform());
        engine::GameObject& cam = s.CreateObject("PlayerCamera", &body.transform());
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, kHeadHeight, 0.2525f};
        camera_ = &cam.AddComponent<engine::Camera>();

        engine::GameObject& hubObject = s.CreateObject("MainControl");
        hub_ = &hubObject.AddComponent<MainControl>();
        hubObject.AddComponent<SaveDataScript>();
        engine::GameObject& dialog = s.CreateObject("DialogBox", &hubObject.transform());
        dc_ = &dialog.AddComponent<DialogControl>();
        // Only the fade flags matter here; the box's own steps stay out.
        dc_->SetEnabled(false);
        dc_->ScreenFadeImage =
            s.CreateObject("ScreenFade", &dialog.transform()).AddComponent<engine::Image>();
        dc_->ScreenMiddleDot =
            s.CreateObject("MiddleDot", &dialog.transform()).AddComponent<engine::Image>();
        engine::GameObject& title = s.CreateObject("Title", &dialog.transform());
        title.SetActive(false);
        dc_->TitleOBJ = title;
        auto& bank =
            s.CreateObject("SoundBank", &hubObject.transform()).AddComponent<TrackPlayerScript>();
        bank.RudireStep = step_;
        bank.SetEnabled(false);
        // Its start stays out, so the source that clicked doors play on is added here.
        bank.SoundPlayer = bank.gameObject().AddComponent<engine::AudioSource>();

        director_ = &s.CreateObject("SceneDirector").AddComponent<StandInEnding>();
        director_->Name = "EndingScene";
        rooms_ = &s.CreateObject("Rooms").AddComponent<RoomsMainScript>();
        // Only its record is read here; the puzzle's own set-up stays out.
        rooms_->SetEnabled(false);
        // Runs last, so the caller can rely on everything above, and still before the first frame,
        // so added components start together with the others.
        if (more) more(s);
    });
    // Has to be set before the step below, so that the puzzle record is in place from the first
    // frame on.
    hub_->RMS = rooms_;
    // The first frame runs the starts: Rudire registers, the director too.
    sim->Step();
}

void PlayerFixture::StartPlay() {
    // No frame is run here. The flags take effect with the caller's next step, and changes made in
    // between are seen together with them.
    dc().FadeValue = 0;
    dc().FadeOut = false;
    dc().ScreenIsOut = false;
    hub().ShowTitle = false;
    hub().PlayerControl = true;
}

int PlayerFixture::StepsPlayed() const {
    // Counts since the last Clear, whichever source played the clip.
    return static_cast<int>(
        std::count_if(engine::AudioLog::plays().begin(), engine::AudioLog::plays().end(),
                      [](const engine::AudioPlay& p) { return p.clip == "RudireStep"; }));
}

}  // namespace rudire::test
