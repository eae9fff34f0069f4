/*
 * Hands out subscription ids from one counter shared by both maps, so an id is in at most one and
 * Remove can erase from both.
 */
#include "game/services/startup/local_push_messaging.h"

namespace Zeo::MOD {

int LocalPushMessaging::AddTokenReceived(TokenReceived listener) {
    const int id = nextId_++;
    tokens_[id] = std::move(listener);
    return id;
}

int LocalPushMessaging::AddMessageReceived(MessageReceived listener) {
    const int id = nextId_++;
    messages_[id] = std::move(listener);
    return id;
}

void LocalPushMessaging::Remove(int id) {
    tokens_.erase(id);
    messages_.erase(id);
}

}  // namespace Zeo::MOD
