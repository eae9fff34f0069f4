/*
 * Answers the device questions from the engine's platform value and the first line of one text
 * file, and turns down permission requests through the main-thread queue.
 */
#include "game/services/startup/desktop_device_platform.h"

#include <fstream>

#include "engine/core/application.h"
#include "game/services/startup/kit_main_thread.h"

namespace Zeo::MOD {

bool DesktopDevicePlatform::IsAndroid() const {
    return engine::Application::platform() == engine::RuntimePlatform::Android;
}

void DesktopDevicePlatform::RequestPermission(std::string_view, std::function<void()>, std::function<void()> denied) {
    KitMainThread::Post(std::move(denied));
}

std::string DesktopDevicePlatform::DeviceId() const {
    std::ifstream in(machineIdFile_);
    std::string id;
    // A file that cannot be opened leaves the id empty, with no exception.
    std::getline(in, id);
    while (!id.empty() && (id.back() == '\r' || id.back() == ' ')) id.pop_back();
    return id;
}

}  // namespace Zeo::MOD
