#include "support/Application.h"

#include <utility>

#include "platform/AutomationError.h"
#include "platform/HostServices.h"
#include "support/HostServices.h"

namespace morvane::fake {

namespace {

// Indexes count from 1, as in automation collections: with three items, 1 to 3 are valid and 3
// reads items[2], while 0 and 4 raise SubscriptOutOfRange. An empty list refuses every index.
template <class T>
const T& ItemAt(const std::vector<T>& items, std::int16_t index) {
    if (index < 1 || index > static_cast<std::int32_t>(items.size())) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    return items[static_cast<std::size_t>(index - 1)];
}

}  // namespace

platform::Ref<platform::Object> RibbonControl::Object() {
    Call("Object");
    return object;
}

platform::Ref<platform::IRibbonControl> RibbonControls::Item(std::int16_t index) {
    Call("Item", Arguments(index));
    return ItemAt(items, index);
}

platform::Ref<platform::IRibbonControls> RibbonBar::Controls() {
    Call("Controls");
    return controls;
}

platform::Ref<platform::IRibbonBar> RibbonBars::Item(const std::string& key) {
    Call("Item", Arguments(key));
    // Uses find because operator[] would insert an empty bar under an unknown key instead of
    // letting the call fail.
    auto found = bars.find(key);
    if (found == bars.end()) {
        platform::Raise(platform::ErrorNumber::InvalidCall);
    }
    return found->second;
}

// Hands out a reference to the list itself, so it must not be used after this result is gone.
const std::vector<platform::Ref<platform::Object>>& QueryResult::Objects() {
    Call("Objects");
    return objects;
}

// Does no geometry: the box, flag and filter are kept in queries for the test to inspect, and the
// caller gets the prepared queryResult whatever the box.
void Sheet::ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool flag,
                         const platform::Ref<platform::Object>& filter,
                         platform::Ref<platform::IQueryResult>& result) {
    Call("ObjectsInBox", Arguments(xlo, ylo, xhi, yhi, flag, filter));
    queries.push_back({xlo, ylo, xhi, yhi, flag, filter});
    result = queryResult;
}

// Knows one class id and raises InvalidCall for any other. The caller gets a holder and reaches
// the new store through it, while createdStores keeps the store within the test's reach. The
// store's label is drawn before the holder's.
platform::Ref<platform::Object> Sheet::CreateComponent(const std::string& classId) {
    Call("CreateComponent", Arguments(classId));
    if (classId != platform::kGapStoreClassId) {
        platform::Raise(platform::ErrorNumber::InvalidCall);
    }
    auto store = std::make_shared<GapStore>(SharedJournal(), GetJournal().NewLabel("GapStore"));
    createdStores.push_back(store);
    auto holder =
        std::make_shared<StoreHolder>(SharedJournal(), GetJournal().NewLabel("StoreHolder"));
    holder->store = store;
    return holder;
}

std::int32_t SelectSet::Count() {
    Call("Count");
    return static_cast<std::int32_t>(items.size());
}

platform::Ref<platform::Object> SelectSet::Item(std::int16_t index) {
    Call("Item", Arguments(index));
    return ItemAt(items, index);
}

void SelectSet::RemoveAll() {
    Call("RemoveAll");
    items.clear();
}

platform::Ref<platform::ISheet> Document::ActiveSheet() {
    Call("ActiveSheet");
    return sheet;
}

platform::Ref<platform::ISelectSet> Document::SelectSet() {
    Call("SelectSet");
    return selectSet;
}

// Pixel rows count downwards and model y upwards, hence the minus. With origin (0, 10) and scale
// 0.5, pixel (4, 6) becomes x = 2, y = 7.
void Window::PixelToModel(std::int32_t px, std::int32_t py, double& x, double& y) {
    Call("PixelToModel", Arguments(px, py));
    x = originX + px * scale;
    y = originY - py * scale;
}

void Window::Repaint() {
    Call("Repaint");
    ++repaints;
}

// An item is either a picture at a position or a geometry with style and mode; just the fields
// that apply are printed, then the flags.
std::ostream& operator<<(std::ostream& out, const DisplayItem& item) {
    if (item.IsPicture()) {
        return out << "picture " << item.picture->Number() << " at (" << Describe(item.x) << ", "
                   << Describe(item.y) << "), " << item.flags;
    }
    return out << Describe(item.geometry) << ", style " << item.style << ", mode " << item.mode
               << ", " << item.flags;
}

// Drops the items shown but counts the call, so a test can tell a cleared display from one never
// drawn on.
void DynamicDisplay::Clear() {
    Call("Clear");
    items.clear();
    ++clears;
}

void DynamicDisplay::Refresh() {
    Call("Refresh");
    ++refreshes;
}

// The style comes in by reference but is only read here, so the caller's variable keeps its value.
void DynamicDisplay::Add(const platform::Ref<platform::Object>& geometry, std::int32_t& style,
                         std::int32_t mode, std::int32_t flags) {
    Call("Add", Arguments(geometry, style, mode, flags));
    DisplayItem item;
    item.geometry = geometry;
    item.style = style;
    item.mode = mode;
    item.flags = flags;
    items.push_back(std::move(item));
}

void DynamicDisplay::AddPicture(double x, double y, const platform::Ref<platform::Picture>& picture,
                                std::int32_t flags) {
    // A null picture is announced as number 0, and its item is added all the same.
    Call("AddPicture", Arguments(x, y, picture ? picture->Number() : 0, flags));
    DisplayItem item;
    item.picture = picture;
    item.x = x;
    item.y = y;
    item.flags = flags;
    items.push_back(std::move(item));
}

std::int32_t EngineApplication::DisplayStyle() {
    Call("DisplayStyle");
    return displayStyle;
}

std::int32_t EngineApplication::VertexStyle() {
    Call("VertexStyle");
    return vertexStyle;
}

std::string EngineApplication::StatusPrompt() {
    Call("StatusPrompt");
    return statusPrompt;
}

// statusPrompt holds just the latest text, while prompts keeps each one in order, repeats
// included.
void EngineApplication::SetStatusPrompt(const std::string& text) {
    Call("SetStatusPrompt", Arguments(text));
    statusPrompt = text;
    prompts.push_back(text);
}

platform::Ref<platform::IDocument> EngineApplication::ActiveDocument() {
    Call("ActiveDocument");
    return document;
}

// Returned as a plain Object, unlike the document, so the caller has to cast it to the interface
// it needs.
platform::Ref<platform::Object> EngineApplication::ActiveWindow() {
    Call("ActiveWindow");
    return window;
}

platform::Ref<platform::IGeometryFactory> EngineApplication::GeometryFactory() {
    Call("GeometryFactory");
    return geometryFactory;
}

// Hands out the same display on each call, so items from different users pile up in it until
// Clear.
platform::Ref<platform::IDynamicDisplay> EngineApplication::DynamicDisplay() {
    Call("DynamicDisplay");
    return dynamicDisplay;
}

platform::Ref<platform::IRibbonBars> EngineApplication::RibbonBars() {
    Call("RibbonBars");
    return ribbonBars;
}

}  // namespace morvane::fake
