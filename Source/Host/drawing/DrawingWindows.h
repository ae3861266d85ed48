#pragma once

#include <simdjson.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::host {

// Splits the text of a drawing, as it comes window by window, into batches of the entries
// of its "objects" and "annotations" arrays, each batch a JSON array of whole entries, and
// the rest of the text: the drawing object with those arrays left empty. So that a large drawing is
// never held whole, neither its text nor the parser's index of it.
//
// It only looks for where values begin and end (strings, escapes and brackets); whether
// the text is JSON is for the parser to tell from the batches and the rest. Text it does
// not expect (no object around the drawing, a key with an escape, an array given twice, a
// bracket out of place) it gives up on, and the drawing is then read as one document.
class DrawingWindows {
  public:
    enum class Array { Objects, Annotations };

    // Called with each batch of an array, the index of its first entry and how many it holds; the
    // text is valid during the call only.
    using Batch = std::function<void(Array, simdjson::padded_string_view, std::size_t first,
                                     std::size_t count)>;

    DrawingWindows(std::size_t batchBytes, Batch batch);

    // False once the split is given up.
    bool Take(std::string_view window);
    // At the end of the text: false if the split is given up.
    bool Finish();

    // Once finished, the rest of the text, and whether it has such an array whose entries
    // went out in batches.
    simdjson::padded_string_view Rest();
    bool SplitEntries(Array array) const { return m_split[Index(array)]; }

  private:
    // Outside the arrays split, looking for the next member of the drawing (ScanTop), then
    // inside one, splitting its entries (ScanEntries).
    enum class State {
        BeforeDrawing,
        BeforeKey,
        BeforeKeyOrEnd,
        InKey,
        BeforeColon,
        BeforeValue,
        InValue,
        InString,
        InScalar,
        AfterValue,
        AfterDrawing,
        BeforeEntry,
        BeforeEntryOrEnd,
        InEntry,
        InEntryString,
        AfterEntry,
        GivenUp,
    };

    static std::size_t Index(Array array) { return array == Array::Objects ? 0 : 1; }

    bool Step(const char* at, const char* end);
    bool InArray() const;
    // Nothing more is read: returns `end`.
    const char* GiveUp(const char* end);

    // Each returns where the text goes on from: ScanTop up to the first entry of an array
    // split, ScanEntries up to the end of that array; either at the end of the window.
    const char* ScanTop(const char* at, const char* end);
    const char* StepTop(const char* at, const char* end);
    void OpenArray();
    void BeginValue(char c);

    const char* ScanEntries(const char* at, const char* end);
    const char* BeforeEntry(const char* at, const char* end, const char*& entry);
    void Keep(const char* from, const char* to);
    void EndEntry(bool last);
    void SendBatch();

    std::size_t m_batchBytes;
    Batch m_batch;
    State m_state = State::BeforeDrawing;
    // Inside a value or an entry: the brackets open, and whether the last character of a
    // string was an escaping backslash.
    std::size_t m_depth = 0;
    bool m_escaped = false;
    // The bracket that opens the entry being read, if it is an object or an array.
    char m_open = '\0';
    // The key read so far, up to the length of "annotations", and the array it names if any.
    std::string m_key;
    std::optional<Array> m_keyArray;
    std::optional<Array> m_array;
    bool m_seen[2] = {false, false};
    bool m_split[2] = {false, false};
    std::string m_rest;
    // "[" and the entries of the batch being gathered, each whole one followed by its comma,
    // then what has come of the next.
    std::vector<char> m_entries;
    // How many whole entries the batch holds, and the index of its first.
    std::size_t m_count = 0;
    std::size_t m_first = 0;
};

}  // namespace morvane::host
