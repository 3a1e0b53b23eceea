#pragma once
// A sound as the audio stand-in knows it: a name and a length in seconds. Clips come from
// data (a JSON list) into one library that designers' values refer to by name.

#include <memory>
#include <string>

namespace vxc::engine {

class AudioClip {
public:
    AudioClip(std::string name, float length);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }

    // Adds clips from `[{"name": "Click", "length": 0.25}, ...]`; a clip of a name already
    // known replaces it. Throws std::invalid_argument naming the fault (nothing is added
    // then): not a list, an entry without a name, a negative or missing length.
    static void LoadLibrary(const std::string& json);
    static std::shared_ptr<const AudioClip> Register(std::string name, float length);
    // The clip of that name, or none.
    static std::shared_ptr<const AudioClip> Find(const std::string& name);
    static void ClearLibrary();

private:
    std::string _name;
    float _length;
};

}  // namespace vxc::engine
