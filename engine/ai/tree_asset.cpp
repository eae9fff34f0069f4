/*
 * Turns a JSON description of a behaviour tree into a checked, read-only asset and builds task
 * trees from it. Load fetches the JSON and hands it to Parse, which lets TreeAssetParser fill the
 * asset: variables first, then the nodes from the root down, stopping at the first error. Build
 * later walks the stored nodes recursively, creating one task per node and replaying the field
 * setters that the parser has already tried. DeclareVariables hands out clones of the stored
 * slots, so one asset can serve several trees.
 */
#include "engine/ai/tree_asset.h"

#include <map>
#include <optional>
#include <typeindex>

#include <fmt/format.h>

#include "engine/ai/blackboard.h"
#include "engine/ai/composite.h"
#include "engine/ai/decorator.h"
#include "engine/ai/task_registry.h"
#include "engine/ai/variable_type_registry.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace engine::ai {

using Json = nlohmann::json;
using MaybeError = std::optional<std::string>;

// Reads the JSON into a TreeAsset; every check lives here, so building never fails.
class TreeAssetParser {
public:
    // The root counts as level 1, so level 64 is accepted and level 65 refused. This also bounds
    // the recursion of Build and Count, which do not check depth themselves.
    static constexpr int kMaxDepth = 64;

    explicit TreeAssetParser(TreeAsset& asset) : asset_(asset) {}

    // An empty result means success. After an error the asset may be partly filled, so the caller
    // has to drop it, as Parse does.
    MaybeError Read(const Json& json) {
        if (!json.is_object()) return "the asset must be a JSON object";
        for (const auto& [key, value] : json.items()) {
            if (key != "root" && key != "variables" && key != "description")
                return "unknown key '" + key + "' (expected root, variables, description)";
        }
        // Variables must be read before the nodes: ReadField looks names up in declared_, and one
        // not yet entered would pass as undeclared, without a type check.
        if (auto it = json.find("variables"); it != json.end())
            if (auto error = ReadVariables(*it)) return error;
        auto root = json.find("root");
        if (root == json.end()) return "no \"root\" node";
        return ReadNode(*root, "root", 1, asset_.root_);
    }

private:
    MaybeError ReadVariables(const Json& vars) {
        if (!vars.is_object()) return "\"variables\" must be an object of name: {\"type\": ..., \"value\": ...}";
        for (const auto& [name, decl] : vars.items()) {
            const std::string where = "variable '" + name + "'";
            if (name.empty()) return "a variable needs a name";
            if (!decl.is_object()) return where + ": expects {\"type\": ..., \"value\": ...}";
            for (const auto& [key, unused] : decl.items())
                if (key != "type" && key != "value") return fmt::format("{}: unknown key '{}'", where, key);
            auto type = decl.find("type");
            if (type == decl.end() || !type->is_string()) return where + ": needs a \"type\"";
            const VariableType* vt = VariableTypeRegistry::Find(type->get_ref<const std::string&>());
            if (!vt) return where + ": unknown variable type '" + type->get<std::string>() + "'";
            auto value = decl.find("value");
            auto slot = VariableTypeRegistry::MakeSlot(*vt, value == decl.end() ? nullptr : &*value);
            if (!slot) return where + ": value " + slot.error();
            // declared_ keeps just the C++ type, for checking references; the asset keeps the
            // slot, as the prototype that DeclareVariables clones.
            declared_.emplace(name, vt->type);
            asset_.variables_.push_back({name, std::move(slot).value()});
        }
        return {};
    }

    // Fills `out` in place and recurses into the children. `path` grows by one step per level for
    // the messages: "root" at depth 1, "root.child" at 2, "root.child.children[1]" at 3.
    MaybeError ReadNode(const Json& j, const std::string& path, int depth, TreeAsset::Node& out) {
        if (depth > kMaxDepth) return path + ": the tree is nested deeper than " + std::to_string(kMaxDepth);
        if (!j.is_object()) return path + ": a node must be an object";
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) return path + ": a node needs a \"type\"";
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        // The type has to be known before the other keys are read: its kind decides whether
        // "children" or "child" is allowed, and its field list decides which other keys are.
        out.type = TaskRegistry::Find(typeName);
        if (!out.type) return path + ": unknown task type '" + typeName + "'";
        const std::string where = path + " (" + typeName + ")";
        const TaskType::Kind kind = out.type->kind();

        // The four structural keys are matched before the fields, so a task field registered as
        // "type", "name", "children" or "child" cannot be set from an asset.
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "name") {
                if (!value.is_string()) return where + ": \"name\" must be a string";
                out.name = value.get<std::string>();
            } else if (key == "children") {
                if (kind != TaskType::Kind::Composite) return where + ": only composites have \"children\"";
                if (!value.is_array()) return where + ": \"children\" must be an array";
                // Sized once, before recursing, because each call writes through a reference to
                // its element; growing the vector during the loop could leave that reference
                // dangling. An empty array gives a composite without children.
                out.children.resize(value.size());
                for (size_t i = 0; i < value.size(); ++i)
                    if (auto error = ReadNode(value[i], path + ".children[" + std::to_string(i) + "]", depth + 1,
                                              out.children[i]))
                        return error;
            } else if (key == "child") {
                if (kind != TaskType::Kind::Decorator) return where + ": only decorators have a \"child\"";
                out.children.resize(1);
                if (auto error = ReadNode(value, path + ".child", depth + 1, out.children[0])) return error;
            } else if (auto error = ReadField(*out.type, key, value)) {
                return where + ": " + *error;
            } else {
                // FindField cannot return null here, since ReadField has just found the same key.
                // The setter is stored with the raw JSON because there is no task yet to receive
                // the value.
                out.fields.emplace_back(out.type->FindField(key)->set, value);
            }
        }
        // The loop sees just the keys that are present, so a missing "child" shows up here. Build
        // relies on this when it takes children.front().
        if (kind == TaskType::Kind::Decorator && out.children.size() != 1)
            return where + ": a decorator needs a \"child\"";
        return {};
    }

    MaybeError ReadField(const TaskType& type, const std::string& key, const Json& value) {
        const TaskType::Field* field = type.FindField(key);
        if (!field) return "unknown field '" + key + "'";
        // A null task makes this a trial run that only judges the value. Build calls the same
        // setter with a real task and ignores the result, so a setter has to cope with null and
        // judge a value the same way both times.
        if (auto error = field->set(nullptr, value)) return "field '" + key + "' " + *error;
        if (field->variableType && value.is_object()) {
            // Must stay after the trial run: on a const object operator[] requires the key to
            // exist, and get_ref requires a string.
            const std::string& var = value["var"].get_ref<const std::string&>();
            auto it = declared_.find(var);
            // An undeclared name passes. A declared one must match exactly: a field that needs
            // Float is refused a variable declared as Int.
            if (it != declared_.end() && it->second != *field->variableType)
                return "field '" + key + "' needs " + VariableTypeRegistry::NameOf(*field->variableType) +
                       " but variable '" + var + "' holds " + VariableTypeRegistry::NameOf(it->second);
        }
        return {};
    }

    TreeAsset& asset_;
    // type_index has no default constructor, so entries go in with emplace and are looked up with
    // find, not with operator[].
    std::map<std::string, std::type_index> declared_;
};

Result<std::shared_ptr<const TreeAsset>> TreeAsset::Parse(const Json& json, std::string name) {
    // make_shared cannot reach the private constructor, hence the plain new. The name is set
    // before reading because the error text uses it.
    std::shared_ptr<TreeAsset> asset(new TreeAsset());
    asset->name_ = std::move(name);
    if (auto error = TreeAssetParser(*asset).Read(json)) return Error{"tree '" + asset->name_ + "': " + *error};
    return std::shared_ptr<const TreeAsset>(std::move(asset));
}

std::shared_ptr<const TreeAsset> TreeAsset::Load(std::string_view resourceName) {
    auto json = Resources::TryLoad(resourceName);
    if (!json) {
        Debug::LogError("[AI] cannot load tree '" + std::string(resourceName) + "': " + json.error());
        return nullptr;
    }
    auto asset = Parse(json.value(), std::string(resourceName));
    if (!asset) {
        Debug::LogError("[AI] " + asset.error());
        return nullptr;
    }
    return std::move(asset).value();
}

std::unique_ptr<Task> TreeAsset::Instantiate() const { return Build(root_); }

// Sets name and fields first, then builds each child completely before attaching it, so a parent
// receives finished subtrees in the order of the JSON array.
std::unique_ptr<Task> TreeAsset::Build(const Node& node) {
    std::unique_ptr<Task> task = node.type->Create();
    if (!node.name.empty()) task->SetName(node.name);
    for (const auto& [set, value] : node.fields) set(task.get(), value);  // checked when read
    // The casts are unchecked: a type whose kind is Composite or Decorator must create a task of
    // that class.
    switch (node.type->kind()) {
        case TaskType::Kind::Composite:
            for (const Node& child : node.children) static_cast<Composite&>(*task).AddChild(Build(child));
            break;
        case TaskType::Kind::Decorator: static_cast<Decorator&>(*task).SetChild(Build(node.children.front())); break;
        case TaskType::Kind::Leaf: break;
    }
    return task;
}

void TreeAsset::DeclareVariables(Blackboard& variables) const {
    // Each blackboard gets its own copy, so a running tree that changes a variable leaves the
    // asset's default alone.
    for (const Variable& v : variables_) variables.Declare(v.name, v.prototype->Clone());
}

size_t TreeAsset::nodeCount() const { return Count(root_); }

// Counts the node itself plus its subtrees: a Sequence with two leaves gives 1 + 1 + 1 = 3.
size_t TreeAsset::Count(const Node& node) {
    size_t n = 1;
    for (const Node& child : node.children) n += Count(child);
    return n;
}

}  // namespace engine::ai
