#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace morvane::test {

// Top-level fields that no part of Morvane knows, one of each kind of JSON value, as a
// user's own tool might add them to a drawing: key and value as written.
inline const std::vector<std::pair<std::string, std::string>> kForeignFields = {
    {"checked by", R"("J. \"Jo\" Smith, caf\u00e9")"},
    {"scale", "2.5e-3"},
    {"source", R"({"tool": "wirelist", "sheets": [1, 2], "nested": {"empty": {}}})"},
    {"tags", R"(["power", null, true, -0, [[]]])"},
};

// Those fields as the members of an object, "key": value, ...
inline std::string ForeignMembers() {
    std::string members;
    for (const auto& [key, value] : kForeignFields) {
        members += (members.empty() ? "" : ", ") + nlohmann::json(key).dump() + ": " + value;
    }
    return members;
}

// The drawing of `text` (one JSON object) with those fields added at its end.
inline std::string WithForeignFields(std::string text) {
    text.insert(text.rfind('}'), ", " + ForeignMembers());
    return text;
}

// A saved drawing holds each field with the value it was written with, in their order,
// after every field of its own.
inline void ExpectForeignFieldsKept(const std::string& saved) {
    const auto drawing = nlohmann::ordered_json::parse(saved);
    ASSERT_GE(drawing.size(), kForeignFields.size()) << saved;
    std::vector<std::string> last;
    for (auto it = std::prev(drawing.end(), static_cast<std::ptrdiff_t>(kForeignFields.size()));
         it != drawing.end(); ++it) {
        last.push_back(it.key());
    }
    for (std::size_t i = 0; i < kForeignFields.size(); ++i) {
        const auto& [key, value] = kForeignFields[i];
        EXPECT_EQ(last[i], key) << saved;
        ASSERT_TRUE(drawing.contains(key)) << saved;
        EXPECT_EQ(drawing[key], nlohmann::ordered_json::parse(value)) << key;
    }
}

}  // namespace morvane::test
