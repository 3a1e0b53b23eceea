#pragma once
// The failure of reading one value, carrying the path from the top of the input to the value,
// as in "aliens[2].hp: expected number, got string". Thrown inside the mapping only; the Read
// functions turn it into a failed Result.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace vxc::platform::json {

class ReadError : public std::exception {
public:
    explicit ReadError(std::string detail);

    // Called while the error travels outwards: the innermost step is added first.
    void AddKey(std::string_view key);
    void AddIndex(std::size_t index);

    const std::string& Path() const { return _path; }
    const std::string& Detail() const { return _detail; }
    // "path: detail", or the detail alone at the top.
    const std::string& Message() const { return _message; }
    const char* what() const noexcept override { return _message.c_str(); }

private:
    void Prepend(std::string step);

    std::string _detail;
    std::string _path;
    std::string _message;
};

}  // namespace vxc::platform::json
