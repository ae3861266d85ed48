#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/Gapping.h"
#include "command/GappingParts.h"
#include "resources/Pictures.h"
#include "support/World.h"

namespace morvane::test {

// W1 runs along y = 1 from x = 0 to x = 4; L1 crosses it at x = 1 and L2 at x = 3.
inline const fake::Gap kGapAtL1{0.997, 1.0, 1.003, 1.0};
inline const fake::Gap kGapAtL2{2.997, 1.0, 3.003, 1.0};
// On no crossing: an orphan once W1 is bound.
inline const fake::Gap kOrphanAtTwo{1.997, 1.0, 2.003, 1.0};

inline constexpr std::int32_t kStandard = 0;
inline constexpr std::int32_t kManual = 1;

enum class Preselected { W1, Nothing };

// The gapping command on the fake platform, with W1 and its crossings drawn.
class BoundCommand {
  public:
    explicit BoundCommand(std::vector<fake::Gap> gaps = {})
        : w1(world.MakeConnector("W1", {0.0, 1.0, 4.0, 1.0})),
          l1(world.MakeLineCrossing("L1", 1.0, 0.0, 1.0, 2.0)),
          l2(world.MakeLineCrossing("L2", 3.0, 0.0, 3.0, 2.0)),
          store(world.GiveGaps(w1, std::move(gaps))) {}

    // Creates the command and runs its activation, then forgets what happened so far.
    Gapping& Start(Preselected preselected = Preselected::W1) {
        if (preselected == Preselected::W1) {
            world.Select({w1.connector});
        }
        command = std::make_unique<Gapping>(world.Site());
        parts = std::make_unique<GappingParts>(command->State(), world.Site(), EnabledButtons(),
                                               *command);
        world.commandControl->RaiseInitialize();
        Forget();
        return *command;
    }

    // Forgets the journal, the prompts and the display's counts so far.
    void Forget() {
        world.journal.Clear();
        world.application->prompts.clear();
        world.display->clears = 0;
        world.display->refreshes = 0;
    }

    GappingState& State() { return command->State(); }
    GappingParts& Parts() { return *parts; }
    void UseSize(std::int32_t size) { world.gapBar->gapSize = size; }
    void Click(std::int16_t button, double x, double y,
               const platform::Ref<platform::Object>& located = nullptr) {
        world.mouseControl->Click(button, x, y, located);
    }
    // The engine puts the pointer where the move event says.
    void Move(double x, double y) {
        world.mouseControl->pointerX = x;
        world.mouseControl->pointerY = y;
        world.mouseControl->Move(x, y);
    }
    std::string Journal() const { return world.journal.Dump(); }

    fake::World world;
    fake::ConnectorParts w1;
    platform::Ref<fake::DrawingObject> l1;
    platform::Ref<fake::DrawingObject> l2;
    platform::Ref<fake::GapStore> store;
    std::unique_ptr<Gapping> command;
    std::unique_ptr<GappingParts> parts;
};

}  // namespace morvane::test
