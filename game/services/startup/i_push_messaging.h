#pragma once
// Push messaging as the kit uses it: notices of a new registration token and of a
// received message (its sender). LocalPushMessaging is the default.
#include <functional>
#include <string>

namespace Zeo::MOD {

class IPushMessaging {
public:
    using TokenReceived = std::function<void(const std::string& token)>;
    using MessageReceived = std::function<void(const std::string& from)>;

    virtual ~IPushMessaging() = default;
    // Each returns an id for Remove.
    virtual int AddTokenReceived(TokenReceived listener) = 0;
    virtual int AddMessageReceived(MessageReceived listener) = 0;
    virtual void Remove(int id) = 0;
};

}  // namespace Zeo::MOD
