// The decoder's code (see stb_vorbis_decoder.h), in a file of its own so that the
// sanitizer builds can treat the library apart from our code (tests/fuzz/CMakeLists.txt).
#define KESTREL_STB_VORBIS_CODE
#include "engine/audio/stb_vorbis_decoder.h"
