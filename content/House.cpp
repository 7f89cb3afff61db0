#include "content/House.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "content/Figure.hpp"
#include "content/GuestRoom.hpp"
#include "engine/core/Scene.hpp"
#include "engine/nav/NavObstacle.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/puzzle/RoomScript.hpp"
#include "game/world/ClosetDoorScript.hpp"
#include "game/world/DoorScript.hpp"

namespace rudire::content {

namespace {

using engine::GameObject;
using engine::MaterialPtr;
using engine::Vector3;

constexpr float kWall = GuestRoomLayout::kWall;
constexpr float kHeight = GuestRoomLayout::kHeight;
// Built to the size of its people, who stand about 2.5 and 3.1 tall.
constexpr float kDoorHeight = GuestRoomLayout::kDoorHeight;
constexpr float kLeafThickness = 0.05f;
constexpr float kHallHalfWidth = 1.3f;
constexpr float kHallSouth = -30.8f;
constexpr float kFrontWallZ = 20.85f;

// Guest rooms open onto the hallway, even indices on the east side and odd ones on the west,
// counting from the sitting room. Where a room stands, its front wall is the hallway's wall.
constexpr float kFirstEastRoom = -26.5f;
constexpr float kFirstWestRoom = -22.5f;
constexpr float kRoomPitch = 8.0f;
constexpr float kRoomHalfSpan = GuestRoomLayout::kWidth / 2 + kWall;

struct Span {
    float min, max;
    float size() const { return max - min; }
    float mid() const { return (min + max) / 2; }
};

struct Materials {
    MaterialPtr wall, floor, ceiling, door, brass, upholstery, wood, linen, blanket, porch, cover,
        ink;
};

Materials MakeMaterials() {
    return {
        .wall = Paint("HouseWall", {0.7f, 0.66f, 0.58f, 1}),
        .floor = Paint("HouseFloor", {0.4f, 0.28f, 0.18f, 1}),
        .ceiling = Paint("HouseCeiling", {0.88f, 0.88f, 0.86f, 1}),
        .door = Paint("HouseDoor", {0.42f, 0.27f, 0.15f, 1}),
        .brass = Paint("HouseBrass", {0.8f, 0.65f, 0.3f, 1}),
        .upholstery = Paint("ArmchairCloth", {0.35f, 0.42f, 0.3f, 1}),
        .wood = Paint("HouseWood", {0.5f, 0.34f, 0.2f, 1}),
        .linen = Paint("BedLinen", {0.93f, 0.92f, 0.9f, 1}),
        .blanket = Paint("BedQuilt", {0.5f, 0.25f, 0.4f, 1}),
        .porch = Paint("PorchStone", {0.45f, 0.45f, 0.47f, 1}),
        .cover = Paint("BookCover", {0.45f, 0.1f, 0.1f, 1}),
        .ink = Paint("Ink", {0.15f, 0.13f, 0.2f, 1}),
    };
}

GameObject& Hinge(GameObject& parent, const char* name, Vector3 position, float yaw) {
    GameObject& go = AddPart(parent, name, position);
    go.transform().SetLocalEulerAngles({0, yaw, 0});
    return go;
}

void AddBoxMesh(GameObject& go, Vector3 size, MaterialPtr material) {
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.sharedMesh = engine::Mesh::Box(size);
    renderer.SetSharedMaterial(std::move(material));
}

// A box filling the given ranges of the parent's axes, seen but not touched.
GameObject& Block(GameObject& parent, std::string name, Span x, Span y, Span z,
                  MaterialPtr material) {
    GameObject& go = AddPart(parent, name.c_str(), {x.mid(), y.mid(), z.mid()});
    AddBoxMesh(go, {x.size(), y.size(), z.size()}, std::move(material));
    return go;
}

// A block that stops Rudire and that the navigation mesh is baked from.
GameObject& Solid(GameObject& parent, std::string name, Span x, Span y, Span z,
                  MaterialPtr material) {
    GameObject& go = Block(parent, std::move(name), x, y, z, std::move(material));
    go.AddComponent<engine::BoxCollider>().size = {x.size(), y.size(), z.size()};
    return go;
}

// A floor whose top is at y = 0, and the ceiling over it, which is only seen.
void Area(GameObject& parent, const std::string& name, Span x, Span z, const Materials& m) {
    Solid(parent, name + "Floor", x, {-0.1f, 0}, z, m.floor);
    Block(parent, name + "Ceiling", x, {kHeight, kHeight + 0.1f}, z, m.ceiling);
}

enum class Along { X, Z };

// A piece of wall on the line `at`, over `s` along the line and `y` in height.
void WallPiece(GameObject& parent, const std::string& name, Along along, float at, Span s, Span y,
               const Materials& m) {
    const Span across{at - kWall / 2, at + kWall / 2};
    if (along == Along::X) {
        Solid(parent, name, s, y, across, m.wall);
    } else {
        Solid(parent, name, across, y, s, m.wall);
    }
}

// A full-height wall on the line `at` across `extent`, left open over each gap. Gaps are given
// in order along the wall.
void Wall(GameObject& parent, const std::string& name, Along along, float at, Span extent,
          const std::vector<Span>& gaps, const Materials& m) {
    int piece = 0;
    auto build = [&](Span s) {
        if (s.size() > 0)
            WallPiece(parent, name + " " + std::to_string(++piece), along, at, s, {0, kHeight}, m);
    };
    float from = extent.min;
    for (const Span& gap : gaps) {
        build({from, gap.min});
        from = gap.max;
    }
    build({from, extent.max});
}

// A wall with one doorway, closed above the door.
void WallWithDoorway(GameObject& parent, const std::string& name, Along along, float at,
                     Span extent, Span doorway, const Materials& m) {
    Wall(parent, name, along, at, extent, {doorway}, m);
    WallPiece(parent, name + " Lintel", along, at, doorway, {kDoorHeight, kHeight}, m);
}

// A leaf hinged at its object's origin and reaching `width` along the object's +X (or -X),
// its collider also an obstacle where it stands, since it swings.
GameObject& Leaf(GameObject& parent, const char* name, Vector3 hinge, float yaw, float width,
                 const Materials& m) {
    GameObject& door = Hinge(parent, name, hinge, yaw);
    const Vector3 centre{width / 2, kDoorHeight / 2, 0};
    const Vector3 size{std::abs(width), kDoorHeight - 0.02f, kLeafThickness};
    auto& collider = door.AddComponent<engine::BoxCollider>();
    collider.center = centre;
    collider.size = size;
    auto& obstacle = door.AddComponent<engine::NavObstacle>();
    obstacle.center = centre;
    obstacle.size = size;
    AddShape(door, "Panel", engine::Mesh::Box(size), centre, m.door);
    AddShape(door, "Handle", engine::Mesh::Box({0.05f, 0.05f, 0.2f}), {width * 0.92f, 1.5f, 0},
             m.brass);
    return door;
}

// Sitting room and passage are one open space; the bedroom door is in the passage's south wall
// and the closet's at its east end.
constexpr Span kBedroomDoorway{3.15f, 4.45f};
constexpr Span kClosetDoorway{-33.0f, -31.8f};
constexpr float kPassageSouthWall = -34.05f;
constexpr float kPassageEndWall = 9.35f;

void BuildSouthWing(GameObject& house, const Materials& m) {
    Area(house, "SittingRoom", {-4.3f, 2.7f}, {-36.7f, kHallSouth}, m);
    Area(house, "Passage", {2.7f, 9.4f}, {-34.1f, kHallSouth}, m);
    Area(house, "Bedroom", {-1.1f, 6.6f}, {-43.3f, -36.7f}, m);
    Area(house, "BedroomWing", {2.6f, 6.6f}, {-36.7f, -34.1f}, m);
    Area(house, "Closet", {9.3f, 11.5f}, {-33.4f, -31.4f}, m);

    Wall(house, "SittingRoomNorthWall", Along::X, -30.85f, {-4.3f, -kHallHalfWidth}, {}, m);
    Wall(house, "PassageNorthWall", Along::X, -30.85f, {kHallHalfWidth, 9.4f}, {}, m);
    Wall(house, "SittingRoomWestWall", Along::Z, -4.25f, {-36.7f, kHallSouth}, {}, m);
    Wall(house, "SittingRoomSouthWall", Along::X, -36.65f, {-4.3f, 2.7f}, {}, m);
    Wall(house, "SittingRoomEastWall", Along::Z, 2.65f, {-36.7f, -34.0f}, {}, m);
    WallWithDoorway(house, "PassageSouthWall", Along::X, kPassageSouthWall, {2.6f, 9.4f},
                    kBedroomDoorway, m);
    WallWithDoorway(house, "PassageEndWall", Along::Z, kPassageEndWall, {-34.1f, kHallSouth},
                    kClosetDoorway, m);
    Wall(house, "BedroomWestWall", Along::Z, -1.05f, {-43.3f, -36.7f}, {}, m);
    Wall(house, "BedroomSouthWall", Along::X, -43.25f, {-1.1f, 6.6f}, {}, m);
    Wall(house, "BedroomEastWall", Along::Z, 6.55f, {-43.3f, -34.1f}, {}, m);
    Wall(house, "ClosetNorthWall", Along::X, -31.45f, {9.4f, 11.5f}, {}, m);
    Wall(house, "ClosetSouthWall", Along::X, -33.35f, {9.4f, 11.5f}, {}, m);
    Wall(house, "ClosetBackWall", Along::Z, 11.45f, {-33.4f, -31.4f}, {}, m);
}

// Hinged at the doorway's east side, it swings a quarter turn into the bedroom and lies along
// the wing's corridor, clear of the way in.
DoorScript& BuildBedroomDoor(GameObject& house, const Materials& m) {
    const float width = kBedroomDoorway.size() - 0.06f;
    GameObject& leaf = Leaf(house, "RudireDoor",
                            {kBedroomDoorway.max - 0.03f, 0, kPassageSouthWall}, 180, width, m);
    auto& door = leaf.AddComponent<DoorScript>();
    door.OpenEulerAngle = {0, 90, 0};
    return door;
}

// Hinged at the doorway's north side and reaching south across it. It opens outward, past a
// quarter turn, to lie toward the passage's north wall: the way out of the closet stays clear.
ClosetDoorScript& BuildClosetDoor(GameObject& house, const Materials& m) {
    const float width = kClosetDoorway.size() - 0.03f;
    GameObject& leaf =
        Leaf(house, "ClosetDoor", {kPassageEndWall, 0, kClosetDoorway.max}, -90, -width, m);
    return leaf.AddComponent<ClosetDoorScript>();
}

bool OnEastSide(int roomIndex) {
    return roomIndex % 2 == 0;
}

// The middle of the room's front wall, on the hallway's wall line.
Vector3 RoomPlace(int roomIndex) {
    const bool east = OnEastSide(roomIndex);
    const float z = (east ? kFirstEastRoom : kFirstWestRoom) + kRoomPitch * (roomIndex / 2);
    return {east ? kHallHalfWidth + kWall : -kHallHalfWidth - kWall, 0, z};
}

// Where the rooms of one side stand along the hallway, from the south.
std::vector<Span> RoomSpans(bool east) {
    std::vector<Span> spans;
    for (int i = east ? 0 : 1; i < house::kGuestRooms; i += 2) {
        const float z = RoomPlace(i).z;
        spans.push_back({z - kRoomHalfSpan, z + kRoomHalfSpan});
    }
    return spans;
}

void BuildHallway(GameObject& house, const Materials& m) {
    const Span length{kHallSouth, kFrontWallZ - kWall / 2};
    Area(house, "Hallway", {-kHallHalfWidth - kWall, kHallHalfWidth + kWall},
         {kHallSouth, kFrontWallZ + kWall / 2}, m);
    Wall(house, "HallwayEastWall", Along::Z, kHallHalfWidth + kWall / 2, length, RoomSpans(true),
         m);
    Wall(house, "HallwayWestWall", Along::Z, -kHallHalfWidth - kWall / 2, length, RoomSpans(false),
         m);
    Solid(house, "Porch", {-2, 2}, {house::kPorchLevel - 0.1f, house::kPorchLevel},
          {kFrontWallZ + kWall / 2, 23}, m.porch);
}

constexpr Span kFrontDoorway{-0.6f, 0.6f};

// The hinge on the west side rests a quarter turn short of the open yaw, so that opening swings
// the leaf into the hallway.
engine::Transform& BuildFrontDoor(GameObject& house, const Materials& m) {
    WallWithDoorway(house, "FrontWall", Along::X, kFrontWallZ,
                    {-kHallHalfWidth - kWall, kHallHalfWidth + kWall}, kFrontDoorway, m);
    GameObject& hinge = Hinge(house, "FrontDoor", {kFrontDoorway.min, 0, kFrontWallZ},
                              house::kFrontDoorOpenYaw - 90);
    GameObject& leaf = AddPart(hinge, "FrontDoorLeaf", {0, 0, 0});
    leaf.transform().SetPosition({kFrontDoorway.mid(), kDoorHeight / 2, kFrontWallZ});
    leaf.transform().SetRotation({1, 0, 0, 0});
    const Vector3 size{kFrontDoorway.size() - 0.02f, kDoorHeight - 0.02f, kLeafThickness};
    AddBoxMesh(leaf, size, m.door);
    leaf.AddComponent<engine::BoxCollider>().size = size;
    return hinge.transform();
}

// Facing yaw 0 from its place, up the hallway; the back and arms are solid with the seat.
void BuildArmchair(GameObject& house, const Materials& m) {
    GameObject& chair = AddPart(house, "RudireChair", house::kRudireChair);
    auto& collider = chair.AddComponent<engine::BoxCollider>();
    collider.center = {0, 0.5f, -0.05f};
    collider.size = {1.0f, 1.0f, 1.0f};
    Block(chair, "Seat", {-0.38f, 0.38f}, {0, 0.66f}, {-0.38f, 0.45f}, m.upholstery);
    Block(chair, "Back", {-0.5f, 0.5f}, {0, 1.6f}, {-0.55f, -0.36f}, m.upholstery);
    Block(chair, "ArmLeft", {-0.5f, -0.38f}, {0, 1.0f}, {-0.38f, 0.45f}, m.upholstery);
    Block(chair, "ArmRight", {0.38f, 0.5f}, {0, 1.0f}, {-0.38f, 0.45f}, m.upholstery);
}

// Its head against the bedroom's south wall, with her bedside just east of it.
void BuildBed(GameObject& house, const Materials& m) {
    GameObject& bed =
        Solid(house, "RudireBed", {-0.9f, 0.9f}, {0, 0.72f}, {-43.15f, -40.45f}, m.wood);
    Block(bed, "Mattress", {-0.85f, 0.85f}, {0.36f, 0.58f}, {-1.3f, 1.3f}, m.linen);
    Block(bed, "Pillow", {-0.6f, 0.6f}, {0.58f, 0.72f}, {-1.25f, -0.85f}, m.linen);
    Block(bed, "Quilt", {-0.88f, 0.88f}, {0.58f, 0.65f}, {-0.75f, 1.32f}, m.blanket);
}

// Her cabinet before the chair, and on it the guest book open at the week: names written down
// the left page, and tonight's page on the right empty but for its ruled lines.
void BuildGuestBook(GameObject& house, const Materials& m) {
    const Vector3 at{0, 0.75f, -33.85f};
    Solid(house, "SideCabinet", {at.x - 0.3f, at.x + 0.3f}, {0, at.y}, {at.z - 0.3f, at.z + 0.3f},
          m.wood);
    GameObject& book = AddPart(house, "GuestBook", at);
    Block(book, "Cover", {-0.3f, 0.3f}, {0, 0.02f}, {-0.21f, 0.21f}, m.cover);
    Block(book, "LeftPage", {-0.28f, -0.01f}, {0.02f, 0.035f}, {-0.19f, 0.19f}, m.linen);
    Block(book, "RightPage", {0.01f, 0.28f}, {0.02f, 0.035f}, {-0.19f, 0.19f}, m.linen);
    constexpr int kRows = 7;
    for (int row = 0; row < kRows; ++row) {
        const float z = 0.15f - row * 0.05f;
        const std::string n = std::to_string(row + 1);
        const float written = 0.1f + 0.03f * static_cast<float>((row * 5) % 4);
        Block(book, "Name " + n, {-0.26f, -0.26f + written}, {0.035f, 0.037f}, {z, z + 0.012f},
              m.ink);
        Block(book, "Rule " + n, {0.03f, 0.26f}, {0.035f, 0.036f}, {z, z + 0.003f}, m.ink);
    }
}

// The side table that the first gift is set down on: a square top on a post and a foot.
void BuildGiftTable(GameObject& house, const Materials& m) {
    constexpr float top = kGiftTableTop;
    GameObject& table = AddPart(house, "GiftTable", house::kFirstGiftSpot);
    auto& collider = table.AddComponent<engine::BoxCollider>();
    collider.size = {0.7f, top, 0.7f};
    collider.center = {0, top / 2, 0};
    Block(table, "Top", {-0.35f, 0.35f}, {top - 0.05f, top}, {-0.35f, 0.35f}, m.wood);
    Block(table, "Post", {-0.06f, 0.06f}, {0.05f, top - 0.05f}, {-0.06f, 0.06f}, m.wood);
    Block(table, "Foot", {-0.3f, 0.3f}, {0, 0.05f}, {-0.3f, 0.3f}, m.wood);
}

void BuildGuestRooms(GameObject& house, House& built) {
    for (int i = 0; i < house::kGuestRooms; ++i) {
        const float yaw = OnEastSide(i) ? 90.0f : -90.0f;
        built.rooms.push_back(
            &BuildGuestRoom(house.scene(), i, RoomPlace(i), yaw, &house.transform()));
    }
}

void BuildMainLights(GameObject& house, House& built) {
    const Vector3 places[] = {{0.5f, 0, -33.8f}, {0, 0, -20},       {0, 0, 18.5f},
                              {0, 0, -2},        {2.8f, 0, -39.8f}, {7.5f, 0, -32.4f}};
    int index = 0;
    for (Vector3 at : places) {
        at.y = kHeight - 0.2f;
        GameObject& go = AddPart(house, ("MainLight " + std::to_string(index++)).c_str(), at);
        auto& light = go.AddComponent<engine::Light>();
        light.color = {1, 0.9f, 0.75f, 1};
        light.intensity = 2.5f;
        light.range = 12;
        built.mainLights.push_back(&light);
    }
}

}  // namespace

House BuildHouse(engine::Scene& scene) {
    const Materials m = MakeMaterials();
    GameObject& root = scene.CreateObject("House");
    House built;
    built.root = &root;
    BuildSouthWing(root, m);
    built.rudireDoor = &BuildBedroomDoor(root, m);
    built.closet = &BuildClosetDoor(root, m);
    BuildHallway(root, m);
    built.frontDoor = &BuildFrontDoor(root, m);
    BuildArmchair(root, m);
    BuildBed(root, m);
    BuildGuestBook(root, m);
    BuildGiftTable(root, m);
    BuildGuestRooms(root, built);
    BuildMainLights(root, built);
    return built;
}

}  // namespace rudire::content
