#pragma once
// A small set of named shader values (colours, texture names, floats) keyed by
// property id. Materials and per-renderer property blocks both hold one.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ShaderPropertySet {
public:
    void SetColor(int id, const Color& value) { Set(id, value); }
    void SetTexture(int id, std::string textureName) { Set(id, std::move(textureName)); }
    void SetFloat(int id, float value) { Set(id, value); }

    // None when the set has no value of that kind under the id.
    std::optional<Color> FindColor(int id) const { return Find<Color>(id); }
    std::optional<std::string> FindTexture(int id) const { return Find<std::string>(id); }
    std::optional<float> FindFloat(int id) const { return Find<float>(id); }
    // The texture name without a copy (nullptr when absent).
    const std::string* FindTextureName(int id) const;

    bool Has(int id) const;
    bool empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    friend bool operator==(const ShaderPropertySet&, const ShaderPropertySet&) = default;

private:
    using Value = std::variant<Color, std::string, float>;
    struct Entry {
        int id;
        Value value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    void Set(int id, Value value);
    template <class T>
    std::optional<T> Find(int id) const {
        for (const Entry& e : entries_)
            if (e.id == id)
                if (const T* v = std::get_if<T>(&e.value)) return *v;
        return std::nullopt;
    }

    std::vector<Entry> entries_;
};

}  // namespace engine
