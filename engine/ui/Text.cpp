#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

namespace vxc::engine {

std::string Text::PlainText() const { return RichText::ToPlain(_text); }

}  // namespace vxc::engine
