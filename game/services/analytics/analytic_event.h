/*
 * Holds two kinds of names: event names as string constants, and enumerations whose numbers index
 * the text tables behind ToString. The numbers run from 0 without gaps for that reason, and
 * inserting or reordering a value shifts the texts unless the table changes in the same place. The
 * compiler does not compare an enumerator's spelling with its text, so renaming one here leaves
 * what is sent unchanged.
 */
#pragma once
// The kit's event-name catalogue and the enumerations whose value names are the texts
// sent to the analytics and attribution services (ToString gives the text).
#include <cstdint>

namespace Zeo::MOD {

struct ANALYTIC_EVENT {
    static constexpr const char* LOADING_START = "loading_start";
    static constexpr const char* LOADING_END = "loading_end";
    static constexpr const char* CAMPAIGN_FIRST_OPEN = "campaign_first_open";
    // Incomplete by itself: a number is appended, so the event sent differs from day to day. The
    // session name below works the same way.
    static constexpr const char* CAMPAIGN_DAY = "campaign_day_";          // + active day
    static constexpr const char* CAMPAIGN_SESSION = "campaign_session_";  // + session number
    static constexpr const char* GENERAL_USER_ACTIVE = "general_user_active";
    static constexpr const char* TUTORIAL_BEGIN = "tutorial_begin";
    static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";
    static constexpr const char* SPEND_VIRTUAL_CURRENCY = "spend_virtual_currency";
    static constexpr const char* EARN_VIRTUAL_CURRENCY = "earn_virtual_currency";
    static constexpr const char* AD_VIDEO_REWARD = "ad_video_reward";
    static constexpr const char* RATE_SHOW = "rate_show";
    static constexpr const char* RATE_NOTNOW = "rate_notnow";
    static constexpr const char* RATE_SUBMIT = "rate_submit";
    // AdRevenueNetwork repeats this text as the default of impressionEvent, so the two must be
    // changed together.
    static constexpr const char* PAID_AD_IMPRESSION = "paid_ad_impression";
    static constexpr const char* AD_IMPRESSION = "ad_impression";

    // Names the catalogue reserves for operations this game does not use.
    static constexpr const char* TUTORIAL_STEP = "tutorial_step_";
    static constexpr const char* AD_VIDEO_LOAD_SUCCESS = "ad_video_load_success";
    static constexpr const char* AD_VIDEO_LOAD_FAILED = "ad_video_load_failed";
    static constexpr const char* AD_VIDEO_SHOW = "ad_video_show";
    static constexpr const char* CAMPAIGN_LEVEL_COMPLETE = "campaign_level_complete_";
    static constexpr const char* CAMPAIGN_LEVELUP = "campaign_levelup_";
    static constexpr const char* CAMPAIGN_MATCH_START = "campaign_match_start_";
    static constexpr const char* CAMPAIGN_AD_TOTAL_VIEW = "campaign_ad_total_view_";
    static constexpr const char* CAMPAIGN_AD_INTER_VIEW = "campaign_ad_inter_view_";
    static constexpr const char* CAMPAIGN_AD_VIDEO_VIEW = "campaign_ad_video_view_";
    static constexpr const char* CROSS_FRAME_SHOW = "cross_frame_show";
    static constexpr const char* CROSS_LIST_SHOW = "cross_list_show";
    static constexpr const char* CROSS_FRAME_CLICK = "cross_frame_click";
    static constexpr const char* CROSS_LIST_CLICK = "cross_list_click";
    static constexpr const char* UNLOCK_ACHIEVEMENT = "unlock_achievement";
};

// A new value goes at the end as 23, and its table must then grow from 23 to 24 entries.
enum class LevelPlayEvent : int32_t {
    level_start = 0,
    level_end = 1,
    funnel_user = 2,
    level_name = 3,
    level_mode = 4,
    resource_amount = 5,
    resource_amount_type_2 = 6,
    is_first_time = 7,
    resource_in = 8,
    resource_out = 9,
    resource_in_type_2 = 10,
    resource_out_type_2 = 11,
    result = 12,
    is_win = 13,
    play_time = 14,
    inter_show = 15,
    video_reward = 16,
    banner_show = 17,
    native_show = 18,
    mrec_show = 19,
    aoa_show = 20,
    revenue_in_level = 21,
    checkpoint = 22,
};

// 5 and 6 are kept for two further ad networks.
enum class AdEventKey : int32_t {
    ad_open = 0,
    ad_banner = 1,
    ad_inter = 2,
    // The key under which the rewarded-video facade reports each step it hears of.
    ad_reward = 3,
    ad_native = 4,
    ad_network_5 = 5,
    ad_network_6 = 6,
};

// AdEventData carries the action as text rather than as this type, and there is no conversion back
// from text to value here.
enum class AdEventAction : int32_t {
    create = 0,
    load = 1,
    call_load = 2,
    request = 3,
    loaded = 4,
    load_failed = 5,
    call_show = 6,
    // Separate from opened, with a text of its own. Swapping the two compiles but changes the
    // event name, "ad_reward_open" against "ad_reward_opened".
    open = 7,
    opened = 8,
    show_failed = 9,
    clicked = 10,
    closed = 11,
    paid = 12,
    receive = 13,
};

// Follows the first nine fields of AdEventData in order, from AdPlatForm at 0 to AdDistance at 8.
// The action has no entry because it becomes part of the event name.
enum class AdEventParameter : int32_t {
    ad_platform = 0,
    ad_placement = 1,
    ad_source = 2,
    ad_unit_name = 3,
    ad_error_message = 4,
    ad_duration = 5,
    ad_first = 6,
    internet_status = 7,
    ad_distance = 8,
};

// User properties.
enum class Property : int32_t {
    up_level = 0,
    up_mode = 1,
    day_count = 2,
    session_count = 3,
};

// Zero is hard, not normal, so a zero-initialized value is sent as "hard"; set normal explicitly
// where it is meant.
enum class LevelModeType : int32_t {
    hard = 0,
    hardcode = 1,
    battle = 2,
    online = 3,
    special = 4,
    easy = 5,
    normal = 6,
    offer = 7,
};

// The text sent for a value; "" for a value outside the enumeration.
const char* ToString(LevelPlayEvent value);
// The overloads return pointers to string literals, which stay valid for the whole run and must
// not be freed.
const char* ToString(AdEventKey value);
const char* ToString(AdEventAction value);
const char* ToString(AdEventParameter value);
const char* ToString(Property value);
const char* ToString(LevelModeType value);

}  // namespace Zeo::MOD
