/*
 * Holds stateless conversions for the collection screens: sprite names, colour digits, number
 * text, the price of waiting time and the web address. The price functions build on each other, so
 * the caption and a payment that uses PaidMinutes round in the same way. Most failures come back
 * as an ordinary value such as an empty string, zero or false, so callers have to check for these.
 */
#include "collection/common/CollectionUi.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "core/assets/IconStorage.h"
#include "core/common/Helpers.h"
#include "engine/Log.h"

namespace vxc {

std::string CollectionUi::IconName(std::string_view key, SpriteSize size) {
    IconStorage* icons = IconStorage::Instance();
    auto sprite = icons ? icons->GetIcon(key, size) : std::nullopt;
    return sprite ? sprite->Name : "";
}

// Cuts the last two of the eight digits, which are the alpha part.
std::string CollectionUi::Rgb(const engine::Color& color) { return Helpers::ToHexString(color).substr(0, 6); }

std::string CollectionUi::Rgba(const engine::Color& color) { return Helpers::ToHexString(color); }

std::string CollectionUi::FormatFloat(float value) {
    // Shortest text that reads back as the same float.
    char buffer[64];
    // std::to_chars writes no terminating zero, so the string is built up to result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

int CollectionUi::PaidMinutes(const DynamicTimePriceResponse& price) {
    // A reply of no minutes, or not a number, buys nothing.
    if (!(price.Minutes >= 1.0f)) return 0;
    // The largest int becomes 2147483648 as a float, so the test has to be >=: casting that value
    // to int would be undefined.
    return price.Minutes >= static_cast<float>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(std::floor(price.Minutes));
}

float CollectionUi::PaidCoins(const DynamicTimePriceResponse& price) {
    return static_cast<float>(PaidMinutes(price)) * price.MobileUnitAmount;
}

std::string CollectionUi::TimePriceCaption(const DynamicTimePriceResponse& price) {
    return std::to_string(PaidMinutes(price)) + "m = " + FormatFloat(PaidCoins(price));
}

namespace {

std::string SecureAddress(std::string address) {
    constexpr std::string_view HTTPS = "https://";
    constexpr std::string_view HTTP = "http://";
    while (!address.empty() && address.back() == '/') address.pop_back();
    // The slashes are gone by now, so an address of nothing but "/" counts as unset too.
    if (address.empty()) return "";
    if (address.starts_with(HTTPS)) return address;
    if (address.starts_with(HTTP)) return std::string(HTTPS) + address.substr(HTTP.size());
    // Any other scheme is not a web site.
    if (address.find("://") != std::string::npos) return "";
    return std::string(HTTPS) + address;
}

}  // namespace

// The second address is used when the first is empty and also when SecureAddress turned it down
// for its scheme.
std::string CollectionUi::WebsiteAddress(const VXCSettings& settings) {
    std::string site = SecureAddress(settings.GameWebsiteUrl());
    return site.empty() ? SecureAddress(settings.GetCurrentDomain()) : site;
}

std::string CollectionUi::WebsiteAddress() {
    try {
        return WebsiteAddress(VXCSettings::Load());
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[CollectionUi] WebsiteAddress: ") + error.what());
        return "";
    }
}

// Writes value only on success, so a caller's default survives text that does not parse. The sign
// is taken off first because std::from_chars does not accept a leading "+". A number too large for
// long long also gives false.
bool CollectionUi::ParseWholeNumber(std::string_view text, long long& value) {
    std::size_t start = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        start = 1;
    }
    std::string_view digits = text.substr(start);
    if (digits.empty()) return false;
    long long parsed = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    value = negative ? -parsed : parsed;
    return true;
}

void CollectionUi::DestroyChildren(engine::GameObject& parent) {
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = parent.childCount() - 1; i >= 0; --i) engine::Object::Destroy(&parent.GetChild(i));
}

}  // namespace vxc
