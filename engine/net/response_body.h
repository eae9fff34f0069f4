#pragma once
// A response body as it arrives, kept up to its request's limit. The piece that would
// take it past the limit is refused and the transfer is to be ended there, before the
// rest arrives: the desktop's curl transfers and the browser's fetch read bodies so.
#include <cstddef>
#include <string>

namespace engine {

class ResponseBody {
public:
    explicit ResponseBody(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    // False when `bytes` more would pass the limit: nothing of them is kept, and the body
    // stays too long whatever arrives after.
    bool Append(const char* data, std::size_t bytes);
    bool tooLong() const { return tooLong_; }
    std::size_t maxBytes() const { return maxBytes_; }
    // The body so far (empty once it is too long).
    std::string& text() { return text_; }
    // The error of a response whose body was too long.
    std::string TooLongError() const;

private:
    std::size_t maxBytes_;
    std::string text_;
    bool tooLong_ = false;
};

}  // namespace engine
