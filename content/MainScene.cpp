#include "content/MainScene.hpp"

#include <memory>
#include <string>

#include "content/CanvasParts.hpp"
#include "content/Figure.hpp"
#include "content/GiftBox.hpp"
#include "content/GuestRoom.hpp"
#include "content/House.hpp"
#include "content/Intruder.hpp"
#include "content/Lines.hpp"
#include "content/Portraits.hpp"
#include "content/Props.hpp"
#include "content/Rudire.hpp"
#include "content/Sounds.hpp"
#include "content/TitleMenus.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Engine.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorOverride.hpp"
#include "engine/render/AnimatorPose.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/MainControl.hpp"
#include "game/core/SaveDataScript.hpp"
#include "game/core/TimeScript.hpp"
#include "game/puzzle/GiftScript.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/puzzle/RoomsMainScript.hpp"
#include "game/scenes/SceneControl.hpp"
#include "game/ui/DialogControl.hpp"
#include "game/ui/DialogOptionButton.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/CutsceneCharacter.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/TrackPlayerScript.hpp"

namespace rudire::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;

// Canvas layout in the 1280x720 pointer space.
constexpr Rect kFullScreen{0, 0, 1280, 720};
constexpr Color kPanel{0, 0, 0, 0.75f};
constexpr float kTitleFadeSpeed = 1;

// The dialogue box slides up into view while "Active" is set and back down below the screen.
class DialogBoxSlide final : public engine::AnimationSet {
public:
    void Pose(engine::AnimatorPose& pose, float dt) override {
        constexpr float kDrop = 260;
        constexpr float kPerSecond = 5;
        float& shown = pose.State("shown");
        shown = engine::MoveTowards(shown, pose.animator().GetBool("Active") ? 1.0f : 0.0f,
                                    kPerSecond * dt);
        pose.animator().transform().localPosition.y =
            kDrop * (1 - glm::smoothstep(0.0f, 1.0f, shown));
    }
};

// The box at the bottom of the screen: name, the two line panels, the advance marker and the
// three answer buttons.
void BuildDialogBox(GameObject& canvas, DialogControl& dc) {
    engine::Image& box = AddImage(canvas, "DialogBox", {140, 500, 1000, 200}, kPanel);
    dc.DialogBoxMainAC = &box.gameObject().AddComponent<engine::Animator>();
    dc.DialogBoxMainAC->SetAnimationSet(std::make_shared<DialogBoxSlide>());
    GameObject& go = box.gameObject();
    dc.NameTxt = &AddText(go, "NameTxt", {160, 505, 400, 32}, "", 26);
    GameObject& portraitPanel =
        AddImage(go, "PortraitPanel", {140, 540, 1000, 160}, kPanel).gameObject();
    dc.PortraitIcon =
        &AddImage(portraitPanel, "PortraitIcon", {150, 550, 140, 140}, Color::White());
    dc.PortraitDialogTxt = &AddText(portraitPanel, "PortraitDialogTxt", {310, 550, 810, 140}, "");
    GameObject& noIconPanel =
        AddImage(go, "NoIconPanel", {140, 540, 1000, 160}, kPanel).gameObject();
    dc.NoIconDialogTxt = &AddText(noIconPanel, "NoIconDialogTxt", {160, 550, 960, 140}, "");
    dc.DialogAdvancePrompt =
        &AddImage(go, "DialogAdvancePrompt", {1100, 670, 20, 20}, Color::White()).gameObject();
    dc.DialogOption1 = &AddButton(go, "DialogOption1", {340, 380, 600, 36}, "");
    dc.DialogOption2 = &AddButton(go, "DialogOption2", {340, 420, 600, 36}, "");
    dc.DialogOption3 = &AddButton(go, "DialogOption3", {340, 460, 600, 36}, "");
    int number = 1;
    for (auto* option : {dc.DialogOption1.get(), dc.DialogOption2.get(), dc.DialogOption3.get()}) {
        auto& answer = option->gameObject().AddComponent<DialogOptionButton>();
        answer.CorrespondingButton = number++;
        Bind(option->onClick, answer, &DialogOptionButton::OptionSelected);
    }
}

// Title and menu screens, drawn over the fade so they show on a black screen.
void BuildScreens(GameObject& canvas, DialogControl& dc) {
    dc.xToSkipTxt = &AddText(canvas, "xToSkipTxt", {1000, 660, 260, 40}, "Press X to skip");
    dc.xToSkipTxt->color = {1, 1, 1, 0};
    BuildTitleMenus(canvas, dc);
}

// The dialogue box component on its screen canvas. Later siblings draw on top: the aiming dot
// and the box sit under the fade, the title and the menus over it.
void BuildDialogCanvas(GameObject& hub) {
    GameObject& canvas = Child(hub, "DialogCanvas");
    canvas.AddComponent<engine::Canvas>();
    auto& dc = canvas.AddComponent<DialogControl>();
    // Painted once per run; every load of the scene shares them.
    static const engine::SpritePtr rudire = MakeRudirePortrait();
    static const engine::SpritePtr guy = MakeGuyPortrait(false);
    static const engine::SpritePtr guyDark = MakeGuyPortrait(true);
    dc.RudirePortrait = rudire;
    dc.GuyPortraitNormal = guy;
    dc.GuyPortraitDark = guyDark;
    dc.FadeSpeed = kTitleFadeSpeed;
    dc.ScreenMiddleDot = &AddImage(canvas, "ScreenMiddleDot", {636, 356, 8, 8}, Color::White());
    dc.ScreenMiddleDot->raycastTarget = false;
    BuildDialogBox(canvas, dc);
    dc.ScreenFadeImage = &AddImage(canvas, "ScreenFade", kFullScreen, Color::Black());
    dc.ScreenFadeImage->raycastTarget = false;
    BuildScreens(canvas, dc);
}

// The see-through materials the dissolve copies, and the dark glass of a mirror after lights out.
void BuildMaterials(MainControl& hub) {
    hub.TransparentRefA = Paint("TransparentA", {1, 1, 1, 1});
    hub.TransparentRefA->transparent = true;
    hub.TransparentRefB = Paint("TransparentB", {1, 1, 1, 1});
    hub.TransparentRefB->transparent = true;
    hub.DarkMirrorMat = Paint("DarkMirror", {0.04f, 0.04f, 0.05f, 1});
}

}  // namespace

MainControl& BuildHub(engine::Scene& scene) {
    GameObject& go = scene.CreateObject("MainControl");
    auto& hub = go.AddComponent<MainControl>();
    go.AddComponent<SaveDataScript>();
    // Synthesized once per run; every load of the scene shares the same clips.
    static const SoundBank sounds = MakeSounds();
    AssignSounds(go.AddComponent<TrackPlayerScript>(), sounds);
    BuildDialogCanvas(go);
    BuildMaterials(hub);
    return hub;
}

namespace {

// Text floating in the house, a millimetre to a canvas unit.
constexpr float kWorldTextScale = 0.001f;

engine::Text& WorldText(GameObject& parent, std::string name, engine::Rect rect, int size) {
    engine::Text& text = AddText(parent, std::move(name), rect, "", size);
    text.transform().localScale = {kWorldTextScale, kWorldTextScale, kWorldTextScale};
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    text.gameObject().SetActive(false);
    return text;
}

// The canvas in the house under which every note and clock display is copied.
void BuildWorldCanvas(engine::Scene& scene, MainControl& hub) {
    GameObject& go = scene.CreateObject("WorldSpaceCanvas");
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    hub.WSC = canvas;
    engine::Text& digital = WorldText(go, "DigitalClockTxt", {-120, -30, 240, 60}, 48);
    digital.color = {1, 0.25f, 0.2f, 1};
    digital.gameObject().AddComponent<TimeScript>();
    hub.DigitalClockTxtTemplate = digital;
    engine::Text& microwave = WorldText(go, "MicrowaveClockTxt", {-80, -20, 160, 40}, 32);
    microwave.color = {0.3f, 1, 0.4f, 1};
    microwave.gameObject().AddComponent<TimeScript>();
    hub.MicrowaveClockTxtTemplate = microwave;
    engine::Text& note = WorldText(go, "NoteTxt", {-150, -100, 300, 200}, 22);
    note.color = {0.1f, 0.08f, 0.06f, 1};
    hub.NoteTxtTemplate = note;
}

// The gift the intruder leaves behind Rudire, with the tag the arm carries off.
GiftScript& BuildFirstGift(engine::Scene& scene) {
    GameObject& gift = BuildPresentTemplate(scene);
    gift.name = "FirstGift";
    gift.transform().SetPosition(house::kFirstGiftSpot + engine::Vector3{0, kGiftTableTop, 0});
    gift.transform().SetEulerAngles({0, 0, 0});
    GameObject& tag = AddPart(gift, "GiftTag", {0.18f, 0.42f, 0.18f});
    AddShape(tag, "Card", engine::Mesh::Box({0.06f, 0.01f, 0.09f}), {0, 0, 0},
             Paint("Tag", {0.95f, 0.9f, 0.75f, 1}));
    auto& script = *gift.GetComponent<GiftScript>();
    script.InitialTag = tag.transform();
    gift.SetActive(true);
    return script;
}

// The copy of the intruder that hides in the broken-mirror room's bathroom.
GameObject& BuildHidingTemplate(engine::Scene& scene) {
    GameObject& hiding = BuildIntruderFigure(scene, "HidingDaduzoTemplate");
    hiding.GetComponent<engine::Animator>()->SetAnimationSet(MakeIntruderAnimation());
    hiding.SetActive(false);
    return hiding;
}

void BuildPuzzle(engine::Scene& scene, const House& house) {
    auto& rms = scene.CreateObject("RoomsMain").AddComponent<RoomsMainScript>();
    for (const engine::Ref<RoomScript>& room : house.rooms)
        rms.AllRooms.push_back(room);
    rms.InitialClue = BuildFirstGift(scene);
    rms.PresentTemplate = BuildPresentTemplate(scene);
    rms.StaticTextures = MakeStaticTextures();
    rms.ClueColor = {0.85f, 0.2f, 0.15f, 1};
    rms.HidingDaduzoTemplate = BuildHidingTemplate(scene);
    rms.DaduzoRightOverride = std::make_shared<engine::AnimatorOverride>(MakeHidingAnimation());
}

// The intruder, hidden until a cutscene places him.
CutsceneCharacter& BuildIntruder(engine::Scene& scene) {
    GameObject& guy = BuildIntruderFigure(scene, "TheGuy");
    guy.transform().SetPosition(house::kInsideTheCloset);
    guy.GetComponent<engine::Animator>()->SetAnimationSet(MakeIntruderAnimation());
    auto& agent = guy.AddComponent<engine::NavAgent>();
    // A menacing stride, not a run, when he comes at her.
    agent.speed = 2;
    // Planned at Rudire's size, so that the one mesh serves both.
    agent.radius = 0.4f;
    agent.height = 2.45f;
    auto& character = guy.AddComponent<CutsceneCharacter>();
    for (engine::Transform* t : guy.GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name == "CameraLatch") character.CameraLatch = t;
    guy.SetActive(false);
    return character;
}

// The arm that unties the first gift, waiting hidden above it under the ceiling.
engine::Animator& BuildEntityArm(engine::Scene& scene, GameObject& director) {
    GameObject& arm = BuildArm(scene);
    arm.transform().SetParent(&director.transform());
    arm.transform().SetPosition(house::kArmReach + engine::Vector3{0.6f, 1.6f, 0.5f});
    arm.SetActive(false);
    return *arm.GetComponent<engine::Animator>();
}

void BuildDirector(engine::Scene& scene, const House& house) {
    auto& director = *scene.FindObjectOfType<SceneControl>(true);
    GameObject& go = director.gameObject();
    // The director finds the closet among its children.
    house.closet->transform().SetParent(&go.transform());
    director.TheGuy = BuildIntruder(scene);
    director.FrontDoor = house.frontDoor;
    director.RudireDoor = house.rudireDoor;
    director.EntityArm = BuildEntityArm(scene, go);
    director.Lines = MakeCutsceneLines();
}

// Her own bedroom's mirror, which goes dark at lights out.
void BuildRudiresMirror(MainControl& hub, const House& house) {
    engine::Camera& mirror = Mirror(*house.root, {-0.98f, 2.3f, -40}, 90);
    mirror.SetEnabled(true);
    hub.RudireMirrorRCamera = mirror;
}

}  // namespace

void BuildMainScene(engine::Scene& scene) {
    MainControl& hub = BuildHub(scene);
    const House house = BuildHouse(scene);
    for (const engine::Ref<engine::Light>& light : house.mainLights)
        hub.MainLights.push_back(light);
    BuildRudiresMirror(hub, house);
    BuildRudire(scene, house::kRudireChair);
    BuildWorldCanvas(scene, hub);
    BuildPuzzle(scene, house);
    BuildDirector(scene, house);
}

}  // namespace rudire::content
