// Values the file cannot hold never reach it: a number beyond float's range in the
// file is set aside when opening (it used to load as infinity, be written back as null,
// and damage the file for the following start), and a float that is not finite is
// refused by SetFloat with the store left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PrefStore;

TEST(PrefStoreLimitsTest, ANumberBeyondFloatRangeIsSetAsideWhenOpeningNotOnTheNextStart) {
    for (const char* number : {"1e300", "-3.5e38", "1e39"}) {
        SCOPED_TRACE(number);
        kestrel::test::TempDir dir;
        kestrel::test::WriteFile(dir / "prefs.json", std::string(R"({"UserData":"{}","big":)") + number + "}");
        engine::LogCapture log;
        PrefStore store(dir.path());
        EXPECT_FALSE(store.quarantined().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
        EXPECT_FALSE(store.HasKey("big"));
        EXPECT_EQ(store.GetString("big.damaged-1"), number);
        store.SetString("UserData", "{}");
        PrefStore again(dir.path());
        EXPECT_TRUE(again.quarantined().empty()) << "the store's own file opens clean";
        EXPECT_EQ(again.GetString("UserData"), "{}");
    }
}

TEST(PrefStoreLimitsTest, FloatsAtTheLimitsStillRoundTrip) {
    kestrel::test::TempDir dir;
    const float values[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), 0.1f};
    {
        PrefStore store(dir.path());
        for (int i = 0; i < 4; ++i) store.SetFloat("f" + std::to_string(i), values[i]);
    }
    PrefStore again(dir.path());
    ASSERT_TRUE(again.quarantined().empty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again.GetFloat("f" + std::to_string(i)), values[i]);
}

TEST(PrefStoreLimitsTest, ANonFiniteFloatIsRefusedAndTheFileStaysReadable) {
    kestrel::test::TempDir dir;
    engine::LogCapture log;
    {
        PrefStore store(dir.path());
        store.SetString("SaveGameData", "{\"Units\":{}}");
        store.SetFloat("volume", 0.5f);
        for (const float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()})
            store.SetFloat("volume", bad);
        EXPECT_EQ(store.GetFloat("volume"), 0.5f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not finite under volume"));
    }
    PrefStore again(dir.path());
    EXPECT_TRUE(again.quarantined().empty());
    EXPECT_EQ(again.GetString("SaveGameData"), "{\"Units\":{}}");
    EXPECT_EQ(again.GetFloat("volume"), 0.5f);
}

}  // namespace
