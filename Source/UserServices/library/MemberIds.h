#pragma once

#include <cstdint>

// The published member identifiers of _Gapping, _GapBar and __GapBar.
namespace morvane::dispid {

// The ribbon-bar properties, the same on both controls.
inline constexpr std::int32_t RibbonBar = 0x68030004;
inline constexpr std::int32_t Caption = 0x68030003;
inline constexpr std::int32_t PreferredWidth = 0x68030002;
inline constexpr std::int32_t PreferredHeight = 0x68030001;
inline constexpr std::int32_t PreferredDockState = 0x68030000;

// _Gapping
inline constexpr std::int32_t Command_Initialize = 0x6003000D;
inline constexpr std::int32_t ShowCursor = 0x6003000F;
inline constexpr std::int32_t InitializeMyConnectorObjects = 0x60030011;
inline constexpr std::int32_t ClearExistingConnectorObjects = 0x60030012;

// _GapBar
inline constexpr std::int32_t GappingEnabled = 0x60030008;
inline constexpr std::int32_t GapSize = 0x60030009;
inline constexpr std::int32_t EnableHealButton = 0x6003000A;

// __GapBar
inline constexpr std::int32_t HealAllGaps = 1;

}  // namespace morvane::dispid
