#pragma once
// What BaseService::SendRequestAsync hands back: the reply body and the HTTP status, so a
// caller can tell a failed exchange from a reply.

#include <optional>
#include <string>

namespace vxc {

struct ServiceReply {
    // The body of the last attempt, whether the exchange succeeded or not (the empty text when
    // nothing arrived); none when the endpoint was empty or the attempts ran out.
    std::optional<std::string> Body;
    // The HTTP status of the last attempt; 0 when no status arrived.
    long Status = 0;
    // The exchange completed with a status below 400.
    bool Succeeded = false;
    // The transport's description when the exchange broke (a connection failure, a time-out, a
    // body cut short after its headers); empty when it completed.
    std::string Failure{};
};

}  // namespace vxc
