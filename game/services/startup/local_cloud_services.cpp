/*
 * Names the dependency statuses and answers the dependency check with a fixed result, posted to
 * the main-thread queue so that the caller finishes before its callback runs.
 */
#include "game/services/startup/local_cloud_services.h"

#include "game/services/startup/kit_main_thread.h"

namespace Zeo::MOD {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum. Having no default case lets a compiler warn when a
    // new status lacks a name.
    return "UnavailableOther";
}

void LocalCloudServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    KitMainThread::Post([done = std::move(done)] {
        // Calling an empty std::function would throw, so a missing callback is skipped.
        if (done) done(DependencyStatus::Available);
    });
}

}  // namespace Zeo::MOD
