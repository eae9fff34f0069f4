// The gem counter and the floating number: counting to the wallet whatever happens
// meanwhile, and a pooled number that rises, fades and goes back to its pool.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/pool/pool_manager.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/gem_box.h"
#include "game/scenes/hud_scene.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks a gem counter that animates its label towards the wallet balance, and a pooled number
// that floats up and fades. Both run on engine frames, so each test changes state, runs a set
// number of frames and reads the label, alpha or pool. The counter reads its start and its targets
// from the shared user data, so the wallet must be set before the box is made and before each
// update. The floating number returns itself to its pool; no test despawns it.
class GemEffects : public ::testing::Test {
protected:
    GemEffects() : eng(Options()) {}
    engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.dataDir = dir.str();
        return options;
    }
    static Puzzle::Data::UserData& User() { return Puzzle::Data::DataManager::Instance().UserData; }

    Components::GemBox* MakeBox() {
        auto* rt = engine::ui::RectTransform::Create("GemBox");
        auto* box = rt->gameObject()->AddComponent<Components::GemBox>();
        auto* label = engine::ui::RectTransform::Create("gemValue", rt)->gameObject()->AddComponent<engine::ui::Text>();
        box->gemValue = label;
        return box;
    }
    std::string Label(Components::GemBox* box) { return box->gemValue->text(); }

    // Must stay declared before eng: members are initialised in declaration order, and Options()
    // reads this directory while the engine is being constructed.
    kestrel::test::TempDir dir;
    engine::Engine eng;
    engine::LogCapture log;
};

TEST_F(GemEffects, TheCounterCountsFromItsLastValueToTheWalletWhateverValueItIsGiven) {
    User().SetGem(1000);
    Components::GemBox* box = MakeBox();
    EXPECT_EQ(box->currentGem(), 1000) << "it starts from the wallet";
    box->UpdateGemImmediately(1000);
    EXPECT_EQ(Label(box), "1.0K");

    User().SetGem(3000);
    // The -7 is deliberately unlike the balance: the target comes from the wallet, not from this
    // argument. Half a second is 30 frames, so 15 frames land mid-count and 30 more run past its
    // end.
    box->UpdateGem(-7, 0.5f);
    EXPECT_EQ(box->currentGem(), 3000) << "the target is taken at once";
    eng.RunFrames(15);  // a quarter second
    const std::string midway = Label(box);
    EXPECT_TRUE(midway != "1.0K" && midway != "3.0K") << midway;
    eng.RunFrames(30);
    EXPECT_EQ(Label(box), "3.0K");
    EXPECT_FALSE(box->isCounting());
}

TEST_F(GemEffects, SeveralChangesDuringACountEndOnTheBalance) {
    User().SetGem(0);
    Components::GemBox* box = MakeBox();
    User().SetGem(500);
    box->UpdateGem(500, 0.5f);
    eng.RunFrames(10);
    // The wallet drops 10 frames into a 30-frame count, so the new target may lie on either side
    // of the number now shown. The next change again interrupts a running count, and only the last
    // balance, 950, may remain.
    User().SetGem(200);  // spent meanwhile
    box->UpdateGem(200, 0.5f);
    eng.RunFrames(5);
    User().SetGem(950);
    box->UpdateGem(950, 0.5f);
    eng.RunFrames(60);
    EXPECT_EQ(Label(box), "950");
    EXPECT_EQ(box->currentGem(), 950);

    // A count cut short shows the wallet at once.
    User().SetGem(5000);
    box->UpdateGem(0, 0.5f);
    eng.RunFrames(3);
    // Only 3 of the 30 frames have run, so the label reaches 5.0K here through this call and not
    // because the count finished.
    box->UpdateGemText();
    EXPECT_EQ(Label(box), "5.0K");
    EXPECT_FALSE(box->isCounting());
    eng.RunFrames(60);
    EXPECT_EQ(Label(box), "5.0K");
}

TEST_F(GemEffects, AGainSendsGemsFromTheMiddleIntoTheIconAndALossNone) {
    struct Count {
        int64_t amount;
        int gems;
    };
    for (const Count& c :
         {Count{-50, 0}, Count{0, 0}, Count{1, 3}, Count{45, 4}, Count{1705, 6}, Count{int64_t{1} << 60, 10}})
        EXPECT_EQ(Components::GemBox::FlyCount(c.amount), c.gems) << c.amount;

    User().SetGem(100);
    auto* root = engine::ui::RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<engine::ui::Canvas>();
    Components::GemBox* box = MakeBox();
    box->transform().SetParent(&root->transform(), false);
    auto* icon = engine::ui::RectTransform::Create("GemIcon", engine::ui::RectTransform::Of(box->gameObject()));
    icon->PinTo({0.5f, 0.5f}, {60, 60}, {300, 400});
    box->gemIcon = icon->gameObject()->AddComponent<engine::ui::Image>();
    // They fly beside the icon (no fly layer is set).
    const auto flying = [box] {
        int n = 0;
        for (int i = 0; i < box->transform().childCount(); ++i)
            if (box->transform().GetChild(i)->gameObject()->name() == "FlyGem") ++n;
        return n;
    };

    User().SetGem(145);
    // The gain is 145 - 100 = 45, which the table above maps to 4 gems. They exist as soon as the
    // call returns, before any frame runs.
    box->UpdateGem(145, 0.5f);
    EXPECT_EQ(flying(), 4);
    EXPECT_EQ(box->flyingCount(), 4);
    eng.RunFrames(20);
    EXPECT_EQ(flying(), 4) << "still on the way";
    eng.RunFrames(40);
    EXPECT_EQ(flying(), 0) << "every gem landed and went";
    EXPECT_EQ(box->flyingCount(), 0);
    EXPECT_EQ(Label(box), "145") << "the count ran beside the flight";

    User().SetGem(20);
    // The change is 20 - 145 = -125, a loss, so no gem is created.
    box->UpdateGem(20, 0.5f);
    EXPECT_EQ(flying(), 0) << "spending sends nothing";
}

TEST_F(GemEffects, AFloatingNumberRisesFadesAndReturnsToItsPool) {
    Scenes::RegisterFloatGem();
    auto& pool = engine::PoolManager::Instance();
    const engine::Vector3 at{1, 0.5f, -2};
    engine::GameObject* go = pool.Spawn(Puzzle::FloatGem::POOL_NAME, at, engine::math::Identity());
    ASSERT_NE(go, nullptr);
    auto* number = go->GetComponent<Puzzle::FloatGem>();
    ASSERT_NE(number, nullptr);
    number->textMesh->SetAlpha(0.2f);  // a reused number starts opaque again
    number->Show(1250);
    EXPECT_EQ(number->textMesh->text(), "1.2K");
    EXPECT_FLOAT_EQ(number->textMesh->alpha(), 1);

    // By now the rise is complete but the fade is not. Halfway through, an InQuad fade has removed
    // 0.5 squared, or 0.25, leaving 0.75 where a linear one would leave 0.5, so the lower bound
    // tells them apart.
    eng.RunFrames(31);
    EXPECT_NEAR(go->transform().position().y, at.y + Puzzle::FloatGem::RISE, 1e-4);
    EXPECT_NEAR(go->transform().position().x, at.x, 1e-5);
    const float halfway = number->textMesh->alpha();
    EXPECT_GT(halfway, 0.5f) << "InQuad fades slowly first";
    EXPECT_LT(halfway, 1);
    EXPECT_TRUE(pool.IsSpawned(go));

    eng.RunFrames(31);
    EXPECT_FALSE(pool.IsSpawned(go));
    EXPECT_FALSE(go->activeSelf());

    // Shown again from the pool, it starts over from where it is spawned.
    engine::GameObject* again = pool.Spawn(Puzzle::FloatGem::POOL_NAME, at, engine::math::Identity());
    // The pool hands back the same object, which is why the number pointer taken earlier can still
    // be used for the checks below.
    EXPECT_EQ(again, go);
    again->GetComponent<Puzzle::FloatGem>()->Show(7);
    EXPECT_EQ(number->textMesh->text(), "7");
    EXPECT_FLOAT_EQ(number->textMesh->alpha(), 1);
    eng.RunFrames(70);
    EXPECT_FALSE(pool.IsSpawned(again));
}

}  // namespace
