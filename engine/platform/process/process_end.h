#pragma once
// How the game's process ends once everything it keeps is written. The shipped game
// leaves the rest to the operating system: closing a software renderer's context joins
// its worker threads (tens to hundreds of milliseconds on a busy machine), and SDL's
// shutdown waits for the sound device's hot-plug thread, though neither keeps anything
// the player would miss. Builds under the sanitizers take everything down the long
// way, so their leak check still sees every allocation the game makes returned.
namespace engine {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kQuickProcessEnd = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kQuickProcessEnd = false;
#else
inline constexpr bool kQuickProcessEnd = true;
#endif
#else
inline constexpr bool kQuickProcessEnd = true;
#endif

// Flushes standard output and error and every C stream, then ends the process with
// `status`, running no destructors of statics and no exit handlers. Call it only once
// every record is saved and every file the game wrote is closed.
[[noreturn]] void EndProcessNow(int status);

}  // namespace engine
