#include "content/GuestRoom.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "content/Figure.hpp"
#include "content/Props.hpp"
#include "engine/core/Scene.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Portal.hpp"
#include "engine/render/RenderZone.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/world/ABox.hpp"
#include "game/world/DoorScript.hpp"
#include "game/world/LightScript.hpp"
#include "game/world/LightswitchScript.hpp"
#include "game/world/StandPoint.hpp"
#include "game/world/TriggerAreaScript.hpp"

namespace rudire::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::Vector3;

using Layout = GuestRoomLayout;

// Rudire and the intruder stand about 2.5 and 3.1 tall; the rooms are built to their size.
constexpr float kDoorWidth = 1.2f;
constexpr float kDoorHeight = Layout::kDoorHeight;
constexpr float kHandleHeight = 1.5f;
constexpr float kLeafThickness = 0.04f;
constexpr float kLeafWidth = kDoorWidth - 0.02f;
constexpr float kRoomLightIntensity = 3.5f;
constexpr float kBathroomLightIntensity = 2.0f;
constexpr int kStaticWidth = 32;
constexpr int kStaticHeight = 24;
constexpr int kStaticFrames = 4;

struct Palette {
    MaterialPtr wall, floor, ceiling, wood, darkWood, fabric, blanket, blinds, night, metal,
        plastic, screen, glass, crack, porcelain, candle, flame, halo, orange, bread, cardboard,
        lamp, sign;
};

// Changes the material it is given and returns the same pointer, so pass a freshly painted one; a
// shared one would start to glow everywhere it is used.
MaterialPtr Glowing(MaterialPtr m, Color emission) {
    m->emission = emission;
    return m;
}

// The soft glow round a flame, seen through.
MaterialPtr Halo() {
    MaterialPtr m = Glowing(Paint("FlameGlow", {1, 0.7f, 0.3f, 0.3f}), {0.9f, 0.5f, 0.15f, 1});
    m->transparent = true;
    return m;
}

Palette MakePalette() {
    return {
        .wall = Paint("Wallpaper", {0.78f, 0.72f, 0.62f, 1}),
        .floor = Paint("Floorboards", {0.45f, 0.32f, 0.2f, 1}),
        .ceiling = Paint("Ceiling", {0.9f, 0.9f, 0.88f, 1}),
        .wood = Paint("Wood", {0.55f, 0.38f, 0.22f, 1}),
        .darkWood = Paint("DarkWood", {0.3f, 0.2f, 0.12f, 1}),
        .fabric = Paint("Sheets", {0.92f, 0.92f, 0.95f, 1}),
        .blanket = Paint("Blanket", {0.55f, 0.15f, 0.2f, 1}),
        .blinds = Paint("Blinds", {0.85f, 0.82f, 0.7f, 1}),
        .night = Glowing(Paint("NightSky", {0.02f, 0.03f, 0.08f, 1}), {0.01f, 0.02f, 0.06f, 1}),
        .metal = Paint("Metal", {0.6f, 0.6f, 0.62f, 1}),
        .plastic = Paint("Plastic", {0.12f, 0.12f, 0.12f, 1}),
        .screen = Paint("Screen", {0.05f, 0.05f, 0.05f, 1}),
        .glass = Paint("Glass", {0.75f, 0.85f, 0.9f, 0.6f}),
        .crack = Paint("Crack", {0.08f, 0.08f, 0.1f, 1}),
        .porcelain = Paint("Porcelain", {0.95f, 0.95f, 0.95f, 1}),
        .candle = Paint("Wax", {0.95f, 0.92f, 0.8f, 1}),
        .flame = Glowing(Paint("Flame", {1, 0.85f, 0.5f, 1}), {1, 0.8f, 0.45f, 1}),
        .halo = Halo(),
        .orange = Paint("Orange", {1, 0.55f, 0.1f, 1}),
        .bread = Paint("Bread", {0.8f, 0.6f, 0.3f, 1}),
        .cardboard = Paint("Cardboard", {0.65f, 0.5f, 0.3f, 1}),
        .lamp = Glowing(Paint("Lamp", {1, 0.95f, 0.85f, 1}), {0.6f, 0.55f, 0.45f, 1}),
        .sign = Paint("Brass", {0.8f, 0.65f, 0.3f, 1}),
    };
}

constexpr float kWindowCentre = 2.2f;

void BuildShell(GameObject& room, const Palette& p) {
    constexpr float w = Layout::kWall, h = Layout::kHeight;
    constexpr float halfW = Layout::kWidth / 2, d = Layout::kDepth;
    constexpr float entranceLeft = Layout::kEntranceCentre.x - kDoorWidth / 2;
    constexpr float entranceRight = Layout::kEntranceCentre.x + kDoorWidth / 2;
    GameObject& shell = Node(room, "Shell", {0, 0, 0});
    Solid(shell, "Floor", {0, -w / 2, d / 2}, {Layout::kWidth + 2 * w, w, d + 2 * w}, p.floor);
    Piece(shell, "Ceiling", {0, h + w / 2, d / 2}, {Layout::kWidth + 2 * w, w, d + 2 * w},
          p.ceiling);
    const float leftPart = entranceLeft + halfW + w;
    const float rightPart = halfW + w - entranceRight;
    Solid(shell, "FrontWallLeft", {entranceLeft - leftPart / 2, h / 2, -w / 2}, {leftPart, h, w},
          p.wall);
    Solid(shell, "FrontWallRight", {entranceRight + rightPart / 2, h / 2, -w / 2},
          {rightPart, h, w}, p.wall);
    Solid(shell, "OverEntrance", {Layout::kEntranceCentre.x, (h + kDoorHeight) / 2, -w / 2},
          {kDoorWidth, h - kDoorHeight, w}, p.wall);
    Solid(shell, "BackWall", {0, h / 2, d + w / 2}, {Layout::kWidth + 2 * w, h, w}, p.wall);
    Solid(shell, "LeftWall", {-halfW - w / 2, h / 2, d / 2}, {w, h, d}, p.wall);
    Solid(shell, "RightWall", {halfW + w / 2, h / 2, d / 2}, {w, h, d}, p.wall);
    // The bathroom's two walls; its door is at z 1.0..2.2.
    Solid(shell, "BathroomBackWall", {1.65f, h / 2, 2.35f}, {1.7f, h, w}, p.wall);
    Solid(shell, "BathroomWallFront", {0.85f, h / 2, 0.5f}, {w, h, 1.0f}, p.wall);
    Solid(shell, "BathroomWallBack", {0.85f, h / 2, 2.25f}, {w, h, w}, p.wall);
    Solid(shell, "OverBathroomDoor", {0.85f, (h + kDoorHeight) / 2, 1.6f},
          {w, h - kDoorHeight, kDoorWidth}, p.wall);
    Piece(shell, "Window", {1.0f, kWindowCentre, d - 0.005f}, {1.6f, 1.6f, 0.01f}, p.night);
}

// 3 × 5 pixel digits, rows top to bottom.
constexpr std::array<const char*, 10> kDigits{
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111",
};

// The number in dark digits on a light plate, one pixel of margin around.
engine::TexturePtr NumberTexture(int number) {
    // The number must not be negative, since a minus sign would index outside the digit table.
    const std::string digits = std::to_string(number);
    auto tex = std::make_shared<engine::Texture>();
    tex->name = "Number " + digits;
    // A digit takes three columns plus one of margin, after a first margin column: 12 gives 1 + 4
    // * 2 = 9 columns, and the height is five rows plus two of margin.
    tex->width = 1 + 4 * static_cast<int>(digits.size());
    tex->height = 7;
    tex->pixels.assign(static_cast<size_t>(tex->width * tex->height) * 4, 230);
    for (size_t k = 0; k < digits.size(); ++k) {
        const char* glyph = kDigits[digits[k] - '0'];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (glyph[row * 3 + col] != '1') continue;
                // For the second digit of 12, column 2 of row 1 lands at x = 1 + 4 + 2 = 7 and y =
                // 2, which is byte (2 * 9 + 7) * 4 = 100.
                const int x = 1 + 4 * static_cast<int>(k) + col, y = 1 + row;
                unsigned char* px = &tex->pixels[static_cast<size_t>(y * tex->width + x) * 4];
                px[0] = px[1] = px[2] = 30;
            }
        }
    }
    return tex;
}

// A leaf hinged at the door object's origin, reaching along its +X. `signs` number plates follow
// the leaf and its handle, so that they come after three transforms in the door's hierarchy.
DoorScript& BuildDoor(GameObject& room, std::string name, Vector3 hinge, float yaw,
                      Vector3 openEuler, int signs, const Palette& p) {
    GameObject& door = Node(room, std::move(name), hinge, yaw);
    const Vector3 leafCentre{kDoorWidth / 2, kDoorHeight / 2, -Layout::kWall / 2};
    const Vector3 leafSize{kLeafWidth, kDoorHeight, kLeafThickness};
    auto& collider = door.AddComponent<engine::BoxCollider>();
    collider.center = leafCentre;
    collider.size = leafSize;
    // It swings, so agents path around it where it stands instead of through the bake.
    auto& obstacle = door.AddComponent<engine::NavObstacle>();
    obstacle.center = leafCentre;
    obstacle.size = leafSize;
    Piece(door, "Leaf", leafCentre, leafSize, p.wood);
    Piece(door, "Handle", {kDoorWidth - 0.1f, kHandleHeight, -Layout::kWall / 2},
          {0.05f, 0.05f, 0.2f}, p.metal);
    for (int i = 0; i < signs; ++i) {
        MaterialPtr plate = Paint(("Sign " + std::to_string(i + 1)).c_str(), p.sign->color);
        plate->mainTexture = NumberTexture(i + 1);
        GameObject& sign = Piece(door, "Number " + std::to_string(i + 1),
                                 {kDoorWidth / 2, 2.9f, -Layout::kWall / 2 - 0.025f},
                                 {0.35f, 0.2f, 0.01f}, std::move(plate));
        sign.SetActive(false);
    }
    auto& script = door.AddComponent<DoorScript>();
    script.OpenEulerAngle = openEuler;
    return script;
}

// The room's inside is drawn from the hallway only through its doorway, and while the door is
// shut only through the slivers beside the leaf.
void BuildZone(GameObject& room, DoorScript& door) {
    auto& zone = room.AddComponent<engine::RenderZone>();
    zone.center = {0, Layout::kHeight / 2, Layout::kDepth / 2};
    zone.size = {Layout::kWidth, Layout::kHeight, Layout::kDepth};
    GameObject& doorway = Node(room, "Doorway", {Layout::kEntranceCentre.x, 0, -Layout::kWall / 2});
    auto& portal = doorway.AddComponent<engine::Portal>();
    portal.zone = &zone;
    constexpr float half = kDoorWidth / 2;
    portal.opening = {{-half, 0}, {half, kDoorHeight}};
    portal.leaf = &door.transform();
    portal.shutRotation = door.transform().localRotation;
    constexpr float gap = (kDoorWidth - kLeafWidth) / 2 + 0.01f;
    portal.gapsWhenShut = {{{-half, 0}, {-half + gap, kDoorHeight}},
                           {{half - gap, 0}, {half, kDoorHeight}}};
}

// Blend shape 0 pulls the blanket down to the foot of the bed in folds.
engine::SkinnedMeshRenderer& BuildBed(GameObject& room, const Palette& p) {
    GameObject& bed = Solid(room, "Bed", {-1.6f, 0.36f, 4.9f}, {1.5f, 0.72f, 2.1f}, p.darkWood);
    Piece(bed, "Mattress", {0, 0.43f, 0}, {1.4f, 0.14f, 2.0f}, p.fabric);
    Piece(bed, "Pillow", {0, 0.57f, 0.75f}, {0.7f, 0.14f, 0.4f}, p.fabric);
    GameObject& blanket = Node(bed, "Blanket", {0, 0.51f, -0.2f});
    constexpr float halfLength = 0.8f;
    auto mesh = engine::Mesh::Plane({1.5f, 2 * halfLength}, 8);
    mesh->name = "Blanket";
    mesh->AddBlendShape("Unmade", [](const engine::MeshVertex& v) {
        const float z = v.position.z;
        const float bunched = -halfLength + (z + halfLength) * 0.35f;
        const float folds = 0.14f + 0.07f * std::sin(9 * v.position.x) * std::sin(11 * z);
        return engine::BlendShapeDelta{{0, folds, bunched - z}, {0, 0, 0}};
    });
    auto& renderer = blanket.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetSharedMesh(std::move(mesh));
    renderer.SetSharedMaterial(p.blanket);
    return renderer;
}

// Blend shape 0 draws the blinds up under the top of the window.
engine::SkinnedMeshRenderer& BuildBlinds(GameObject& room, const Palette& p) {
    GameObject& blinds = Node(room, "Blinds", {1.0f, kWindowCentre, Layout::kDepth - 0.04f});
    constexpr float halfHeight = 0.85f;
    auto mesh = engine::Mesh::Box({1.7f, 2 * halfHeight, 0.02f});
    mesh->name = "Blinds";
    mesh->AddBlendShape("Open", [](const engine::MeshVertex& v) {
        return engine::BlendShapeDelta{{0, (halfHeight - v.position.y) * 0.85f, 0}, {0, 0, 0}};
    });
    auto& renderer = blinds.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetSharedMesh(std::move(mesh));
    renderer.SetSharedMaterial(p.blinds);
    return renderer;
}

// Four legs, a seat and a back; the chair faces its +Z.
void BuildChair(GameObject& parent, std::string name, Vector3 position, float yaw,
                const Palette& p) {
    GameObject& chair = Node(parent, std::move(name), position, yaw);
    auto& collider = chair.AddComponent<engine::BoxCollider>();
    collider.center = {0, 0.65f, -0.02f};
    collider.size = {0.55f, 1.3f, 0.55f};
    Piece(chair, "Seat", {0, 0.65f, 0}, {0.52f, 0.05f, 0.52f}, p.wood);
    Piece(chair, "Back", {0, 1.0f, -0.235f}, {0.52f, 0.66f, 0.05f}, p.wood);
    int leg = 1;
    for (const float x : {-0.22f, 0.22f})
        for (const float z : {-0.22f, 0.22f})
            Piece(chair, "Leg " + std::to_string(leg++), {x, 0.32f, z}, {0.05f, 0.64f, 0.05f},
                  p.wood);
}

// A tall candle in its holder, its flame lit: a bright tongue in a soft halo, and the warm light
// it throws on the table and the walls.
void BuildCandle(GameObject& table, RoomScript& script, float top, const Palette& p) {
    GameObject& candle = Node(table, "Candle", {0.15f, top, -0.1f});
    Draw(Node(candle, "Holder", {0, 0.01f, 0}), engine::Mesh::Cylinder(0.07f, 0.02f, 16), p.sign);
    Draw(Node(candle, "Wax", {0, 0.17f, 0}), engine::Mesh::Cylinder(0.04f, 0.3f, 12), p.candle);
    GameObject& flame = Node(candle, "Flame", {0, 0.38f, 0});
    GameObject& tongue = Node(flame, "Tongue", {0, 0, 0});
    Draw(tongue, engine::Mesh::Sphere(0.032f, 10, 8), p.flame);
    tongue.transform().localScale = {1, 2.4f, 1};
    Draw(Node(flame, "Halo", {0, 0, 0}), engine::Mesh::Sphere(0.16f, 16, 12), p.halo);
    auto& light = flame.AddComponent<engine::Light>();
    light.color = {1, 0.7f, 0.4f, 1};
    light.intensity = 2;
    light.range = 4;
    script.TheCandle = &candle.transform();
}

void BuildTable(GameObject& room, RoomScript& script, const Palette& p) {
    const Vector3 centre{1.4f, 0, 3.6f};
    constexpr float top = 1.09f;
    GameObject& table = Node(room, "Table", centre);
    auto& collider = table.AddComponent<engine::BoxCollider>();
    collider.center = {0, top / 2, 0};
    collider.size = {1.1f, top, 0.8f};
    Piece(table, "Top", {0, top - 0.03f, 0}, {1.1f, 0.06f, 0.8f}, p.wood);
    int leg = 1;
    for (const float x : {-0.5f, 0.5f})
        for (const float z : {-0.34f, 0.34f})
            Piece(table, "Leg " + std::to_string(leg++), {x, (top - 0.06f) / 2, z},
                  {0.06f, top - 0.06f, 0.06f}, p.wood);

    GameObject& chairs = Node(room, "Chairs", centre);
    BuildChair(chairs, "Chair 1", {-0.8f, 0, 0}, 90, p);
    BuildChair(chairs, "Chair 2", {0.8f, 0, 0}, -90, p);
    script.TheChairs = &chairs.transform();

    BuildCandle(table, script, top, p);

    GameObject& oranges = Node(table, "Oranges", {-0.3f, top, 0.15f});
    Draw(Node(oranges, "Bowl", {0, 0.04f, 0}), engine::Mesh::Cylinder(0.17f, 0.08f, 16),
         p.porcelain);
    const std::array<Vector3, 3> fruit{
        {{-0.07f, 0.14f, 0}, {0.07f, 0.14f, 0.03f}, {0, 0.14f, -0.08f}}};
    for (size_t i = 0; i < fruit.size(); ++i)
        Draw(Node(oranges, "Orange " + std::to_string(i + 1), fruit[i]),
             engine::Mesh::Sphere(0.065f, 12, 8), p.orange);
    script.TheOranges = &oranges.transform();
}

// Beside the head of the bed, in sight from the entrance over the foot of the bed; the clock
// faces its +Z, toward the entrance, where its display text is placed.
void BuildNightstand(GameObject& room, RoomScript& script, const Palette& p) {
    Solid(room, "Nightstand", {-0.55f, 0.36f, 5.55f}, {0.55f, 0.72f, 0.55f}, p.wood);
    // The display sits on its face at (0, 0.097, 0.13) in its own axes.
    GameObject& clock = Node(room, "Clock", {-0.55f, 0.72f, 5.55f}, 180);
    Piece(clock, "Body", {0, 0.1f, 0.04f}, {0.36f, 0.2f, 0.17f}, p.plastic);
    script.TheClock = &clock.transform();
}

// The TV's first child is the screen that shows the static.
void BuildTV(GameObject& room, RoomScript& script, const Palette& p) {
    Solid(room, "Dresser", {2.2f, 0.575f, 5.0f}, {0.6f, 1.15f, 1.4f}, p.darkWood);
    GameObject& tv = Node(room, "TV", {2.2f, 1.55f, 5.0f}, -90);
    Draw(tv, engine::Mesh::Box({1.1f, 0.7f, 0.1f}), p.plastic);
    Piece(tv, "Static", {0, 0, 0.055f}, {1.0f, 0.6f, 0.005f}, p.screen);
    Piece(tv, "Stand", {0, -0.38f, 0}, {0.35f, 0.06f, 0.22f}, p.plastic);
    script.TheTV = &tv;
}

// The microwave's display sits on its front at (-0.53, 0.407, 0.406) in its own axes, beside
// the door. The microwave stands at the counter's far end, the bread at its near end, so that
// neither hides the other from the entrance.
void BuildCounter(GameObject& room, RoomScript& script, const Palette& p) {
    constexpr float top = 1.3f;
    Solid(room, "Counter", {-2.1f, top / 2, 2.3f}, {0.8f, top, 1.6f}, p.wood);
    GameObject& microwave = Node(room, "Microwave", {-2.28f, top, 2.24f}, 90);
    Piece(microwave, "Body", {-0.42f, 0.325f, 0.11f}, {0.81f, 0.65f, 0.58f}, p.metal);
    Piece(microwave, "Door", {-0.21f, 0.325f, 0.401f}, {0.36f, 0.45f, 0.005f}, p.screen);
    script.TheMicrowave = &microwave;

    GameObject& bread = Node(room, "Bread", {-2.0f, top, 1.75f});
    Piece(bread, "Loaf", {0, 0.09f, 0}, {0.22f, 0.18f, 0.4f}, p.bread);
    Piece(bread, "Roll", {-0.2f, 0.06f, 0.05f}, {0.14f, 0.12f, 0.16f}, p.bread);
    script.TheBread = &bread.transform();
}

constexpr float kMirrorHeight = 2.3f;

// Shards on the floor below the mirror, and dark cracks running out from where it was struck,
// just before its glass.
void BuildBrokenGlass(GameObject& room, RoomScript& script, const Palette& p) {
    GameObject& glass = Node(room, "BrokenGlass", {2.2f, 0, 1.2f});
    const std::array<Vector3, 5> shards{{{0.05f, 0.005f, 0.1f},
                                         {-0.2f, 0.005f, -0.05f},
                                         {-0.05f, 0.005f, 0.3f},
                                         {0.12f, 0.005f, -0.25f},
                                         {-0.3f, 0.005f, 0.2f}}};
    for (size_t i = 0; i < shards.size(); ++i)
        Piece(glass, "Shard " + std::to_string(i + 1), shards[i], {0.12f, 0.006f, 0.07f}, p.glass);
    // The struck point, a little off the middle; each crack is a line from it at its angle in
    // the mirror's plane, of its length.
    const Vector3 struck{0.265f, kMirrorHeight + 0.12f, -0.08f};
    const std::array<std::pair<float, float>, 9> cracks{{{0, 0.42f},
                                                         {35, 0.5f},
                                                         {80, 0.38f},
                                                         {125, 0.55f},
                                                         {165, 0.45f},
                                                         {205, 0.6f},
                                                         {250, 0.3f},
                                                         {290, 0.33f},
                                                         {330, 0.35f}}};
    GameObject& cracked = Node(glass, "Cracks", struck);
    for (size_t i = 0; i < cracks.size(); ++i) {
        const auto [angle, length] = cracks[i];
        GameObject& line = Node(cracked, "Crack " + std::to_string(i + 1), {0, 0, 0});
        line.transform().SetLocalEulerAngles({angle, 0, 0});
        Piece(line, "Line", {0, length / 2, 0}, {0.004f, length, 0.012f}, p.crack);
    }
    Piece(cracked, "Ring", {0, 0, 0}, {0.004f, 0.1f, 0.1f}, p.crack);
    script.TheBrokenGlass = &glass.transform();
}

void BuildBathroom(GameObject& room, RoomScript& script, const Palette& p) {
    Solid(room, "Toilet", {2.2f, 0.29f, 0.38f}, {0.5f, 0.58f, 0.7f}, p.porcelain);
    Solid(room, "Sink", {2.25f, 1.15f, 1.2f}, {0.5f, 0.2f, 0.6f}, p.porcelain);

    Mirror(room, {2.48f, kMirrorHeight, 1.2f}, -90);
    BuildBrokenGlass(room, script, p);
}

// A light on the ceiling with its fixture.
void BuildLight(GameObject& room, std::string name, Vector3 position, float intensity, float range,
                bool bathroom, const Palette& p) {
    GameObject& go = Node(room, std::move(name), position);
    auto& light = go.AddComponent<engine::Light>();
    light.intensity = intensity;
    light.range = range;
    light.color = {1, 0.92f, 0.8f, 1};
    go.AddComponent<LightScript>().BathroomLight = bathroom;
    Piece(go, "Fixture", {0, 0.13f, 0}, {0.45f, 0.08f, 0.45f}, p.lamp);
}

// A trigger volume placed at `origin`, its box at `centre` in the volume's own space.
TriggerAreaScript& BuildArea(GameObject& room, std::string name, Vector3 origin, Vector3 centre,
                             Vector3 size) {
    GameObject& go = Node(room, std::move(name), origin);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.center = centre;
    box.size = size;
    auto& area = go.AddComponent<TriggerAreaScript>();
    area.EnterTrigger = true;
    return area;
}

// The whole room, the bathroom, and the spot before the bathroom door where the hiding intruder
// waits for Rudire: he stands at (2.291, 0, 1.211) in that volume's space, inside the bathroom.
void BuildAreas(GameObject& room) {
    constexpr float h = Layout::kHeight;
    // Covers the whole floor plan, the bathroom included, so a position in the bathroom lies in
    // both this volume and the next.
    BuildArea(room, "RoomArea", {0, 0, 0}, {0, h / 2, Layout::kDepth / 2},
              {Layout::kWidth, h, Layout::kDepth});
    BuildArea(room, "BathroomArea", {0, 0, 0}, {1.7f, h / 2, 1.15f}, {1.6f, h, 2.3f}).BathroomTAS =
        true;
    // The origin is offset so that the intruder's place in this volume's space falls at x -0.691 +
    // 2.291 = 1.6 and z 0.389 + 1.211 = 1.6. The box itself is centred at x 0.3 and z 1.6,
    // spanning z 1.0 to 2.2, the width of the bathroom door. Moving the origin moves both.
    BuildArea(room, "HideArea", {-0.691f, 0, 0.389f}, {0.991f, 1, 1.211f}, {1, 2, 1.2f})
        .DaduzoHideTAS = true;
}

// Where Rudire and the intruder are put when she is caught here: she in the middle of the room
// facing the entrance, he just inside it facing her, far enough apart that he has steps to take
// at her before she is within his reach. They sit two levels below the room.
void BuildStandPoints(GameObject& room) {
    GameObject& points = Node(room, "StandPoints", {0, 0, 0});
    Node(points, "RudirePoint", {-0.2f, 0, 3.5f}, 180).AddComponent<StandPoint>().RudirePoint =
        true;
    Node(points, "EntityPoint", {-1.45f, 0, 0.6f}, 0).AddComponent<StandPoint>();
}

// Spot 0 by the table and its candle, 1 before the TV, 2 under the blinds, 3 by the bed, 4 in the
// bathroom below the mirror.
engine::Transform& BuildGiftSpots(GameObject& room) {
    GameObject& spots = Node(room, "GiftSpots", {0, 0, 0});
    // The position in this list is the spot's number and its child index, so reordering the
    // entries renumbers the spots. A list shorter than kGiftSpots would still compile, so add an
    // entry when raising that constant.
    const std::array<std::pair<Vector3, float>, Layout::kGiftSpots> places{{
        {{1.4f, 0, 2.9f}, 0},
        {{1.6f, 0, 4.6f}, 90},
        {{1.0f, 0, 5.5f}, 180},
        {{-0.5f, 0, 4.3f}, -90},
        {{1.5f, 0, 0.6f}, 90},
    }};
    for (size_t i = 0; i < places.size(); ++i)
        Node(spots, "GiftSpot " + std::to_string(i), places[i].first, places[i].second);
    return spots.transform();
}

}  // namespace

RoomScript& BuildGuestRoom(engine::Scene& scene, int roomIndex, Vector3 position, float yaw,
                           engine::Transform* parent) {
    const Palette p = MakePalette();
    GameObject& room = scene.CreateObject("Guest Room " + std::to_string(roomIndex + 1), parent);
    room.transform().localPosition = position;
    room.transform().SetLocalEulerAngles({0, yaw, 0});
    auto& script = room.AddComponent<RoomScript>();
    script.RoomIndexNo = roomIndex;

    BuildShell(room, p);
    script.MainDoor =
        &BuildDoor(room, "MainDoor", {Layout::kEntranceCentre.x - kDoorWidth / 2, 0, 0}, 0,
                   {0, -90, 0}, Layout::kNumberSigns, p);
    BuildZone(room, *script.MainDoor);
    script.BathroomDoor =
        &BuildDoor(room, "BathroomDoor", {0.85f + Layout::kWall / 2, 0, 2.2f}, 90, {0, 0, 0}, 0, p);
    Piece(room, "LightSwitch", {-0.6f, 1.9f, 0.01f}, {0.12f, 0.17f, 0.02f}, p.porcelain)
        .AddComponent<LightswitchScript>();
    script.TheBed = &BuildBed(room, p);
    script.TheBlinds = &BuildBlinds(room, p);
    BuildTable(room, script, p);
    BuildNightstand(room, script, p);
    BuildTV(room, script, p);
    BuildCounter(room, script, p);
    BuildBathroom(room, script, p);
    Solid(room, "SecondBox", {0.1f, 0.22f, 5.45f}, {0.44f, 0.44f, 0.44f}, p.cardboard)
        .AddComponent<ABox>();
    BuildLight(room, "RoomLight", {0, Layout::kHeight - 0.2f, 3.2f}, kRoomLightIntensity, 8, false,
               p);
    BuildLight(room, "BathroomLight", {1.7f, Layout::kHeight - 0.2f, 1.15f},
               kBathroomLightIntensity, 4, true, p);
    BuildAreas(room);
    BuildStandPoints(room);
    script.PotentialGiftLocations = &BuildGiftSpots(room);
    return script;
}

std::vector<engine::TexturePtr> MakeStaticTextures() {
    std::vector<engine::TexturePtr> frames;
    // Its own generator: the game's seeded one must not move for a texture.
    uint32_t state = 0x5eed1234u;
    // The generator's state carries on from one frame to the next, so the frames differ, while the
    // fixed start makes every call return the same set.
    for (int f = 0; f < kStaticFrames; ++f) {
        auto tex = std::make_shared<engine::Texture>();
        tex->name = "Static " + std::to_string(f);
        tex->width = kStaticWidth;
        tex->height = kStaticHeight;
        tex->pixels.resize(static_cast<size_t>(kStaticWidth * kStaticHeight) * 4);
        for (size_t i = 0; i < tex->pixels.size(); i += 4) {
            // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The grey is
            // taken from the top byte because the low bits of such a generator repeat after short
            // periods.
            state = state * 1664525u + 1013904223u;
            const auto grey = static_cast<unsigned char>(state >> 24);
            tex->pixels[i] = tex->pixels[i + 1] = tex->pixels[i + 2] = grey;
            tex->pixels[i + 3] = 255;
        }
        frames.push_back(std::move(tex));
    }
    return frames;
}

}  // namespace rudire::content
