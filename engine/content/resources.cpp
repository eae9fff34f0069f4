/*
 * Finds the content folder and reads assets below it by relative path. The root is worked out on
 * first use and kept until SetRoot replaces it. Reads go through Resolve, which refuses paths that
 * would leave the root, then check that the file exists, read it under a size limit and, for
 * assets, parse it as JSON. TryLoad hands errors back, while Load logs them and returns none.
 * LoadAsync queues a request that a frame hook later completes through the same Load.
 */
#include "engine/content/resources.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "engine/core/bounded_json.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The largest shipped asset is a few tens of KB and a few levels deep.
constexpr JsonLimits kAssetLimits{.maxDepth = 128, .maxBytes = 4u << 20};
// Sounds and sheets read raw; the longest shipped sound is well under a megabyte.
constexpr std::size_t kMaxRawBytes = 64u << 20;

fs::path Executable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

// True when `path` lies inside `folder` (both made absolute, links resolved).
bool IsInside(const fs::path& path, const fs::path& folder) {
    // An empty folder has no parts to mismatch, so without this check every path would count as
    // inside it.
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path parts, not characters: /a/build/bin/game runs through all of /a/build
    // and is inside, while /a/buildx/game differs at the last part and is not.
    auto [end, rest] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    (void)rest;
    return end == f.end();
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

fs::path DefaultRoot() {
    ContentLookup where;
    where.executable = Executable();
    // A variable that is set but empty has the same effect as an unset one, because FindRoot skips
    // an empty value.
    if (const char* env = std::getenv("KESTREL_CONTENT")) where.environment = env;
#ifdef KESTREL_BUILD_DIR
    where.buildDir = KESTREL_BUILD_DIR;
#endif
#ifdef KESTREL_SOURCE_CONTENT_DIR
    where.sourceContent = KESTREL_SOURCE_CONTENT_DIR;
#endif
    return Resources::FindRoot(where);
}

fs::path& RootStorage() {
    static fs::path root = DefaultRoot();
    return root;
}

// Completes async requests one frame after they were made.
class AsyncLoads final : public EngineService {
public:
    AsyncLoads() {
        hook_ = Engine::Current().AddPhaseHook(FramePhase::PlatformEvents, [this] { Step(); });
    }
    void Add(std::shared_ptr<ResourceRequest> r) { pending_.push_back({std::move(r), Time::frameCount()}); }

private:
    void Step() {
        const int64_t frame = Time::frameCount();
        for (auto it = pending_.begin(); it != pending_.end();) {
            // A request made in frame 10 is left alone for the rest of that frame and completes in
            // frame 11's step.
            if (it->second < frame) {
                auto& req = *it->first;
                // The file is read and parsed right here, so its cost falls on this frame. A
                // failed load still completes the request, with no asset. Nothing called in this
                // loop may reach Add: growing pending_ would invalidate `it`.
                req.asset = Resources::Load(req.path);
                req.progress = 1;
                req.isDone = true;
                // Comes last because it drops the queue's share of the request; if the caller kept
                // none, `req` dangles from here on.
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<std::pair<std::shared_ptr<ResourceRequest>, int64_t>> pending_;
    int hook_ = 0;
};

}  // namespace

// The environment's folder wins and is taken unchecked. The source content is used just for a
// program run from its build folder. Otherwise, for /opt/k/bin/game, the order is
// /opt/k/share/kestrel/content, /opt/k/bin/content, /opt/k/content. If none exists the first is
// returned anyway, and later reads report their resources as not found.
fs::path Resources::FindRoot(const ContentLookup& where) {
    if (!where.environment.empty()) return where.environment;
    if (!where.sourceContent.empty() && IsInside(where.executable, where.buildDir) && IsFolder(where.sourceContent))
        return where.sourceContent;
    const fs::path bin = where.executable.parent_path();
    fs::path installed = bin.parent_path() / "share" / "kestrel" / "content";
    // With the program's own location unknown, the folder is taken relative to the working
    // directory.
    if (where.executable.empty()) return "content";
    for (const fs::path& candidate : {installed, bin / "content", bin.parent_path() / "content"})
        if (IsFolder(candidate)) return candidate;
    return installed;
}

void Resources::SetRoot(fs::path root) { RootStorage() = std::move(root); }
const fs::path& Resources::Root() { return RootStorage(); }

Result<fs::path> Resources::Resolve(std::string_view path, std::string_view defaultExtension) {
    if (path.empty()) return Error{"empty resource path"};
    // System calls end a name at the first NUL, so the file opened would not be the name checked
    // here.
    if (path.find('\0') != std::string_view::npos) return Error{"resource path contains a NUL character"};
    fs::path rel(std::string{path});
    // Joining an absolute path to the root with / would discard the root altogether.
    if (rel.is_absolute() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return Error{"resource path must be relative: '" + std::string(path) + "'"};
    for (const auto& part : rel)
        if (part == "..") return Error{"resource path may not name a parent folder: '" + std::string(path) + "'"};
    // Anything that looks like an extension counts: "step" becomes "step.json" under TryLoad, but
    // "step.v2" stays as it is.
    if (!rel.has_extension() && !defaultExtension.empty()) rel += std::string(defaultExtension);

    std::error_code ec;
    // The root's own links are resolved too. A root reached through a link would otherwise never
    // match the resolved full path, and every resource would be refused.
    const fs::path root = fs::weakly_canonical(Root(), ec);
    if (ec) return Error{"content root is not readable: " + Root().string()};
    // Accepts a path whose last parts do not exist, so success here does not mean the file is
    // there; callers check that themselves.
    const fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec) return Error{"resource path cannot be resolved: '" + std::string(path) + "'"};
    // A link inside the root must not lead out of it.
    auto [rootEnd, fullIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (rootEnd != root.end()) return Error{"resource path leaves the content root: '" + std::string(path) + "'"};
    return full;
}

bool Resources::Exists(std::string_view path, std::string_view defaultExtension) {
    auto resolved = Resolve(path, defaultExtension);
    std::error_code ec;
    return resolved.ok() && fs::is_regular_file(resolved.value(), ec);
}

Result<std::string> Resources::ReadText(std::string_view path) {
    auto resolved = Resolve(path, "");
    if (!resolved) return Error{resolved.error()};
    std::error_code ec;
    if (!fs::exists(resolved.value(), ec)) return Error{"resource not found: '" + std::string(path) + "'"};
    auto text = ReadBoundedFile(resolved.value(), kMaxRawBytes);
    if (!text) return Error{"resource '" + std::string(path) + "' " + text.error()};
    return text;
}

Result<Json> Resources::TryLoad(std::string_view path) {
    auto resolved = Resolve(path, ".json");
    if (!resolved) return Error{resolved.error()};
    std::error_code ec;
    if (!fs::exists(resolved.value(), ec)) return Error{"resource not found: '" + std::string(path) + "'"};
    auto text = ReadBoundedFile(resolved.value(), kAssetLimits.maxBytes);
    if (!text) return Error{"resource '" + std::string(path) + "' " + text.error()};
    auto json = ParseJson(*text, kAssetLimits);
    if (!json) return Error{"resource '" + std::string(path) + "' " + json.error()};
    return std::move(json).value();
}

std::optional<Json> Resources::Load(std::string_view path) {
    auto r = TryLoad(path);
    if (!r) {
        Debug::LogError("Resources.Load: " + r.error());
        return std::nullopt;
    }
    return std::move(r).value();
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    auto req = std::make_shared<ResourceRequest>();
    req->path = std::string(path);
    // The queue and the caller share the request, so the caller may let go of it early. A bad path
    // is not noticed here; Load logs it when the request completes.
    Engine::Current().Service<AsyncLoads>().Add(req);
    return req;
}

}  // namespace engine
