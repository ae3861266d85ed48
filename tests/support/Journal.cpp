/*
 * Keeps the list of calls made on the fakes, makes chosen calls fail and searches the list for
 * tests. Record stores a call first and only then consults the failure rules, so a failed call
 * stays visible, marked as failed. Most searches compare the start of an entry's text, while
 * CallsOn picks by the fake's label.
 */
#include "support/Journal.h"

#include <utility>

#include "platform/AutomationError.h"

namespace morvane::fake {

bool Failure::Strikes(const JournalEntry& entry) {
    if (entry.member != m_member || (m_label && entry.object != *m_label)) {
        return false;
    }
    // Only matching calls reach this count. With OnCall(2) the first match passes, the second
    // fails and later ones pass again.
    ++m_seen;
    return !m_nth || *m_nth == m_seen;
}

void Journal::Record(std::string object, std::string member, std::string arguments) {
    m_entries.push_back({std::move(object), std::move(member), std::move(arguments)});
    JournalEntry& entry = m_entries.back();
    std::optional<std::int32_t> number;
    // Every rule sees the call, so that each counts its own calls.
    for (Failure& failure : m_failures) {
        // Strikes must stand first: after a rule has struck, the other order would skip it and
        // later rules would miss this call in their counts.
        if (failure.Strikes(entry) && !number) {
            number = failure.Number();
        }
    }
    if (number) {
        entry.failed = true;
        throw platform::AutomationError(*number, kFailureSource,
                                        platform::DescriptionOf(platform::ErrorNumber{*number}));
    }
}

Failure& Journal::FailOn(std::string member, std::int32_t number) {
    // The deque keeps references to its elements valid when more rules are added, so the result
    // can still be narrowed later, until StopFailing clears the rules.
    return m_failures.emplace_back(std::move(member), number);
}

std::vector<std::string> Journal::Texts() const {
    return Matching("");
}

std::vector<std::string> Journal::Matching(std::string_view prefix) const {
    std::vector<std::string> texts;
    for (const JournalEntry& entry : m_entries) {
        std::string text = entry.Text();
        // A plain prefix: "Line.Set" matches both Line.SetEnds and Line.SetFromPoint. Include the
        // opening bracket to pick one member.
        if (text.starts_with(prefix)) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

std::int32_t Journal::CountOf(std::string_view prefix) const {
    return static_cast<std::int32_t>(Matching(prefix).size());
}

std::vector<std::string> Journal::CallsOn(std::string_view label) const {
    std::vector<std::string> texts;
    for (const JournalEntry& entry : m_entries) {
        if (entry.object == label) {
            texts.push_back(entry.Text());
        }
    }
    return texts;
}

std::optional<std::size_t> Journal::Find(std::string_view prefix, std::size_t from) const {
    for (std::size_t i = from; i < m_entries.size(); ++i) {
        if (m_entries[i].Text().starts_with(prefix)) {
            return i;
        }
    }
    return std::nullopt;
}

testing::AssertionResult Journal::InOrder(const std::vector<std::string>& prefixes) const {
    std::size_t from = 0;
    for (const std::string& prefix : prefixes) {
        std::optional<std::size_t> found = Find(prefix, from);
        if (!found) {
            return testing::AssertionFailure()
                   << "no call starting with \"" << prefix << "\" at or after entry " << from
                   << "; the journal:\n"
                   << Dump();
        }
        // Moves past the match, so the same prefix given twice needs two separate calls.
        from = *found + 1;
    }
    return testing::AssertionSuccess();
}

std::string Journal::Dump() const {
    std::string text;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const JournalEntry& entry = m_entries[i];
        text += "  " + std::to_string(i) + ": " + entry.Text() + "  [" + entry.object + "]";
        if (entry.failed) {
            text += "  failed";
        }
        text += "\n";
    }
    return text;
}

std::string Journal::NewLabel(const std::string& kind) {
    // A kind not seen before starts at zero, so its first label ends in #1. Clear leaves these
    // counts alone, so labels do not repeat.
    return kind + "#" + std::to_string(++m_labelCounts[kind]);
}

}  // namespace morvane::fake
