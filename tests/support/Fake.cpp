/*
 * Turns call arguments into the text that the journal holds, with one overload for each kind of
 * argument.
 */
#include "support/Fake.h"

#include <array>
#include <charconv>

namespace morvane::fake {

std::string Describe(double value) {
    // The shortest form that reads back as the same double takes at most 24 characters, so 32
    // suffice.
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
}

std::string Describe(std::int32_t value) {
    return std::to_string(value);
}

std::string Describe(std::int16_t value) {
    return std::to_string(value);
}

std::string Describe(bool value) {
    return value ? "True" : "False";
}

std::string Describe(const std::string& value) {
    return "\"" + value + "\"";
}

// Without this overload a literal would convert to bool and be written as True.
std::string Describe(const char* value) {
    return Describe(std::string(value));
}

std::string Describe(platform::Along side) {
    return side == platform::Along::TowardEnd ? "TowardEnd" : "TowardStart";
}

std::string Describe(const platform::Object* object) {
    if (object == nullptr) {
        return "Nothing";
    }
    // Object is a virtual base of Fake, so a static_cast cannot go down to it.
    if (const auto* fake = dynamic_cast<const Fake*>(object)) {
        return fake->Label();
    }
    return "<object>";
}

}  // namespace morvane::fake
