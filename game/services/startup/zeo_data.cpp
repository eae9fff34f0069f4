/*
 * Reads and writes each flag straight through the preference store, with no copy held in memory.
 * The event is kept in an engine service instead, and setting a flag here does not raise it.
 */
#include "game/services/startup/zeo_data.h"

#include "engine/core/engine.h"
#include "engine/store/pref_store.h"

namespace Zeo::MOD {
namespace {

struct ZeoDataEvents final : engine::EngineService {
    engine::Event<> onGDPRDone;
};

}  // namespace

engine::Event<>& ZeoData::OnGDPRDone() { return engine::Engine::Current().Service<ZeoDataEvents>().onGDPRDone; }

bool ZeoData::IsDoneGDPR() { return engine::PlayerPrefs::GetInt(KEY_DONE_GDPR, 0) == 1; }
void ZeoData::SetDoneGDPR(bool done) { engine::PlayerPrefs::SetInt(KEY_DONE_GDPR, done ? 1 : 0); }
// Only the presence of the key counts, not its value, so clearing has to delete the key; storing 0
// would still read as a pending reset.
bool ZeoData::HasResetGDPR() { return engine::PlayerPrefs::HasKey(KEY_RESET_GDPR); }
void ZeoData::SetResetGDPR() { engine::PlayerPrefs::SetInt(KEY_RESET_GDPR, 1); }
void ZeoData::ClearResetGDPR() { engine::PlayerPrefs::DeleteKey(KEY_RESET_GDPR); }
bool ZeoData::IsRequestPermissionAndroid13() {
    return engine::PlayerPrefs::GetInt(KEY_REQUEST_PERMISSION_ANDROID_13, 0) == 1;
}
void ZeoData::SetRequestPermissionAndroid13(bool asked) {
    engine::PlayerPrefs::SetInt(KEY_REQUEST_PERMISSION_ANDROID_13, asked ? 1 : 0);
}

}  // namespace Zeo::MOD
