/*
 * Finds a text by scanning a small constant table for its id and returns it as a new string; an id
 * with no row ends in a raised error that names the id.
 */
#include "resources/StringTable.h"

#include <array>
#include <utility>

#include "platform/AutomationError.h"

namespace morvane {

namespace {

// The keys pair with the values of StringId, and the explicit size 10 has to grow with an added
// row.
constexpr std::array<std::pair<std::int32_t, const char*>, 10> kStrings{{
    {101, "Break\\Gapping"},
    {102, "Left click to select a connector,"},
    {103, "Left click to place Gap,"},
    {104, "or Right click to exit..."},
    {105, "or Right click to reset connector..."},
    {106, "For Help, press F1"},
    {107, "Error! No intersecting objects found, command terminating!"},
    {108, "Left click to Heal,"},
    {109, "Left click to begin manual gap,"},
    {110, "Left click to complete manual gap,"},
}};

}  // namespace

std::string LoadResString(std::int32_t id) {
    for (const auto& [key, text] : kStrings) {
        if (key == id) {
            return text;
        }
    }
    platform::Raise(platform::ErrorNumber::ResourceNotFound,
                    "Resource with identifier '" + std::to_string(id) + "' not found");
}

}  // namespace morvane
