/*
 * Checks the scene-side state that rendering draws from, without opening a window: material
 * ownership, the choice of main camera, camera matrices, light switching and blend shape weights.
 * Small fixtures build a scene in a simulation and keep pointers to its components, and the tests
 * then change those components and read the results back. The material tests turn on the
 * difference between the shared material and the renderer's own copy, which is made on first
 * access. The blend tests set weights by index and compare the resulting vertices and normals with
 * the unchanged mesh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "tests/support/Sim.hpp"

namespace rudire::test {
namespace {

using engine::Color;
using engine::Material;
using engine::MaterialPtr;
using engine::Mesh;
using engine::MeshPtr;
using engine::Vector3;
using engine::Vector4;

// The shader is left at the default of the material.
MaterialPtr MakeMaterial(const char* name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

// Two props drawn with one shared wall material.
struct TwoProps {
    // The members, wall included, are initialised before this body runs, so the build function can
    // already hand the wall material to both renderers.
    TwoProps() {
        sim.Build([&](engine::Scene& s) {
            first = &s.CreateObject("first").AddComponent<engine::MeshRenderer>();
            second = &s.CreateObject("second").AddComponent<engine::MeshRenderer>();
            first->sharedMaterials = {wall};
            second->sharedMaterials = {wall};
        });
    }
    Sim sim;
    MaterialPtr wall = MakeMaterial("Wall", Color::White());
    engine::MeshRenderer* first = nullptr;
    engine::MeshRenderer* second = nullptr;
};

TEST(RenderMaterial, MaterialCopiesTheSharedOneOnceAndLeavesItAlone) {
    TwoProps props;
    // The first access clones the shared material and puts the clone in its place in the
    // renderer's list. That is why sharedMaterial() returns the clone afterwards, while the second
    // prop still has the wall.
    const MaterialPtr own = props.first->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, props.wall);
    EXPECT_EQ(props.first->material(), own);
    EXPECT_EQ(props.first->sharedMaterial(), own);
    own->color = Color::Red();
    EXPECT_EQ(props.wall->color, Color::White());
    EXPECT_EQ(props.second->sharedMaterial(), props.wall);
    EXPECT_EQ(own->name, "Wall (Instance)");
}

TEST(RenderMaterial, AMaterialHandedOverIsUsedUncopied) {
    TwoProps props;
    const MaterialPtr fade = MakeMaterial("Fade", Color::Clear());
    // SetMaterial passes the material on as the renderer's own, so a later access has no reason to
    // clone it. The caller's pointer keeps reaching the material that is drawn.
    props.first->SetMaterial(fade);
    EXPECT_EQ(props.first->material(), fade);
    EXPECT_EQ(props.first->sharedMaterial(), fade);
}

TEST(RenderMaterial, ASharedMaterialAssignedLaterIsCopiedAgainOnAccess) {
    TwoProps props;
    // Called for its effect alone: the renderer must own a copy first, so that the assignment
    // below has an ownership to end.
    props.first->material();
    const MaterialPtr dark = MakeMaterial("Dark", Color::Black());
    props.first->SetSharedMaterial(dark);
    EXPECT_EQ(props.first->sharedMaterial(), dark);
    const MaterialPtr own = props.first->material();
    EXPECT_NE(own, dark);
    EXPECT_EQ(own->color, Color::Black());

    // Replacing the list entry directly ends the ownership the same way.
    props.first->sharedMaterials[0] = props.wall;
    // The list is public and can change without a setter being called. Ownership must therefore be
    // judged against the entry now in the list; a plain flag would hand out the wall itself and
    // let edits reach the other prop.
    EXPECT_NE(props.first->material(), props.wall);
}

TEST(RenderMaterial, ARendererWithoutMaterialsHasNone) {
    Sim sim;
    engine::MeshRenderer* r = nullptr;
    sim.Build([&](engine::Scene& s) {
        r = &s.CreateObject("bare").AddComponent<engine::MeshRenderer>();
    });
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    // The access returns null instead of creating a default material, so callers have to check.
    EXPECT_EQ(r->material(), nullptr);
}

TEST(RenderMaterial, ACopiedRendererMakesItsOwnCopyRatherThanSharingTheOriginals) {
    TwoProps props;
    const MaterialPtr own = props.first->material();
    // Instantiate copies the material list but not the ownership. Until the copy asks for its own
    // material, both renderers share one, and its first access then clones that.
    auto& copy = engine::Instantiate(*props.first);
    EXPECT_EQ(copy.sharedMaterial(), own);
    const MaterialPtr copyOwn = copy.material();
    EXPECT_NE(copyOwn, own);
    copyOwn->color = Color::Red();
    EXPECT_EQ(own->color, Color::White());
    EXPECT_EQ(props.first->material(), own);
}

// Source and target start with different names and shaders, so copying either by mistake would
// show. "lit" is the default shader of a new material.
TEST(RenderMaterial, CopyPropertiesFromTakesEverythingButNameAndShader) {
    Material see;
    see.name = "TransparentRefA";
    see.shader = "transparent";
    see.color = {0.2f, 0.3f, 0.4f, 0.5f};
    see.mainTexture = std::make_shared<engine::Texture>();
    see.transparent = true;
    see.emission = {1, 0, 0, 1};

    Material made;
    made.name = "Made";
    made.CopyPropertiesFrom(see);
    EXPECT_EQ(made.name, "Made");
    EXPECT_EQ(made.shader, "lit");
    EXPECT_EQ(made.color, see.color);
    // The texture pointers are equal: the texture is shared between the two materials and not
    // duplicated.
    EXPECT_EQ(made.mainTexture, see.mainTexture);
    EXPECT_TRUE(made.transparent);
    EXPECT_EQ(made.emission, see.emission);
}

TEST(RenderRenderers, BothKindsAreFoundAsRenderers) {
    Sim sim;
    engine::GameObject* root = nullptr;
    sim.Build([&](engine::Scene& s) {
        root = &s.CreateObject("gift");
        root->AddComponent<engine::MeshRenderer>();
        s.CreateObject("bow", &root->transform()).AddComponent<engine::SkinnedMeshRenderer>();
    });
    // The search includes the object it starts from: one renderer on the root and one on its child
    // make 2.
    EXPECT_EQ(root->GetComponentsInChildren<engine::Renderer>().size(), 2u);
}

// Cameras in creation order; the main one is the first enabled, active, tagged one.
TEST(RenderCamera, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    Sim sim;
    engine::Camera *untagged = nullptr, *disabled = nullptr, *hidden = nullptr, *wanted = nullptr,
                   *later = nullptr;
    // Objects are created in the order of the calls, which matters because the tests expect the
    // earliest match to win.
    auto add = [](engine::Scene& s, const char* name, const char* tag) -> engine::Camera& {
        engine::GameObject& go = s.CreateObject(name);
        go.tag = tag;
        return go.AddComponent<engine::Camera>();
    };
    sim.Build([&](engine::Scene& s) {
        untagged = &add(s, "mirror", "");
        disabled = &add(s, "disabled", "MainCamera");
        disabled->SetEnabled(false);
        hidden = &add(s, "hidden", "MainCamera");
        hidden->gameObject().SetActive(false);
        wanted = &add(s, "wanted", "MainCamera");
        later = &add(s, "later", "MainCamera");
    });
    // The three cameras before this one each fail a single condition: tag, enabled flag or active
    // object.
    EXPECT_EQ(engine::Camera::main(), wanted);

    wanted->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), later);
    // The hidden camera was created before the later one, so it takes over once it is active. The
    // choice has to follow the current state rather than the order of activation.
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(engine::Camera::main(), hidden);
}

TEST(RenderCamera, NoMainCameraWithoutATaggedOne) {
    Sim sim;
    sim.Build([](engine::Scene& s) { s.CreateObject("mirror").AddComponent<engine::Camera>(); });
    // There is no fallback to an untagged camera, so the result can be null even in a scene that
    // has one.
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

// A camera at (1, 2, 3) turned to look along +X, so its right is -Z.
struct TurnedCamera {
    TurnedCamera() {
        sim.Build([&](engine::Scene& s) {
            engine::GameObject& go = s.CreateObject("cam");
            go.transform().localPosition = {1, 2, 3};
            go.transform().localRotation = engine::Euler(0, 90, 0);
            // The scale is there to be ignored: a view matrix that included it would shrink the
            // measured distances to a third.
            go.transform().localScale = {3, 3, 3};
            cam = &go.AddComponent<engine::Camera>();
        });
    }
    // Normalised device coordinates, and w (positive in front of the camera).
    Vector4 Clip(const Vector3& world) const {
        // The matrices apply from right to left: world to view, then view to clip space. The
        // division by w is left to the caller, so its sign can still tell front from behind.
        return cam->projectionMatrix(16.0f / 9) * cam->worldToCameraMatrix() * Vector4(world, 1);
    }
    Sim sim;
    engine::Camera* cam = nullptr;
};

TEST(RenderCamera, ViewLooksAlongTheCamerasForwardWithItsRightAndUp) {
    TurnedCamera t;
    const Vector4 ahead = t.cam->worldToCameraMatrix() * Vector4(6, 2, 3, 1);
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    // From x = 1 to x = 6 is 5 units ahead, and depth in front of the camera counts as positive z
    // in view space.
    EXPECT_NEAR(ahead.z, 5, 1e-5f);
    // One unit toward -Z from the camera is one unit to its right.
    const Vector4 right = t.cam->worldToCameraMatrix() * Vector4(1, 2, 2, 1);
    EXPECT_NEAR(right.x, 1, 1e-5f);
}

TEST(RenderCamera, ProjectionMapsTheViewToTheScreen) {
    TurnedCamera t;
    const Vector4 ahead = t.Clip({6, 2, 3});
    EXPECT_GT(ahead.w, 0);
    EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-5f);
    EXPECT_NEAR(ahead.y / ahead.w, 0, 1e-5f);
    EXPECT_GT(t.Clip({6, 2, 2}).x, 0);   // to its right
    EXPECT_GT(t.Clip({6, 3, 3}).y, 0);   // above
    EXPECT_LT(t.Clip({-4, 2, 3}).w, 0);  // behind
    // Near and far planes bound the depth.
    const Vector4 near = t.Clip({1 + t.cam->nearClipPlane, 2, 3});
    const Vector4 far = t.Clip({1 + t.cam->farClipPlane, 2, 3});
    // Depth runs from -1 at the near plane to 1 at the far plane, the range OpenGL expects.
    EXPECT_NEAR(near.z / near.w, -1, 1e-4f);
    EXPECT_NEAR(far.z / far.w, 1, 1e-4f);
    // At the edge of the vertical field of view.
    const float edge = 5 * std::tan(glm::radians(t.cam->fieldOfView / 2));
    const Vector4 top = t.Clip({6, 2 + edge, 3});
    EXPECT_NEAR(top.y / top.w, 1, 1e-4f);
}

TEST(RenderLight, IsSwitchedByItsEnabledFlag) {
    Sim sim;
    engine::Light* light = nullptr;
    sim.Build([&](engine::Scene& s) {
        light = &s.CreateObject("lamp").AddComponent<engine::Light>();
        light->type = engine::Light::Type::Spot;
    });
    EXPECT_TRUE(light->isActiveAndEnabled());
    light->SetEnabled(false);
    EXPECT_FALSE(light->isActiveAndEnabled());
}

// A 1 x 1 plane with two shapes: "Lift" raises every vertex by 2 and tips its normal toward +X,
// "Push" moves it by 1 along +Z.
MeshPtr ShapedPlane() {
    // The lifted normal is (0, 1, 0) + (1, 0, 0), which has to be normalised again. The second
    // shape leaves the normals alone.
    MeshPtr m = Mesh::Plane({1, 1}, 1);
    m->AddBlendShape("Lift", [](const engine::MeshVertex&) {
        return engine::BlendShapeDelta{{0, 2, 0}, {1, 0, 0}};
    });
    m->AddBlendShape("Push", [](const engine::MeshVertex&) {
        return engine::BlendShapeDelta{{0, 0, 1}, {}};
    });
    return m;
}

struct SkinnedScene {
    // The mesh may be null. The object's name, "face", appears in the messages that one of the
    // tests looks for.
    explicit SkinnedScene(MeshPtr mesh) {
        sim.Build([&](engine::Scene& s) {
            smr = &s.CreateObject("face").AddComponent<engine::SkinnedMeshRenderer>();
            smr->SetSharedMesh(mesh);
        });
    }
    Sim sim;
    engine::SkinnedMeshRenderer* smr = nullptr;
};

// Weights are percentages. The expected height is absolute because the plane lies at y = 0, while
// z is an offset from each vertex's own position.
struct BlendCase {
    float lift;
    float push;
    float expectedY;
    float expectedZOffset;
};

void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.lift << " and " << c.push;
}

class RenderBlendShapes : public ::testing::TestWithParam<BlendCase> {};

// Each delta is scaled by weight / 100 and added to the base vertex. With 25 and 100, y is 0.25 ·
// 2 = 0.5 and z moves by 1.
TEST_P(RenderBlendShapes, WeightsScaleTheShapesAndAddUp) {
    const BlendCase& c = GetParam();
    MeshPtr mesh = ShapedPlane();
    SkinnedScene scene(mesh);
    scene.smr->SetBlendShapeWeight(0, c.lift);
    scene.smr->SetBlendShapeWeight(1, c.push);
    const std::vector<Vector3> blended = scene.smr->BlendedVertices();
    ASSERT_EQ(blended.size(), mesh->vertices.size());
    for (size_t i = 0; i < blended.size(); ++i) {
        EXPECT_FLOAT_EQ(blended[i].x, mesh->vertices[i].x);
        EXPECT_FLOAT_EQ(blended[i].y, c.expectedY);
        EXPECT_FLOAT_EQ(blended[i].z, mesh->vertices[i].z + c.expectedZOffset);
    }
}

INSTANTIATE_TEST_SUITE_P(Render, RenderBlendShapes,
                         ::testing::Values(BlendCase{0, 0, 0, 0}, BlendCase{50, 0, 1, 0},
                                           BlendCase{100, 0, 2, 0}, BlendCase{100, 50, 2, 0.5f},
                                           BlendCase{25, 100, 0.5f, 1}));

TEST(RenderSkinnedMesh, BlendedNormalsAreUnitLength) {
    SkinnedScene scene(ShapedPlane());
    scene.smr->SetBlendShapeWeight(0, 100);
    for (const Vector3& n : scene.smr->BlendedNormals()) {
        // (1, 1, 0) divided by its length √2 gives √0.5 for both components.
        EXPECT_NEAR(n.x, std::sqrt(0.5f), 1e-6f);
        EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-6f);
    }
}

TEST(RenderSkinnedMesh, WeightsAreHeldToZeroToAHundred) {
    SkinnedScene scene(ShapedPlane());
    scene.smr->SetBlendShapeWeight(0, 140);
    scene.smr->SetBlendShapeWeight(1, -5);
    // Out-of-range weights are clamped when set, so 140 reads back as 100 and -5 as 0.
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(0), 100);
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(1), 0);
}

TEST(RenderSkinnedMesh, AnIndexWithoutAShapeIsReportedAndIgnored) {
    SkinnedScene scene(ShapedPlane());
    // The mesh has shapes 0 and 1, so these indices lie just past each end. The call logs a
    // message naming the index and object and changes no weight, which leaves the vertices exactly
    // as in the mesh.
    scene.smr->SetBlendShapeWeight(2, 50);
    scene.smr->SetBlendShapeWeight(-1, 50);
    EXPECT_TRUE(scene.sim.Logged("Blend shape 2 does not exist on face"));
    EXPECT_TRUE(scene.sim.Logged("Blend shape -1 does not exist on face"));
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(2), 0);
    EXPECT_EQ(scene.smr->BlendedVertices(), scene.smr->sharedMesh()->vertices);
}

TEST(RenderSkinnedMesh, ReassigningTheMeshKeepsWeightsByIndex) {
    SkinnedScene scene(ShapedPlane());
    scene.smr->SetBlendShapeWeight(0, 30);
    scene.smr->SetBlendShapeWeight(1, 60);

    scene.smr->SetSharedMesh(scene.smr->sharedMesh());
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(0), 30);
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(1), 60);

    MeshPtr oneShape = Mesh::Plane({1, 1}, 1);
    oneShape->AddBlendShape("Only", [](const engine::MeshVertex&) {
        return engine::BlendShapeDelta{{0, 1, 0}, {}};
    });
    // The new mesh has one shape, so weight 0 stays and weight 1 is dropped. The kept 30 now
    // drives a different shape: 0.3 · 1 = 0.3.
    scene.smr->SetSharedMesh(oneShape);
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(0), 30);
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(1), 0);
    EXPECT_FLOAT_EQ(scene.smr->BlendedVertices()[0].y, 0.3f);

    // The dropped weight does not come back with a mesh that has the shape again.
    scene.smr->SetSharedMesh(ShapedPlane());
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(1), 0);
}

TEST(RenderSkinnedMesh, AShapeAddedAfterTheMeshWasAssignedCanBeWeighted) {
    MeshPtr mesh = Mesh::Plane({1, 1}, 1);
    SkinnedScene scene(mesh);
    // The shape arrives after the renderer took the mesh, so the valid indices must follow the
    // mesh's current shape count and not the count at assignment.
    mesh->AddBlendShape("Late", [](const engine::MeshVertex&) {
        return engine::BlendShapeDelta{{0, 1, 0}, {}};
    });
    scene.smr->SetBlendShapeWeight(0, 100);
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(scene.smr->BlendedVertices()[0].y, 1);
}

TEST(RenderSkinnedMesh, WithoutAMeshThereIsNothingToBlend) {
    // Both getters must cope with a null mesh: no vertices, and a weight of 0 for an index that
    // has no shape.
    SkinnedScene scene(nullptr);
    EXPECT_TRUE(scene.smr->BlendedVertices().empty());
    EXPECT_EQ(scene.smr->GetBlendShapeWeight(0), 0);
}

}  // namespace
}  // namespace rudire::test
