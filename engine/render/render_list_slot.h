#pragma once
// A component's place in its RenderWorld list: whether it is listed, and the index it
// was added at. Entries only ever move towards the front (a removal closes the gap), so
// the component is found at that index or before it, usually within a few steps; no
// walk of the whole list. A copy (Instantiate) starts unlisted.
#include <cstdint>

namespace engine {

class RenderListSlot {
public:
    RenderListSlot() = default;
    RenderListSlot(const RenderListSlot&) noexcept {}
    RenderListSlot& operator=(const RenderListSlot&) noexcept { return *this; }

private:
    friend class RenderWorld;
    uint32_t index_ = 0;  // an upper bound of the entry's index while listed
    bool listed_ = false;
};

}  // namespace engine
