#pragma once
// IAPICallback: what a class that calls the server offers for the outcome of a call.

#include <string>

namespace vxc {

class IAPICallback {
public:
    virtual ~IAPICallback() = default;

    virtual void OnSuccess() = 0;
    virtual void OnError(const std::string& errorMessage) = 0;
};

}  // namespace vxc
