/*
 * Exercises the engine's application object and the objects reached from it: ribbon bars with
 * their controls, the selection, the window, document and sheet. Tests set things up through the
 * engine's own classes and often read them back through the platform interfaces, which must lead
 * to the same objects. Failures are checked by error number, with the engine named as the source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Application.h"
#include "Engine/EngineError.h"
#include "platform/AutomationError.h"
#include "platform/Reference.h"

namespace morvane::engine {
namespace {

using platform::Ref;
using platform::Use;

// Each call builds a new application over an empty sheet, so no bars or selection carry over
// between tests.
Ref<Application> MakeApplication() {
    return std::make_shared<Application>(std::make_shared<Document>(std::make_shared<Sheet>()),
                                         std::make_shared<Window>(640, 480));
}

// Returns the number of the engine error that the call raises. If nothing is raised, the test is
// marked as failed and 0 comes back; an exception of another type passes through to the test
// framework.
std::int32_t ErrorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::AutomationError& error) {
        EXPECT_EQ(error.Source(), kEngineSource);
        return error.Number();
    }
    ADD_FAILURE() << "no error was raised";
    return 0;
}

TEST(RibbonBarsPath, ReachesTheHostedControl) {
    const Ref<Application> application = MakeApplication();
    // A sheet serves as the hosted control, because the test needs only an object whose identity
    // it can compare.
    const Ref<platform::Object> bar = std::make_shared<Sheet>();
    application->EngineRibbonBars()->Add("Gapping")->EngineControls()->Add(bar);
    const Ref<platform::IEngineApplication> engine = application;
    // Walks the interfaces alone: the bar by its key, then its first control by index 1.
    const Ref<platform::Object> hosted =
        Use(Use(Use(Use(engine->RibbonBars()).Item("Gapping")).Controls()).Item(1)).Object();
    EXPECT_TRUE(platform::SameObject(hosted, bar));
    // Adding a bar under a key it already has answers that bar.
    EXPECT_EQ(application->EngineRibbonBars()->Add("Gapping")->EngineControls()->Count(), 1);
}

TEST(RibbonBarsPath, UnknownKeyOrIndexIsAnError) {
    const Ref<Application> application = MakeApplication();
    const Ref<RibbonBar> bar = application->EngineRibbonBars()->Add("Gapping");
    const auto outOfRange = static_cast<std::int32_t>(EngineError::OutOfRange);
    // Only "Gapping" was added, so this key is unknown.
    EXPECT_EQ(ErrorNumberOf([&] { application->RibbonBars()->Item("Drawing"); }), outOfRange);
    // The bar is still empty, so even the first index is out of range.
    EXPECT_EQ(ErrorNumberOf([&] { bar->Controls()->Item(1); }), outOfRange);
    // After one Add, 0 and 2 are the indices just outside the range. The control may be null
    // because neither call gets as far as using it.
    bar->EngineControls()->Add(nullptr);
    EXPECT_EQ(ErrorNumberOf([&] { bar->Controls()->Item(0); }), outOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { bar->Controls()->Item(2); }), outOfRange);
}

TEST(SelectSetItems, AreOneBasedAndCanBeReplacedAndEmptied) {
    const Ref<Application> application = MakeApplication();
    const Ref<SelectSet> selection = application->EngineDocument()->EngineSelectSet();
    const Ref<platform::Object> first = std::make_shared<Sheet>();
    const Ref<platform::Object> second = std::make_shared<Sheet>();
    // Filled through the engine class and read below through the interface, which shows that both
    // see one selection.
    selection->Replace({first, second});
    const Ref<platform::ISelectSet> set = application->ActiveDocument()->SelectSet();
    EXPECT_EQ(set->Count(), 2);
    EXPECT_TRUE(platform::SameObject(set->Item(1), first));
    EXPECT_TRUE(platform::SameObject(set->Item(2), second));
    const auto outOfRange = static_cast<std::int32_t>(EngineError::OutOfRange);
    // With two items the valid indices are 1 and 2, so 0 and 3 test both edges.
    EXPECT_EQ(ErrorNumberOf([&] { set->Item(0); }), outOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { set->Item(3); }), outOfRange);
    set->RemoveAll();
    EXPECT_EQ(set->Count(), 0);
}

TEST(EngineApplicationMembers, StylesPromptAndObjects) {
    const Ref<Application> application = MakeApplication();
    // Read before any style is set, so this is the value a new application starts with.
    EXPECT_EQ(application->DisplayStyle(), kDefaultDisplayStyle);
    application->SetVertexStyle(12);
    EXPECT_EQ(application->VertexStyle(), 12);
    application->SetStatusPrompt("Select a connection");
    EXPECT_EQ(application->StatusPrompt(), "Select a connection");
    // Compares identity, not content: the interface must hand out the engine's own window and not
    // an equal copy.
    EXPECT_TRUE(platform::SameObject(application->ActiveWindow(), application->EngineWindow()));
    EXPECT_TRUE(platform::SameObject(application->ActiveDocument()->ActiveSheet(),
                                     application->EngineDocument()->EngineSheet()));
    EXPECT_TRUE(application->GeometryFactory()->CreateLine());
    EXPECT_TRUE(platform::SameObject(application->DynamicDisplay(), application->EngineDisplay()));
}

}  // namespace
}  // namespace morvane::engine
