/*
 * Splits JSON text with a state machine that takes up each window where the last one stopped, even
 * inside a string or just after a backslash. Step hands the text to ScanTop outside the split
 * arrays and to ScanEntries inside one. The first gathers what it reads in m_rest, the second in
 * m_entries, which SendBatch passes on as an array of its own. Batches go out while the text is
 * still coming, so some may have been sent before the split is given up.
 */
#include "Host/drawing/DrawingWindows.h"

#include <array>
#include <utility>

namespace morvane::host {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Three characters that matter (a string's two repeat one).
using Marks = std::array<char, 3>;

// The characters that matter inside an entry: an object or an array ends where its own
// brackets close (the parser tells whether the others match), any other value at the
// comma or the bracket that follows it.
constexpr Marks kInObject = {'"', '{', '}'};
constexpr Marks kInArray = {'"', '[', ']'};
constexpr Marks kInValue = {'"', ',', ']'};
constexpr Marks kInString = {'"', '\\', '\\'};

// The first of `marks` from `at` on, or `end`.
const char* NextMark(const char* at, const char* end, const Marks& marks) {
    while (at != end && *at != marks[0] && *at != marks[1] && *at != marks[2]) {
        ++at;
    }
    return at;
}

}  // namespace

DrawingWindows::DrawingWindows(std::size_t batchBytes, Batch batch)
    : m_batchBytes(batchBytes), m_batch(std::move(batch)), m_entries(1, '[') {}

bool DrawingWindows::Take(std::string_view window) {
    if (m_state == State::GivenUp) {
        return false;
    }
    return Step(window.data(), window.data() + window.size());
}

// Also false for text that stops midway, although nothing was given up: only the drawing's closing
// brace leads to AfterDrawing.
bool DrawingWindows::Finish() {
    return m_state == State::AfterDrawing;
}

// simdjson may read past the end of the text, so the padding is reserved behind it. The view
// points into m_rest and lasts no longer than it does unchanged.
simdjson::padded_string_view DrawingWindows::Rest() {
    m_rest.reserve(m_rest.size() + simdjson::SIMDJSON_PADDING);
    return simdjson::padded_string_view(m_rest.data(), m_rest.size(), m_rest.capacity());
}

void DrawingWindows::Keep(const char* from, const char* to) {
    m_entries.insert(m_entries.end(), from, to);
}

// `last` says that the array's closing bracket was read, which sends whatever is gathered.
// Otherwise a batch goes out once it has grown past m_batchBytes, so an entry is never cut in two
// and a very long one goes out whole.
void DrawingWindows::EndEntry(bool last) {
    m_state = last ? State::AfterValue : State::BeforeEntry;
    m_entries.push_back(',');
    ++m_count;
    if (last || m_entries.size() > m_batchBytes) {
        SendBatch();
    }
}

// The comma after the last entry becomes the closing bracket: "[1,2," goes out as "[1,2]" with a
// count of 2. The length is taken before the padding is added, so that the parser does not take
// the padding for text.
void DrawingWindows::SendBatch() {
    const std::size_t length = m_entries.size();
    m_entries.back() = ']';
    m_entries.resize(length + simdjson::SIMDJSON_PADDING);
    m_batch(*m_array, simdjson::padded_string_view(m_entries.data(), length, m_entries.size()),
            m_first, m_count);
    m_first += m_count;
    m_count = 0;
    m_entries.assign(1, '[');
}

// A scan returns before `end` when the state crosses into or out of an array, and the other scan
// goes on from there. GiveUp returns `end`, which stops the loop.
bool DrawingWindows::Step(const char* at, const char* const end) {
    while (at != end) {
        at = InArray() ? ScanEntries(at, end) : ScanTop(at, end);
    }
    return m_state != State::GivenUp;
}

bool DrawingWindows::InArray() const {
    return m_state == State::BeforeEntry || m_state == State::BeforeEntryOrEnd ||
           m_state == State::InEntry || m_state == State::InEntryString ||
           m_state == State::AfterEntry;
}

const char* DrawingWindows::GiveUp(const char* end) {
    m_state = State::GivenUp;
    return end;
}

const char* DrawingWindows::ScanTop(const char* at, const char* const end) {
    while (at != end && m_state != State::BeforeEntryOrEnd) {
        at = StepTop(at, end);
    }
    return at;
}

// Reads one character. Leaving the switch copies it to m_rest; returning `at` unmoved has it read
// again in the new state.
const char* DrawingWindows::StepTop(const char* at, const char* const end) {
    const char c = *at;
    switch (m_state) {
        case State::BeforeDrawing:
            if (c == '{') {
                m_state = State::BeforeKeyOrEnd;
            } else if (!IsSpace(c)) {
                return GiveUp(end);
            }
            break;
        case State::BeforeKeyOrEnd:
        case State::BeforeKey:
            if (c == '"') {
                m_key.clear();
                m_state = State::InKey;
            } else if (c == '}' && m_state == State::BeforeKeyOrEnd) {
                m_state = State::AfterDrawing;
            } else if (!IsSpace(c)) {
                return GiveUp(end);
            }
            break;
        case State::InKey:
            // An escape could spell "objects" in a way the plain comparison below would miss.
            if (c == '\\') {
                return GiveUp(end);
            }
            if (c == '"') {
                m_keyArray = m_key == "objects"       ? std::optional(Array::Objects)
                             : m_key == "annotations" ? std::optional(Array::Annotations)
                                                      : std::nullopt;
                m_state = State::BeforeColon;
            } else if (m_key.size() <= 11) {
                // The key is kept to 12 characters, one more than "annotations" has, so a longer
                // key that begins with that word does not match it.
                m_key += c;
            }
            break;
        case State::BeforeColon:
            if (c == ':') {
                m_state = State::BeforeValue;
            } else if (!IsSpace(c)) {
                return GiveUp(end);
            }
            break;
        case State::BeforeValue:
            if (IsSpace(c)) {
                break;
            }
            if (m_keyArray) {
                const std::size_t array = Index(*m_keyArray);
                if (m_seen[array]) {
                    return GiveUp(end);
                }
                // Marked whatever the value is, so a second "objects" gives up even if the first
                // was no array.
                m_seen[array] = true;
                if (c == '[') {
                    OpenArray();
                    return at + 1;
                }
            }
            BeginValue(c);
            break;
        case State::InValue:
            // Reached once a string that is itself the value has closed, as InString returns here
            // with no bracket open. The character belongs to what follows the value.
            if (m_depth == 0) {
                m_state = State::AfterValue;
                return at;
            }
            if (c == '"') {
                m_state = State::InString;
            } else if (c == '{' || c == '[') {
                // Both kinds of bracket share one count; a mismatched pair is left for the parser
                // to refuse.
                ++m_depth;
            } else if ((c == '}' || c == ']') && --m_depth == 0) {
                m_state = State::AfterValue;
            }
            break;
        case State::InString:
            if (m_escaped) {
                m_escaped = false;
            } else if (c == '\\') {
                m_escaped = true;
            } else if (c == '"') {
                m_state = State::InValue;
            }
            break;
        case State::InScalar:
            if (IsSpace(c) || c == ',' || c == '}' || c == ']' || c == '"' || c == '[' ||
                c == '{') {
                // A number or a word has no end mark of its own: the character that ends it may be
                // the drawing's comma or brace, so it is read again.
                m_state = State::AfterValue;
                return at;
            }
            break;
        case State::AfterValue:
            if (c == ',') {
                m_state = State::BeforeKey;
            } else if (c == '}') {
                m_state = State::AfterDrawing;
            } else if (!IsSpace(c)) {
                return GiveUp(end);
            }
            break;
        case State::AfterDrawing:
            if (!IsSpace(c)) {
                return GiveUp(end);
            }
            break;
        default:
            return GiveUp(end);
    }
    m_rest += c;
    return at + 1;
}

// Both brackets are written to m_rest at once, and neither is copied from the text. Indexes start
// again at 0 for each array.
void DrawingWindows::OpenArray() {
    m_split[Index(*m_keyArray)] = true;
    m_array = m_keyArray;
    m_first = 0;
    m_rest += "[]";
    m_state = State::BeforeEntryOrEnd;
}

void DrawingWindows::BeginValue(char c) {
    m_depth = 0;
    if (c == '{' || c == '[') {
        m_depth = 1;
        m_state = State::InValue;
    } else if (c == '"') {
        m_state = State::InString;
    } else {
        m_state = State::InScalar;
    }
}

// An entry cut by the end of a window is kept in pieces: of {"a":1} split after {"a, the first
// call keeps {"a and the next one ":1}, as `entry` starts at the new window's first byte.
const char* DrawingWindows::ScanEntries(const char* at, const char* const end) {
    // Where the bytes of the entry being read begin in this window.
    const char* entry = at;
    while (at != end && m_state != State::AfterValue) {
        switch (m_state) {
            case State::BeforeEntryOrEnd:
            case State::BeforeEntry:
                at = BeforeEntry(at, end, entry);
                continue;
            case State::InEntry: {
                at = NextMark(at, end,
                              m_open == '{'   ? kInObject
                              : m_open == '[' ? kInArray
                                              : kInValue);
                if (at == end) {
                    continue;
                }
                const char mark = *at;
                ++at;
                if (mark == '"') {
                    m_state = State::InEntryString;
                } else if (mark == m_open) {
                    ++m_depth;
                } else if (m_open != '\0') {
                    // Only brackets of the entry's own kind are counted, so the square brackets
                    // inside an object are passed over.
                    if (--m_depth == 0) {
                        Keep(entry, at);
                        m_state = State::AfterEntry;
                    }
                } else {
                    // The mark that ends a plain value is not part of it; EndEntry adds a comma of
                    // its own.
                    Keep(entry, at - 1);
                    EndEntry(mark == ']');
                }
                continue;
            }
            case State::AfterEntry:
                if (*at == ',' || *at == ']') {
                    EndEntry(*at == ']');
                } else if (!IsSpace(*at)) {
                    return GiveUp(end);
                }
                ++at;
                continue;
            case State::InEntryString:
                if (m_escaped) {
                    m_escaped = false;
                    ++at;
                    continue;
                }
                at = NextMark(at, end, kInString);
                if (at == end) {
                    continue;
                }
                if (*at == '\\') {
                    m_escaped = true;
                } else {
                    m_state = State::InEntry;
                }
                ++at;
                continue;
            default:
                return GiveUp(end);
        }
    }
    // In AfterEntry the entry has been kept already, and keeping it here would double it.
    if (m_state == State::InEntry || m_state == State::InEntryString) {
        Keep(entry, end);
    }
    return at;
}

// Refuses an empty place, as in [,1] or [1,], and lets [] end without a batch. At the start of an
// entry it returns `at` unmoved, so that InEntry meets the opening bracket and counts it, raising
// the depth from 0 to 1.
const char* DrawingWindows::BeforeEntry(const char* at, const char* const end, const char*& entry) {
    const char c = *at;
    if (IsSpace(c)) {
        return at + 1;
    }
    if (c == ',' || (c == ']' && m_state == State::BeforeEntry)) {
        return GiveUp(end);
    }
    if (c == ']') {
        m_state = State::AfterValue;
        return at + 1;
    }
    entry = at;
    m_depth = 0;
    m_open = c == '{' || c == '[' ? c : '\0';
    m_state = State::InEntry;
    return at;
}

}  // namespace morvane::host
