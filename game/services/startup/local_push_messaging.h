#pragma once
// Push messaging on a machine without a push channel: subscriptions are kept and no
// token or message ever arrives.
#include <map>

#include "game/services/startup/i_push_messaging.h"

namespace Zeo::MOD {

class LocalPushMessaging final : public IPushMessaging {
public:
    int AddTokenReceived(TokenReceived listener) override;
    int AddMessageReceived(MessageReceived listener) override;
    void Remove(int id) override;
    size_t subscriptionCount() const { return tokens_.size() + messages_.size(); }

private:
    std::map<int, TokenReceived> tokens_;
    std::map<int, MessageReceived> messages_;
    int nextId_ = 1;
};

}  // namespace Zeo::MOD
