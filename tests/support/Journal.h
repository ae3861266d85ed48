#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane::fake {

// The source of every error that a failure rule raises.
inline constexpr const char* kFailureSource = "fake platform";

// One call made on a fake: "Kind.Member(arguments)" on the object labelled `object`.
struct JournalEntry {
    std::string object;
    std::string member;
    std::string arguments;
    bool failed = false;

    std::string Text() const { return member + "(" + arguments + ")"; }
};

// Makes calls of one member fail with an automation error. Every matching call fails
// unless OnCall narrows it to the n-th (from 1, counted from when the rule was made).
class Failure {
  public:
    Failure(std::string member, std::int32_t number)
        : m_member(std::move(member)), m_number(number) {}

    Failure& OnCall(std::int32_t nth) {
        m_nth = nth;
        return *this;
    }
    // Only calls on the fake with this label count and fail.
    Failure& Of(std::string label) {
        m_label = std::move(label);
        return *this;
    }

    // Counts the call when it matches; true when it must fail.
    bool Strikes(const JournalEntry& entry);
    std::int32_t Number() const { return m_number; }

  private:
    std::string m_member;
    std::int32_t m_number;
    std::optional<std::int32_t> m_nth;
    std::optional<std::string> m_label;
    std::int32_t m_seen = 0;
};

// Every call made on the fakes of one world, in order, and the failures to inject.
class Journal {
  public:
    // Appends the call, then raises the error of the first rule it strikes.
    void Record(std::string object, std::string member, std::string arguments);

    Failure& FailOn(std::string member, std::int32_t number);
    void StopFailing() { m_failures.clear(); }

    const std::vector<JournalEntry>& Entries() const { return m_entries; }
    // Entry texts, all of them or those starting with `prefix`.
    std::vector<std::string> Texts() const;
    std::vector<std::string> Matching(std::string_view prefix) const;
    std::int32_t CountOf(std::string_view prefix) const;
    // Texts of the calls made on the fake with this label.
    std::vector<std::string> CallsOn(std::string_view label) const;
    // Succeeds when entries starting with each prefix appear in this order (others
    // may come between); the message shows the journal otherwise.
    testing::AssertionResult InOrder(const std::vector<std::string>& prefixes) const;
    // Index of the first entry at or after `from` starting with `prefix`.
    std::optional<std::size_t> Find(std::string_view prefix, std::size_t from = 0) const;

    void Clear() { m_entries.clear(); }
    std::string Dump() const;

    // A label for a new fake of this kind: "Line#1", "Line#2", ...
    std::string NewLabel(const std::string& kind);

  private:
    std::vector<JournalEntry> m_entries;
    std::deque<Failure> m_failures;
    std::map<std::string, std::int32_t> m_labelCounts;
};

}  // namespace morvane::fake
