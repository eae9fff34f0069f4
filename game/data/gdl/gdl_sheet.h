#pragma once
// The rows of one deserialised sheet: in the order they were added, and by key.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Lib::Gridlo {

class GDLRowType;

// One row object of a registered row type.
struct GDLRow {
    std::shared_ptr<void> object;
    std::type_index type = std::type_index(typeid(void));
    const GDLRowType* rowType = nullptr;

    // The row as T, or none when it is of another type.
    template <class T>
    const T* As() const {
        return type == std::type_index(typeid(T)) ? static_cast<const T*>(object.get()) : nullptr;
    }
};

class GDLSheet {
public:
    // False (and nothing added) when the key is already taken.
    bool Add(std::string key, GDLRow row);

    const std::vector<GDLRow>& Rows() const { return rows_; }
    const std::vector<std::string>& Keys() const { return keys_; }
    const GDLRow* Find(std::string_view key) const;
    size_t size() const { return rows_.size(); }

private:
    std::vector<GDLRow> rows_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Lib::Gridlo
