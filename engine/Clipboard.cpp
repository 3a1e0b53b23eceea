/*
 * Keeps the copied text in one string shared by the whole process, created on first use and never
 * destroyed early.
 */
#include "engine/Clipboard.h"

#include <utility>

namespace vxc::engine {
namespace {

std::string& Text() {
    static std::string text;
    return text;
}

}  // namespace

std::string Clipboard::GetText() { return Text(); }
void Clipboard::SetText(std::string text) { Text() = std::move(text); }
void Clipboard::Reset() { Text().clear(); }

}  // namespace vxc::engine
