#pragma once
// What BaseService::SendRequestAsync hands back: the reply body and the HTTP status, so a
// caller can tell a failed exchange from a reply.

#include <cstdint>
#include <optional>
#include <string>

namespace vxc {

// What kind of failure a report is, so that a caller can tell a refusal from a fault of the
// network or of the server (a refused sign-in signs the player out; an unreachable server does not).
enum class FailureKind : std::int32_t {
    // Not a failed exchange: the client's own argument checks and missing state.
    None = 0,
    // The server answered and refused: a status from 400 to 499, or a reply it means as a refusal.
    Refused = 1,
    // No whole reply: no connection, a time-out, a reply cut short, the attempts used up.
    Unreachable = 2,
    // The server failed: a status of 500 or above, or a reply that cannot be used.
    ServerError = 3,
};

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
    std::string TransportFailure{};

    // The kind of failure this reply is when its caller cannot use it: a succeeded exchange counts
    // as the server's fault (empty or unreadable), a failed one by its status.
    FailureKind Failure() const {
        if (!Body) return FailureKind::Unreachable;
        if (Succeeded || Status >= 500) return FailureKind::ServerError;
        if (Status >= 400) return FailureKind::Refused;
        return FailureKind::Unreachable;
    }
};

}  // namespace vxc
