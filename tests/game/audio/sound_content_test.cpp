// The shipped sounds: every path the game plays loads from content/ (effects as WAV,
// the music as Ogg Vorbis), of a length that fits its use, neither silent nor
// clipped, and the music loop joins its end to its start without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace {

struct SoundCase {
    const char* path;
    bool music;
};

// The paths the game plays: the interface and reward sounds, and the unit and shot
// sounds that the unit and effect templates name.
const SoundCase kCatalogue[] = {
    {"Audios/Bg", true},
    {"Audios/Click", false},
    {"Audios/CoinCollect", false},
    {"Audios/FortuneWheel", false},
    {"Audios/HeroUnlock", false},
    {"Audios/Lose", false},
    {"Audios/Win", false},
    {"Audios/LuckyReward", false},
    {"Audios/Merge", false},
    {"Audios/PurchaseDino", false},
    {"Audios/PurchaseHuman", false},
    {"Audios/remove_unit", false},
    {"Audios/sfx_tranform", false},
    {"Audios/attack_melee", false},
    {"Audios/attack_ranger", false},
    {"Audios/hit_arrow", false},
    {"Audios/hit_magic", false},
    {"Audios/Attack/Sword", false},
    {"Audios/Attack/Bow", false},
    {"Audios/Attack/Magic", false},
    {"Audios/Splatter/Arrow", false},
    {"Audios/Splatter/Magic", false},
};

std::vector<int16_t> Samples(const engine::AudioClip& clip) {
    std::vector<int16_t> out(clip.data().size() / 2);
    std::memcpy(out.data(), clip.data().data(), out.size() * 2);
    return out;
}

TEST(SoundContent, EveryCataloguePathLoadsAsASensibleClip) {
    for (const auto& c : kCatalogue) {
        SCOPED_TRACE(c.path);
        auto loaded = engine::AudioClip::TryLoad(c.path);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const engine::AudioClip& clip = loaded.value();
        EXPECT_EQ(clip.channels(), 1);
        EXPECT_TRUE(clip.frequency() == 22050 || clip.frequency() == 44100) << clip.frequency();
        ASSERT_EQ(clip.format(), engine::AudioSampleFormat::Pcm16);
        if (c.music) {
            EXPECT_GE(clip.length(), 15.0f);
            EXPECT_LE(clip.length(), 40.0f);
        } else {
            EXPECT_GT(clip.length(), 0.02f);
            EXPECT_LT(clip.length(), 3.0f);
        }

        const auto samples = Samples(clip);
        ASSERT_FALSE(samples.empty());
        int peak = 0;
        size_t atFullScale = 0;
        for (int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            if (std::abs(static_cast<int>(s)) >= 32767) ++atFullScale;
        }
        EXPECT_GT(peak, 32767 / 5) << "audible";
        EXPECT_EQ(atFullScale, 0u) << "not clipped";
        if (!c.music) {
            // An effect starts and stops at rest, so it does not click.
            EXPECT_LT(std::abs(static_cast<int>(samples.front())), 800);
            EXPECT_LT(std::abs(static_cast<int>(samples.back())), 800);
        }
    }
}

TEST(SoundContent, TheMusicLoopHasNoSeam) {
    auto loaded = engine::AudioClip::TryLoad("Audios/Bg");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const auto samples = Samples(loaded.value());
    ASSERT_GT(samples.size(), 2u);
    // The jump from the last sample back to the first is no bigger than the steps
    // inside the music.
    std::vector<int> steps;
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
    const size_t at = steps.size() * 99 / 100;
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
    const int p99 = steps[at];
    EXPECT_LE(std::abs(samples.front() - samples.back()), p99);
}

TEST(SoundContent, TheSoundFolderStaysSmall) {
    const auto root = engine::Resources::Root() / "Audios";
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) bytes += entry.file_size();
    EXPECT_LT(bytes, 3u * 1024 * 1024);
}

}  // namespace
