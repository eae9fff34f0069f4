#pragma once
// Assets by path under the content root ("content/" of the source tree, relocatable
// with --content or KESTREL_CONTENT). A path is relative, names no parent folder, and
// must resolve inside the root; a missing or malformed asset is a logged error and an
// empty result, never a crash.
//
//   auto table = Resources::Load("KestrelGDL");            // content/KestrelGDL.json
//   auto req = Resources::LoadAsync("LevelGDL");           // done on a later frame
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace engine {

using Json = nlohmann::json;

class ResourceRequest {
public:
    bool isDone = false;
    float progress = 0;
    std::optional<Json> asset;  // none when the load failed
    std::string path;
};

// Where the content root is when no --content names one.
struct ContentLookup {
    std::filesystem::path executable;     // the running program
    std::string environment;              // $KESTREL_CONTENT ("" when unset)
    std::filesystem::path buildDir;       // the build tree the program was built in
    std::filesystem::path sourceContent;  // the source tree's content/ of that build
};

class Resources {
public:
    // The content root. Default (FindRoot of the running program): $KESTREL_CONTENT;
    // else, for a program inside its build tree, the source tree's content; else the
    // installed content beside the program (<bin>/../share/kestrel/content); else a
    // "content" folder next to the program or its folder.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // The first of the places above that is a folder (the environment's whatever it
    // is); when none is, the installed place, so an error names where content belongs.
    static std::filesystem::path FindRoot(const ContentLookup& where);

    // A JSON asset: `path` without extension names "<root>/<path>.json"; a path with
    // an extension names that file.
    static std::optional<Json> Load(std::string_view path);
    static Result<Json> TryLoad(std::string_view path);
    // Completed in the frame after the request (by the scheduler of the running engine).
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);

    // Raw bytes or text of a file under the root (sounds, CSV sheets).
    static Result<std::string> ReadText(std::string_view path);
    // The checked location of `path` (with `defaultExtension` added when it has none).
    static Result<std::filesystem::path> Resolve(std::string_view path, std::string_view defaultExtension = ".json");
    static bool Exists(std::string_view path, std::string_view defaultExtension = ".json");
};

}  // namespace engine
