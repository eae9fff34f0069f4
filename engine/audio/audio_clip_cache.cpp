/*
 * Looks clips up by path in one map and loads on a miss, storing the null of a failed load as
 * well. Add replaces an existing entry, so later Get calls return the new clip.
 */
#include "engine/audio/audio_clip_cache.h"

namespace engine {

AudioClipCache& AudioClipCache::Current() { return Engine::Current().Service<AudioClipCache>(); }

std::shared_ptr<const AudioClip> AudioClipCache::Get(std::string_view path) {
    const std::string key(path);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    auto clip = AudioClip::Load(path);
    clips_.emplace(key, clip);
    return clip;
}

bool AudioClipCache::Contains(std::string_view path) const { return clips_.contains(std::string(path)); }

void AudioClipCache::Add(std::string path, std::shared_ptr<const AudioClip> clip) {
    clips_[std::move(path)] = std::move(clip);
}

}  // namespace engine
