#include <QUndoStack>
#include <functional>
#include <string>
#include <vector>

#include "EditorFixture.h"

namespace morvane::editor::testing {
namespace {

// A gap's ends along W1.
struct Span {
    double x1;
    double x2;
};
using Spans = std::vector<Span>;

// The standard gaps at L1's crossing and at W4's, and a manual one.
constexpr Span kAtL1{0.097, 0.103};
constexpr Span kAtW4{0.117, 0.123};
constexpr Span kManual{0.07, 0.085};

using Steps = std::function<void(EditorFixture&)>;

struct UndoCase {
    const char* name;
    // What the user does after binding W1 with gapping on; then whether the command is
    // ended (a right click lets W1 go and ends it), and what is undone and redone.
    Steps edits;
    bool endFirst;
    Steps history;
    // W1's gaps in its store, and in the database: an undo or redo is recorded at once,
    // what the command placed only when it lets W1 go.
    Spans gaps;
    Spans recorded;
    bool canRedo;
    // Over L1's crossing afterwards, while the command runs: the prompt and the cursor
    // picture of the preview.
    std::string prompt;
    std::string picture;

    friend void PrintTo(const UndoCase& c, std::ostream* out) { *out << c.name; }
};

class UndoRedo : public EditorFixture, public ::testing::WithParamInterface<UndoCase> {};

void ExpectAlongW1(const host::Gaps& gaps, const Spans& spans, const char* where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(gaps.size(), spans.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        ExpectGapAlongW1(gaps[i], spans[i].x1, spans[i].x2);
    }
}

TEST_P(UndoRedo, GapsStoreDatabaseAndTheNextPreviewFollow) {
    const UndoCase& c = GetParam();
    OpenCopy(kCrossings, "crossings.json");
    BindW1();
    ASSERT_EQ(Prompt(), "Left click to place a Gap or Right click to change connection");
    c.edits(*this);
    if (c.endFirst) {
        Click(2, 0.15, 0.13);
        ASSERT_FALSE(m_window->Drawing()->Session().CommandRunning());
        EXPECT_FALSE(BarDocked());
        EXPECT_EQ(Prompt(), "");
    }
    c.history(*this);

    ExpectAlongW1(StoreGaps("W1"), c.gaps, "store");
    ExpectAlongW1(RecordedGaps("W1"), c.recorded, "database");
    EXPECT_EQ(m_window->Drawing()->History().canRedo(), c.canRedo);
    if (c.endFirst) {
        EXPECT_FALSE(m_window->Drawing()->Session().CommandRunning());
        return;
    }
    EXPECT_TRUE(BarDocked());
    EXPECT_EQ(HealEnabled(), !c.gaps.empty());
    Move(0.1002, 0.1008);
    EXPECT_EQ(Prompt(), c.prompt);
    const std::vector<std::string> display = Display();
    // After W1's two vertex markers.
    ASSERT_GE(display.size(), 3u);
    EXPECT_EQ(display[2], c.picture);
}

const Steps kGapAtL1 = [](EditorFixture& f) { f.GapW1At(0.1002); };
const Steps kGapRemoved = [](EditorFixture& f) {
    f.GapW1At(0.1002);
    f.GapW1At(0.1002);
};
const Steps kManualGap = [](EditorFixture& f) { f.ManualGapOnW1(kManual.x1, kManual.x2); };
const Steps kTwoHealed = [](EditorFixture& f) {
    f.GapW1At(0.1002);
    f.GapW1At(0.1202);
    f.ClickHeal();
};
const Steps kOneHealed = [](EditorFixture& f) {
    f.GapW1At(0.1002);
    f.ClickHeal();
};
const Steps kUndo = [](EditorFixture& f) { f.Undo(); };
const Steps kUndoRedo = [](EditorFixture& f) {
    f.Undo();
    f.Redo();
};
const Steps kUndoTwice = [](EditorFixture& f) {
    f.Undo();
    f.Undo();
};
const Steps kUndoThenGapAtW4 = [](EditorFixture& f) {
    f.Undo();
    f.GapW1At(0.1202);
};

const std::string kGapPicture = "picture 2";
const std::string kHealPicture = "picture 1";

// clang-format off
INSTANTIATE_TEST_SUITE_P(EditorHistory, UndoRedo, ::testing::Values(
    UndoCase{"StandardGapUndone", kGapAtL1, false, kUndo, {}, {}, true, kGapPrompt, kGapPicture},
    UndoCase{"StandardGapRedone", kGapAtL1, false, kUndoRedo, {kAtL1}, {kAtL1}, false, kHealPrompt, kHealPicture},
    UndoCase{"ManualGapUndone", kManualGap, false, kUndo, {}, {}, true, kGapPrompt, kGapPicture},
    UndoCase{"ManualGapRedone", kManualGap, false, kUndoRedo, {kManual}, {kManual}, false, kGapPrompt, kGapPicture},
    UndoCase{"RemovedGapComesBack", kGapRemoved, false, kUndo, {kAtL1}, {kAtL1}, true, kHealPrompt, kHealPicture},
    UndoCase{"HealedGapsComeBack", kTwoHealed, false, kUndo, {kAtL1, kAtW4}, {kAtL1, kAtW4}, true, kHealPrompt, kHealPicture},
    UndoCase{"HealRedone", kOneHealed, false, kUndoRedo, {}, {}, false, kGapPrompt, kGapPicture},
    UndoCase{"UndoneAfterTheCommandEnded", kGapAtL1, true, kUndo, {}, {}, true, "", ""},
    UndoCase{"RedoneAfterTheCommandEnded", kGapAtL1, true, kUndoRedo, {kAtL1}, {kAtL1}, false, "", ""},
    UndoCase{"UndoPastTheFirstStep", kGapAtL1, false, kUndoTwice, {}, {}, true, kGapPrompt, kGapPicture},
    UndoCase{"RedoClearedByANewEdit", kGapAtL1, false, kUndoThenGapAtW4, {kAtW4}, {}, false, kGapPrompt, kGapPicture}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace morvane::editor::testing
