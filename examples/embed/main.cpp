// embed-host: a host of its own for the gapping command, built against the installed
// library only. It registers the library into a registry store, creates the gap bar and
// the command through the entry points, sites them on the example engine, binds a
// connector with a click, previews and places one gap at its crossing, and ends the
// command, which records the connector's gaps in the host's database.
//
//     embed-host STORE.json

#include <morvane/library/ComServer.h>
#include <morvane/library/MemberIds.h>
#include <morvane/library/ObjectRef.h>
#include <morvane/platform/ControlSites.h>

#include <QApplication>
#include <cmath>
#include <iostream>

#include "engine/Application.h"
#include "engine/Drawing.h"
#include "host/Control.h"
#include "host/GapBarClient.h"
#include "host/Services.h"

namespace {

using embed::Ref;
using embed::XY;

// What Command_Initialize hands the command: the host's own command object.
class BasicCommand final : public embed::Object {};

// The connector the command says it is bound to, through the host-only binding interface.
std::string BoundConnector(const embed::Control& gapping) {
    void* out = nullptr;
    if (!MV_SUCCEEDED(
            gapping.Get()->vtbl->QueryInterface(gapping.Get(), &MV_IID_GappingBinding, &out))) {
        throw embed::InterfaceError("Gapping lacks the host's binding", MV_E_NOINTERFACE);
    }
    auto* binding = static_cast<MvGappingBinding*>(out);
    MvObjectRef connector;
    const MvResult result = binding->vtbl->BoundConnector(binding, &connector);
    binding->vtbl->Release(binding);
    if (!MV_SUCCEEDED(result)) {
        throw embed::InterfaceError("BoundConnector failed", result);
    }
    const auto* drawn = dynamic_cast<const embed::DrawnObject*>(connector.object.get());
    return drawn == nullptr ? "nothing" : drawn->Name();
}

bool Near(XY a, XY b) {
    constexpr double kTolerance = 1e-9;
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance;
}

int Run(const std::string& store) {
    embed::RegisterLibrary(store);
    std::cout << "registered the library into " << store << "\n";

    // A connector along the x axis and a line crossing it at (5, 0).
    const XY crossing{5.0, 0.0};
    auto sheet =
        std::make_shared<embed::Sheet>([](const std::string& classId) -> Ref<embed::Object> {
            if (classId == morvane::platform::kGapStoreClassId) {
                return std::make_shared<embed::StoreHolder>();
            }
            return nullptr;
        });
    auto connector = std::make_shared<embed::Connector>(
        "W1", std::vector<XY>{{0.0, 0.0}, {4.0, 0.0}, {10.0, 0.0}});
    sheet->Add(connector);
    sheet->Add(embed::MakeLine("L1", {5.0, -5.0}, {5.0, 5.0}));

    auto document = std::make_shared<embed::Document>(sheet);
    auto display = std::make_shared<embed::DynamicDisplay>(std::cout);
    auto engine = std::make_shared<embed::EngineApplication>(
        document, std::make_shared<embed::Window>(XY{0.0, 10.0}, 0.01), display);
    auto database = std::make_shared<embed::DatabaseServer>(document);
    auto reporter = std::make_shared<embed::ErrorReporter>(std::cerr);
    auto messageBox = std::make_shared<embed::MessageBox>(std::cout);
    auto screen = std::make_shared<embed::Screen>();

    // The bar first: the command looks for it on the ribbon bar when it starts.
    const morvane::GapBarSite barSite{reporter, screen};
    engine->Bars()->Place(std::make_shared<embed::GapBarClient>(
        embed::Control::Create(MV_CLSID_GapBar, &barSite, MV_IID__GapBar)));

    auto commandControl = std::make_shared<embed::CommandControl>(
        std::make_shared<embed::HostApplication>(engine, database));
    auto mouse = std::make_shared<embed::MouseControl>();
    const morvane::GappingSite site{commandControl, mouse, reporter, messageBox, screen};
    {
        const embed::Control gapping =
            embed::Control::Create(MV_CLSID_Gapping, &site, MV_IID_IDispatch);
        MvObjectRef basicCommand{std::make_shared<BasicCommand>()};
        MvValue argument{};
        argument.type = MV_VT_OBJECT;
        argument.value.object = &basicCommand;
        gapping.Call(morvane::dispid::Command_Initialize, {argument});
        commandControl->RaiseInitialize();
        std::cout << "prompt: " << engine->StatusPrompt() << "\n";

        mouse->Click(embed::MouseControl::kLeftButton, {2.0, 0.0}, connector);
        std::cout << "bound to " << BoundConnector(gapping) << "\n"
                  << "prompt: " << engine->StatusPrompt() << "\n";

        const XY pointer{5.1, 0.1};
        mouse->Move(pointer, nullptr);
        mouse->Click(embed::MouseControl::kLeftButton, pointer, nullptr);

        commandControl->RaiseTerminate();
        std::cout << "command done: " << (commandControl->Done() ? "yes" : "no") << "\n";
    }

    const auto recorded = database->Recorded().find("W1");
    if (recorded == database->Recorded().end() || recorded->second.size() != 1) {
        std::cerr << "embed-host: the connector's gap was not recorded\n";
        return 1;
    }
    const morvane::platform::Gap& gap = recorded->second.front();
    std::cout << "recorded W1: gap from " << embed::Text(XY{gap.x1, gap.y1}) << " to "
              << embed::Text(XY{gap.x2, gap.y2}) << "\n";
    if (!Near({(gap.x1 + gap.x2) / 2, (gap.y1 + gap.y2) / 2}, crossing)) {
        std::cerr << "embed-host: the gap is not centred on the crossing\n";
        return 1;
    }
    return reporter->Reports() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: embed-host STORE.json\n";
        return 2;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "embed-host: " << error.what() << "\n";
        return 1;
    }
}
