/*
 * Checks the mapping between layer names, layer numbers and bit masks. Names live in the current
 * Engine, so each test creates one before using LayerMask, and a new engine starts without the
 * user layers of the last.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"

using namespace engine;

namespace {

TEST(LayerMaskTest, BuiltInNamesAndUserLayers) {
    Engine eng;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::NameToLayer("Unit"), -1);

    EXPECT_EQ(LayerMask::AddLayer("Unit"), 8);
    EXPECT_EQ(LayerMask::AddLayer("Unit"), 8) << "asking again gives the same layer";
    EXPECT_TRUE(LayerMask::SetLayerName(31, "Top"));
    // Unit is bit 8 and Default bit 0, giving 257; the unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Unit", "Default", "NoSuchLayer"}), (1 << 8) | 1);
    const std::vector<std::string> names{"Top"};
    // Bit 31 is the sign bit of an int, so the comparison is made unsigned.
    EXPECT_EQ(static_cast<unsigned>(LayerMask::GetMask(names)), 1u << 31);
    EXPECT_TRUE(LayerMask::Contains(LayerMask::kEverything, 31));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, 2));
    // Layer 32 is out of range and must be refused even by a mask with every bit set.
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, 32));

    LogCapture log;
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Mine")) << "built-in layers keep their names";
    EXPECT_FALSE(LayerMask::SetLayerName(9, "Unit")) << "one name, one layer";
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(LayerMaskTest, NamesBelongToOneEngine) {
    std::optional<Engine> first(std::in_place);
    LayerMask::AddLayer("Unit");
    // The first engine is destroyed before the second is built, so the two never coexist.
    first.reset();
    Engine second;
    EXPECT_EQ(LayerMask::NameToLayer("Unit"), -1);
    // Layers 8 to 31 are the 24 user slots, handed out in ascending order.
    for (int i = 8; i < 32; ++i) EXPECT_EQ(LayerMask::AddLayer("L" + std::to_string(i)), i);
    LogCapture log;
    EXPECT_EQ(LayerMask::AddLayer("OneTooMany"), -1);
}

}  // namespace
