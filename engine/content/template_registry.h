#pragma once
// Templates by resource path, the way the game loads units, shots and effects
// ("Units/Melee 3", "Effects/Arrow").
//
// A template is described by a JSON asset under the content root whose "builder" names
// the code that makes it; the rest of the asset is that builder's data:
//
//   content/Units/Melee 3.json   { "builder": "Melee", "level": 2, "unitName": "Melee 3", ... }
//
// Builders are registered by name with the running engine (RegisterBuilder; the game
// registers its own from its setup, once per engine) and return the root of a new
// template (GameObject::CreateTemplate), or none when the data does not fit. A path is
// built once per engine and the template kept for the run; loading it again returns
// the same template. A missing asset, an unknown builder or a failed build is logged
// and gives none, never a crash. Builders and templates both live with the engine, so
// a new engine starts with neither.
//
//   TemplateRegistry::RegisterBuilder("Effect", BuildEffect);
//   GameObject* arrow = TemplateRegistry::Load("Effects/Arrow");
//   auto request = TemplateRegistry::LoadAsync("Units/Ranger 1");   // done on a later frame
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace engine {

class TemplateRequest {
public:
    bool isDone = false;
    std::string path;
    Ref<GameObject> asset;  // none when the load failed
};

class TemplateRegistry {
public:
    // Makes the template of one asset; `path` is for messages and names.
    using Builder = std::function<GameObject*(const nlohmann::json& data, std::string_view path)>;

    // Registers (or replaces) a builder in the running engine.
    static void RegisterBuilder(std::string name, Builder builder);
    static bool HasBuilder(std::string_view name);

    // The template at `path`, built on first use; none, with a logged error, when it
    // cannot be made.
    static GameObject* Load(std::string_view path);
    // The same, completed in a later frame (the frame after the request, at the earliest).
    static std::shared_ptr<TemplateRequest> LoadAsync(std::string_view path);
    // Builds from data given in code (tests, tools); not cached.
    static GameObject* Build(const nlohmann::json& data, std::string_view path);
    // Whether `path` has been built in this engine.
    static bool IsLoaded(std::string_view path);
};

}  // namespace engine
