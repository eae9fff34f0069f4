#pragma once
// An analytics cloud service that keeps every event it is sent, for tests that check
// what the game reports.
#include <string>
#include <string_view>
#include <vector>

#include "game/services/analytics/i_analytics_cloud.h"

namespace kestrel::test {

class RecordingCloud final : public Zeo::MOD::IAnalyticsCloud {
public:
    struct Logged {
        std::string name;
        Zeo::MOD::AnalyticsParameters parameters;
    };
    bool LogEvent(std::string_view name, const Zeo::MOD::AnalyticsParameters& parameters) override {
        events.push_back({std::string(name), parameters});
        return true;
    }
    bool SetUserProperty(std::string_view, std::string_view) override { return true; }

    // The events of that name, in the order sent.
    std::vector<Logged> Named(const std::string& name) const {
        std::vector<Logged> out;
        for (const Logged& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::vector<Logged> events;
};

}  // namespace kestrel::test
