#pragma once
// The Vorbis decoder, stb_vorbis (Debian's libstb-dev), as this engine builds it:
// memory input only, no push-data interface, at most 8 channels, samples as floats (we
// turn them into whole numbers ourselves: its fast conversion overflows on the wild
// values a damaged stream decodes to). Its code is compiled
// once, in stb_vorbis_decoder.cpp; engine/audio/audio_clip_ogg.cpp calls it.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_MAX_CHANNELS 8
#define STB_VORBIS_NO_INTEGER_CONVERSION
#ifndef KESTREL_STB_VORBIS_CODE
#define STB_VORBIS_HEADER_ONLY
#endif
#include <stb/stb_vorbis.h>
