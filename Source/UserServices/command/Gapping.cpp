/*
 * Runs the command from activation to exit and passes engine events on to the collaborators in
 * m_parts. The constructor registers the object with the command and mouse controls; activation
 * then fills the shared state with the application, document, sheet and gap bar, and binds a
 * connector that is already selected. Mouse events go straight to click and hover handling.
 * ExitCommand releases what activation took, and m_bExiting keeps a later Terminate from running
 * it twice.
 */
#include "command/Gapping.h"

#include <utility>

#include "platform/Conversions.h"
#include "platform/DrawingObjects.h"
#include "platform/ErrorConvention.h"
#include "platform/LateBound.h"
#include "platform/Reference.h"
#include "resources/Pictures.h"
#include "resources/StringTable.h"
#include "state/PromptTexts.h"

namespace morvane {

using platform::As;
using platform::Attempt;
using platform::Guard;
using platform::Use;

namespace {

constexpr double kPreferredWidthTwips = 4000.0;
constexpr std::int32_t kPreferredDockState = 16;
constexpr std::int32_t kWarningStyle = 48;

}  // namespace

// Members are built in the order the class declares them, so m_parts comes last: it refers to
// m_state and takes its own copies of the site and the enabled pictures.
Gapping::Gapping(GappingSite site)
    : m_site(std::move(site)),
      m_imlEnabledButtons(EnabledButtons()),
      m_imlDisabledButtons(DisabledButtons()),
      m_parts(m_state, m_site, m_imlEnabledButtons, *this) {
    Use(m_site.igCommand1).Site(this);
    Use(m_site.igMouse1).Site(this);
    UserControl_Initialize();
}

// Takes this object off both controls and the gap bar, so none of them calls a sink that no longer
// exists.
Gapping::~Gapping() {
    m_site.igCommand1->Site(nullptr);
    m_site.igMouse1->Site(nullptr);
    if (m_state.m_oGappingControl) {
        m_state.m_oGappingControl->Unadvise(this);
    }
}

void Gapping::UserControl_Initialize() {
    Guard(m_parts.context.Reporter(), "UserControl_Initialize", [&] {
        m_state.Caption = LoadResString(StringId::Caption);
        // Twips become pixels here: at 15 twips per pixel, 4000 / 15 gives 266.67 before ToLong
        // makes it whole.
        m_state.PreferredWidth =
            platform::ToLong(kPreferredWidthTwips / Use(m_site.screen).TwipsPerPixelX());
        m_state.PreferredDockState = kPreferredDockState;
    });
}

void Gapping::Command_Initialize(const platform::Ref<platform::Object>& BasicCmd) {
    Guard(m_parts.context.Reporter(), "Command_Initialize",
          [&] { Use(m_site.igCommand1).SetCommand(BasicCmd); });
}

void Gapping::igCommand1_Initialize() {
    GappingState& s = m_state;
    Guard(m_parts.context.Reporter(), "igCommand1_Initialize", [&] {
        platform::ICommandControl& command = Use(m_site.igCommand1);
        s.m_oApplication = command.Application();
        s.m_oRadApp =
            As<platform::IEngineApplication>(platform::late::RADApplication(command.Application()));
        s.m_oDocument = Use(s.m_oRadApp).ActiveDocument();
        s.m_oSheet = Use(s.m_oDocument).ActiveSheet();
        s.m_oGeomFactory = s.m_oRadApp->GeometryFactory();
        s.m_oDynDisplay = s.m_oRadApp->DynamicDisplay();
        Use(m_site.igMouse1).SetLocateHighlight(false);
        s.m_lDisplayStyle = s.m_oRadApp->DisplayStyle();
        s.m_dStandardGap = s.m_oDocument->StandardGap();
        s.m_bManualGapStarted = false;
        // Cleared on each activation, so that the Terminate ending this run calls ExitCommand even
        // if an earlier run set the flag.
        s.m_bExiting = false;

        {
            const platform::Ref<platform::IRibbonBar> bar =
                Use(s.m_oRadApp->RibbonBars()).Item(platform::kGappingRibbonBar);
            const auto hosted = Use(Use(Use(bar).Controls()).Item(1)).Object();
            HoldGapBar(As<IGapBar>(hosted));
        }

        const platform::Ref<platform::ISelectSet> selection = Use(s.m_oDocument).SelectSet();
        if (Use(selection).Count() > 0) {
            // Only the first selected item is looked at. A connector is bound at once and the
            // selection is left alone; for another type the selection is emptied and the
            // SelectConnection prompt follows.
            const platform::Ref<platform::Object> first = selection->Item(1);
            if (platform::late::Type(first) == platform::kConnectorType) {
                InitializeMyConnectorObjects(first);
                Use(s.m_oRadApp).SetStatusPrompt(PromptText(Prompt::PlaceGapAfterActivation));
                return;
            }
            selection->RemoveAll();
        }
        Use(s.m_oRadApp).SetStatusPrompt(PromptText(Prompt::SelectConnection));
    });
}

void Gapping::InitializeMyConnectorObjects(const platform::Ref<platform::Object>& objInput) {
    // The command ends only after the binding has returned, because ExitCommand drops the
    // references that the binding and its scan work with.
    if (m_parts.binding.InitializeMyConnectorObjects(objInput) == ScanOutcome::NothingFound) {
        EndWithoutIntersections();
    }
}

void Gapping::EndWithoutIntersections() {
    // Reported as the scan's own failure, as the scan decided it.
    Guard(m_parts.context.Reporter(), "CheckForIntersections", [&] {
        Use(m_site.messageBox)
            .Show(LoadResString(StringId::NoIntersections), kWarningStyle,
                  LoadResString(StringId::Caption));
        ExitCommand();
    });
}

void Gapping::HoldGapBar(platform::Ref<IGapBar> bar) {
    // Holding the same bar again changes nothing; without this test its sink would be withdrawn
    // and registered anew.
    if (platform::SameObject(bar, m_state.m_oGappingControl)) {
        return;
    }
    if (m_state.m_oGappingControl) {
        m_state.m_oGappingControl->Unadvise(this);
    }
    m_state.m_oGappingControl = std::move(bar);
    if (m_state.m_oGappingControl) {
        m_state.m_oGappingControl->Advise(this);
    }
}

void Gapping::ExitCommand() {
    GappingState& s = m_state;
    // The connector goes first: saving its record needs m_oApplication and m_oDocument, and
    // clearing the display needs m_oDynDisplay and m_oRadApp, all released below.
    Attempt([&] {
        if (s.m_oConnector) {
            ClearExistingConnectorObjects();
        }
    });
    s.m_oDynDisplay.reset();
    s.m_oGeomFactory.reset();
    s.m_oSheet.reset();
    s.m_oDocument.reset();
    if (s.m_oRadApp) {
        Attempt([&] { s.m_oRadApp->SetStatusPrompt(PromptText(Prompt::Blank)); });
        s.m_oRadApp.reset();
    }
    s.m_oApplication.reset();
    // Set before SetDone, so a Terminate raised in answer to it finds the flag and does not exit
    // again.
    s.m_bExiting = true;
    Attempt([&] { Use(m_site.igCommand1).SetDone(true); });
}

void Gapping::igCommand1_Terminate() {
    if (!m_state.m_bExiting) {
        ExitCommand();
    }
}

void Gapping::igMouse1_MouseClick(std::int16_t button, std::int32_t, double x, double y,
                                  std::int64_t, const platform::Ref<platform::Object>&,
                                  std::int32_t, const platform::Ref<platform::Object>& located) {
    m_parts.clicks.MouseClick(button, x, y, located);
}

void Gapping::igMouse1_MouseMove(std::int16_t, std::int32_t, double x, double y, std::int64_t,
                                 const platform::Ref<platform::Object>&, std::int32_t,
                                 const platform::Ref<platform::Object>&) {
    m_parts.hover.MouseMove(x, y);
}

}  // namespace morvane
