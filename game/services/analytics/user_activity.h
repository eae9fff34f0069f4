#pragma once
// The user's activity counters, kept and counted by the start-up side (ZeoMOD) and handed
// to ZeoAnalytics with SetUserActivity. Every "day" and "session" parameter is read from
// here at the moment of sending.
#include <cstdint>

namespace Zeo::MOD {

struct UserActivity {
    int32_t UserActiveSession = 0;       // sessions since install, this one included
    int32_t UserActiveDay = 0;           // distinct days with a session, 0 on the first day
    bool IsUserFirstOpen = false;        // this is the first session ever
    bool IsUserActiveDayChange = false;  // this session started a new active day
};

}  // namespace Zeo::MOD
