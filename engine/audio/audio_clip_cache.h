#pragma once
// Clips by resource path, each loaded once for the engine's life. A path that failed
// to load is remembered as none too, so a missing sound is reported once, not on
// every play.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace engine {

class AudioClipCache final : public EngineService {
public:
    static AudioClipCache& Current();

    // The clip at `path`, loading it on first use; none when it cannot be loaded.
    std::shared_ptr<const AudioClip> Get(std::string_view path);
    // Whether `path` was asked for before (loaded or not).
    bool Contains(std::string_view path) const;
    // Puts a clip made elsewhere (generated, decoded by a tool) under a path.
    void Add(std::string path, std::shared_ptr<const AudioClip> clip);
    void Clear() { clips_.clear(); }
    size_t size() const { return clips_.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace engine
