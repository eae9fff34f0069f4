#pragma once
// A linked GLSL ES 3.00 program. A shader that fails to compile or link is logged
// once with its info log and leaves the program invalid (its draws are skipped).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::sdl {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // `name` labels the log lines.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    void Use() const;
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    int Uniform(const char* name);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

// Where a vertex attribute starts in the bound buffer: GL takes that byte offset in the
// place of a pointer.
inline const void* BufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): an offset GL never reads through
}

}  // namespace engine::sdl
