// A damaged sound file read by engine::AudioClip: WAV or Ogg Vorbis, told apart by its
// first bytes. Whatever the bytes, the clip is refused with an error that names it, or
// it is a clip whose samples fill exactly its frames. The input's first byte picks how
// the rest is read: as it is (odd), or with every Ogg page's checksum made good again
// (even), so that changed bytes reach the Vorbis decoder behind the page check.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "tests/engine/audio/ogg_bytes.h"
#include "tests/fuzz/fuzz_check.h"

using kestrel::fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kestrel::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) kestrel::test::RestampOggChecksums(bytes);
    const auto clip = engine::AudioClip::FromBytes(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "Audios/Fuzz");
    if (!clip) {
        Check(clip.error().find("Audios/Fuzz") != std::string::npos, "the error does not name the clip", clip.error());
        return 0;
    }
    Check(clip->name() == "Audios/Fuzz", "the clip lost its name");
    Check(clip->channels() >= 1 && clip->channels() <= 8, "a clip with no or too many channels");
    Check(clip->frequency() >= 1, "a clip with no sample rate");
    Check(clip->samples() >= 0 && clip->length() >= 0, "a clip of negative length");
    const size_t frameBytes = static_cast<size_t>(clip->channels()) * static_cast<size_t>(clip->bitsPerSample() / 8);
    Check(clip->data().size() == static_cast<size_t>(clip->samples()) * frameBytes,
          "the samples do not fill exactly the clip's frames");
    return 0;
}
