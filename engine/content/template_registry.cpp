/*
 * Turns a resource path into a template by reading its JSON and handing it to the builder that the
 * JSON names. Builders, finished templates and waiting requests sit in one engine service, so the
 * static methods share state only through the running engine and need one alive. A builder must be
 * registered before the first load that names it. Queued loads go through the same Load as direct
 * ones, from a hook early in a later frame.
 */
#include "engine/content/template_registry.h"

#include <map>
#include <vector>

#include <fmt/format.h>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The builders and templates of one engine, and the asynchronous requests still waiting.
class TemplateCache final : public EngineService {
public:
    TemplateCache() : engine_(&Engine::Current()) {
        // The hook captures this, so the destructor has to remove it before the cache is gone.
        hookId_ = engine_->AddPhaseHook(FramePhase::PlatformEvents, [this] { CompletePending(); });
    }
    ~TemplateCache() override { engine_->RemovePhaseHook(hookId_); }

    std::map<std::string, TemplateRegistry::Builder, std::less<>> builders;
    std::map<std::string, Ref<GameObject>, std::less<>> built;

    void Queue(std::shared_ptr<TemplateRequest> request) {
        pending_.push_back({std::move(request), engine_->clock().frameCount});
    }

private:
    // A request queued at frameCount 7 is passed over while the count is 7 and completed once it
    // reads 8.
    void CompletePending() {
        const int64_t frame = engine_->clock().frameCount;
        for (size_t i = 0; i < pending_.size();) {
            if (pending_[i].frame >= frame) {
                ++i;
                continue;
            }
            // The request leaves the list before Load runs, since a builder may call LoadAsync and
            // grow pending_. Such a new entry carries the current frame and waits for the next
            // one.
            std::shared_ptr<TemplateRequest> request = std::move(pending_[i].request);
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            request->asset = TemplateRegistry::Load(request->path);
            // Set after asset, and also when the load failed, so a finished request may hold no
            // template.
            request->isDone = true;
        }
    }

    struct Pending {
        std::shared_ptr<TemplateRequest> request;
        int64_t frame;
    };
    Engine* engine_;
    int hookId_ = 0;
    std::vector<Pending> pending_;
};

TemplateCache& Cache() { return Engine::Current().Service<TemplateCache>(); }

}  // namespace

void TemplateRegistry::RegisterBuilder(std::string name, Builder builder) {
    Cache().builders[std::move(name)] = std::move(builder);
}

bool TemplateRegistry::HasBuilder(std::string_view name) {
    const TemplateCache& cache = Cache();
    return cache.builders.find(name) != cache.builders.end();
}

GameObject* TemplateRegistry::Build(const nlohmann::json& data, std::string_view path) {
    if (!data.is_object() || !data.contains("builder") || !data["builder"].is_string()) {
        Debug::LogError(fmt::format("Template '{}': no \"builder\" named", path));
        return nullptr;
    }
    const std::string& name = data["builder"].get_ref<const std::string&>();
    const TemplateCache& cache = Cache();
    auto it = cache.builders.find(name);
    if (it == cache.builders.end()) {
        Debug::LogError(fmt::format("Template '{}': unknown builder '{}'", path, name));
        return nullptr;
    }
    GameObject* made = it->second(data, path);
    if (!made) Debug::LogError(fmt::format("Template '{}': builder '{}' made nothing", path, name));
    return made;
}

GameObject* TemplateRegistry::Load(std::string_view path) {
    TemplateCache& cache = Cache();
    // An entry whose reference has become empty counts as absent and is built again.
    if (auto it = cache.built.find(path); it != cache.built.end() && it->second) return it->second.get();
    auto data = Resources::Load(path);
    if (!data) return nullptr;  // Resources has logged why
    GameObject* made = Build(*data, path);
    // Failures are not stored, so the next Load reads the asset and tries again. The map is
    // searched afresh because the builder may have loaded other templates meanwhile.
    if (made) cache.built[std::string(path)] = made;
    return made;
}

std::shared_ptr<TemplateRequest> TemplateRegistry::LoadAsync(std::string_view path) {
    auto request = std::make_shared<TemplateRequest>();
    request->path = std::string(path);
    Cache().Queue(request);
    return request;
}

bool TemplateRegistry::IsLoaded(std::string_view path) {
    TemplateCache& cache = Cache();
    auto it = cache.built.find(path);
    return it != cache.built.end() && it->second;
}

}  // namespace engine
