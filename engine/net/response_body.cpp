/*
 * Gathers body pieces up to a byte limit and drops them all once one would pass it.
 */
#include "engine/net/response_body.h"

namespace engine {

bool ResponseBody::Append(const char* data, std::size_t bytes) {
    // Comparing with the room left avoids an overflowing sum: with a limit of 10 and 8 held, 2
    // bytes fit and 3 do not.
    if (tooLong_ || bytes > maxBytes_ - text_.size()) {
        tooLong_ = true;
        text_.clear();
        return false;
    }
    text_.append(data, bytes);
    return true;
}

std::string ResponseBody::TooLongError() const {
    return "the response body is longer than the limit of " + std::to_string(maxBytes_) + " bytes";
}

}  // namespace engine
