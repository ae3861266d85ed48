#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Host/session/EngineDrawing.h"
#include "platform/HostServices.h"
#include "platform/Reference.h"

namespace morvane::host {
namespace {

DrawingItem Connector(std::string id, double y, Gaps gaps = {}) {
    return DrawingItem{std::move(id), ObjectKind::Connector, {{0, y}, {1, y}}, std::move(gaps)};
}

// The objects with stores, found as the trace finds them.
std::vector<std::pair<std::string, Gaps>> ByPlaces(const EngineDrawing& engine) {
    std::vector<std::pair<std::string, Gaps>> found;
    const auto& objects = engine.Sheet()->AllObjects();
    for (const std::uint32_t place : engine.StoredPlaces()) {
        if (const auto store = EngineDrawing::StoreOf(*objects[place])) {
            found.emplace_back(objects[place]->Id(), store->Contents());
        }
    }
    return found;
}

std::vector<std::pair<std::string, Gaps>> ByWalk(const EngineDrawing& engine) {
    std::vector<std::pair<std::string, Gaps>> found;
    for (const auto& object : engine.Sheet()->AllObjects()) {
        if (const auto store = EngineDrawing::StoreOf(*object)) {
            found.emplace_back(object->Id(), store->Contents());
        }
    }
    return found;
}

// Stores come from the file, from the sheet's component (as the command makes them) and
// from the host itself, to objects that share an id too: each is found, in sheet order.
TEST(EngineDrawing, TheObjectsGivenAStoreAreFoundInSheetOrderWithoutAWalk) {
    Drawing drawing;
    drawing.objects = {Connector("W1", 0), Connector("W2", 1, {{0.4, 1, 0.5, 1}}),
                       Connector("W3", 2), Connector("W3", 3),
                       Connector("W4", 4), Connector("W5", 5, {{0.2, 5, 0.3, 5}})};
    EngineDrawing engine(drawing, {});
    const auto& objects = engine.Sheet()->AllObjects();
    ASSERT_EQ(ByPlaces(engine), ByWalk(engine));

    auto holder = platform::As<platform::IStoreHolder>(
        engine.Sheet()->CreateComponent(platform::kGapStoreClassId));
    auto made = platform::As<platform::IGapStore>(holder->Store());
    made->Attach(objects[4]);
    made->AddGap(0.1, 4, 0.2, 4);
    engine.NewStore({{0.6, 3, 0.7, 3}})->Attach(objects[3]);
    engine.NewStore({})->Attach(objects[0]);
    // Again, and out of order: still found once.
    made->Attach(objects[4]);

    const auto found = ByPlaces(engine);
    EXPECT_EQ(found, ByWalk(engine));
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[2], (std::pair<std::string, Gaps>{"W3", {{0.6, 3, 0.7, 3}}}))
        << "the second W3, not the first";
}

// Nothing in the engine holds the annotations: a drawing saved from it must still have them.
TEST(EngineDrawing, TheDrawingAsItStandsKeepsItsAnnotationsAndSheet) {
    Drawing drawing;
    drawing.objects = {Connector("W1", 0)};
    Annotation label;
    label.text = "NET1";
    label.height = 1e-3;
    drawing.annotations = {label};
    drawing.sheet = Sheet{"A4", {0, -0.21}, 0.297, 0.21, "Title", "", "", "", {}};

    const Drawing current = EngineDrawing(drawing, {}).Current();

    EXPECT_EQ(current.annotations, drawing.annotations);
    EXPECT_EQ(current.sheet, drawing.sheet);
}

}  // namespace
}  // namespace morvane::host
