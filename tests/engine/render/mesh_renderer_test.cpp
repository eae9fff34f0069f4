/*
 * Checks where a MeshRenderer takes its colour and texture from, how its size enters the model
 * matrix, and when the RenderWorld lists it. Values come from the property block first, then from
 * the material, then from a white, untextured default. The renderers made by the fixture share one
 * material, so the tests can tell a change to one renderer from a change to them all.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/shader.h"

using namespace engine;

namespace {

class MeshRendererTest : public ::testing::Test {
protected:
    // Each renderer gets the same material pointer, not a copy, which the sharing tests rely on.
    MeshRenderer* Make(const char* name) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveType::Quad;
        r->SetSharedMaterial(frame);
        return r;
    }
    Engine eng;
    std::shared_ptr<Material> frame = Material::Create("Frame", Color::White(), "frame_idle");
};

TEST_F(MeshRendererTest, PropertyBlockOverridesOnlyItsRenderer) {
    // The test writes the texture by id and reads it back by name at the end, so both have to mean
    // the same property.
    static const int MainTex = Shader::PropertyToID("_MainTex");
    MeshRenderer* a = Make("Cell0");
    MeshRenderer* b = Make("Cell1");

    MaterialPropertyBlock block;
    // A renderer that never had a block gives back an empty one.
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetTexture(MainTex, "frame_selected");
    block.SetColor("_Color", Color::Red());
    a->SetPropertyBlock(block);

    EXPECT_EQ(a->EffectiveTexture(), "frame_selected");
    EXPECT_EQ(a->EffectiveColor(), Color::Red());
    EXPECT_EQ(b->EffectiveTexture(), "frame_idle");
    EXPECT_EQ(b->EffectiveColor(), Color::White());
    EXPECT_EQ(frame->mainTexture(), "frame_idle") << "the shared material is untouched";

    // A change to the shared material shows wherever no block overrides it.
    frame->SetColor(Color::Green());
    EXPECT_EQ(b->EffectiveColor(), Color::Green());
    EXPECT_EQ(a->EffectiveColor(), Color::Red());

    // The block is copied in: changing the caller's copy later changes nothing.
    block.SetTexture(MainTex, "other");
    EXPECT_EQ(a->EffectiveTexture(), "frame_selected");
    MaterialPropertyBlock readBack;
    a->GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetTexture("_MainTex"), "frame_selected");
}

// Calling material() gives the renderer a copy of its own to edit, while the shared one stays as
// it was for the others.
TEST_F(MeshRendererTest, OwnMaterialDetachesFromTheSharedOne) {
    MeshRenderer* a = Make("A");
    MeshRenderer* b = Make("B");
    a->material().SetColor(Color::Black());
    EXPECT_EQ(a->EffectiveColor(), Color::Black());
    EXPECT_EQ(b->EffectiveColor(), Color::White());
    EXPECT_EQ(a->EffectiveTexture(), "frame_idle") << "the copy keeps the shared material's values";

    // The source already owns its material at this point. If the copy shared it, turning the copy
    // yellow would turn the source yellow as well.
    GameObject* copy = Instantiate(a->gameObject());
    auto* c = copy->GetComponent<MeshRenderer>();
    c->material().SetColor(Color::Yellow());
    EXPECT_EQ(a->EffectiveColor(), Color::Black()) << "an instantiated copy owns a material of its own";
}

// With neither a material nor a block set, the getters fall back to defaults instead of failing.
TEST_F(MeshRendererTest, NoMaterialDrawsWhiteUntextured) {
    auto* r = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->EffectiveColor(), Color::White());
    EXPECT_EQ(r->EffectiveTexture(), "");
}

TEST_F(MeshRendererTest, SizeScalesTheModelMatrix) {
    MeshRenderer* r = Make("Big");
    r->size = {2, 3, 4};
    r->transform().SetPosition({1, 0, 0});
    // The corner (0.5, 0.5, 0.5) is scaled to (1, 1.5, 2) and then moved by 1 along x, giving (2,
    // 1.5, 2). Scaling after the move would put x at 3.
    const Vector4 corner = r->modelMatrix() * Vector4(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(Vector3(corner), Vector3(2, 1.5f, 2));
}

TEST_F(MeshRendererTest, OnlyEnabledRenderersAreListed) {
    MeshRenderer* a = Make("A");
    MeshRenderer* b = Make("B");
    // The list is fetched anew on each call and copied into a vector, so every comparison sees the
    // current state and not an old view.
    auto listed = [] {
        auto span = RenderWorld::Current().renderers();
        return std::vector<MeshRenderer*>(span.begin(), span.end());
    };
    EXPECT_EQ(listed(), (std::vector<MeshRenderer*>{a, b}));
    a->SetEnabled(false);
    EXPECT_EQ(listed(), (std::vector<MeshRenderer*>{b}));
    // Deactivating the object delists the renderer although its own enabled flag is untouched.
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(listed().empty());
    // Enabling it again puts the renderer back in the list.
    a->SetEnabled(true);
    EXPECT_EQ(listed(), (std::vector<MeshRenderer*>{a}));
}

}  // namespace
