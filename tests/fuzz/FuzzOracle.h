#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "Host/drawing/Drawing.h"

namespace morvane::fuzz {

// The name every input is read under; a refusal must name it.
inline constexpr const char* kInputName = "fuzz-input";

// Reports a promise a reader broke and stops, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const std::string& finding);

// A refusal's message must begin with the input's name.
void CheckNamesInput(std::string_view message);

// What `read` answers, or none when it refuses the input with its own `Error`. Any other
// exception is a finding.
template <class Error, class Read>
auto AcceptedBy(Read&& read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const Error& error) {
        CheckNamesInput(error.what());
        return std::nullopt;
    } catch (const std::exception& error) {
        Fail(std::string("unexpected ") + typeid(error).name() + ": " + error.what());
    }
}

// What a drawing file promises: known units; a standard gap, if any, finite and above 0;
// ids present and unique; a connector at least two points, a line exactly two, every
// object two distinct ones; gaps on connectors only; every number finite and the extent
// too; the selection naming objects.
void CheckDrawing(const host::Drawing& drawing);

// Written as a file and read back, the drawing is the same.
void CheckRoundTrip(const host::Drawing& drawing);

// The drawing read from `text` in windows of `windowBytes` (0: as one document) and
// written again, or the reader's refusal, so that two ways of reading compare as texts.
std::string ReadOutcome(std::string_view text, std::size_t windowBytes);

}  // namespace morvane::fuzz
