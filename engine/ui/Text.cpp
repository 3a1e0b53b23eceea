/*
 * Works the plain text out anew at each call; nothing is cached.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RichText.h"

namespace vxc::engine {

std::string Text::PlainText() const { return _richText ? RichText::ToPlain(_text) : _text; }

}  // namespace vxc::engine
