#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Host/drawing/Gap.h"
#include "Host/session/HostRegistry.h"
#include "support/TempFolder.h"
#include "window/EditorWindow.h"

namespace morvane::editor::testing {

// W1 runs along y = 0.1 from x = 0.02 to 0.18 and is crossed by W2 at x = 0.05, L1 at
// 0.1, W4 at 0.12 and W3 at 0.14.
inline const std::string kCrossings = MORVANE_SOURCE_DIR "/examples/crossings.json";
inline const std::string kGapPrompt = "Left click to gap or Right click to change connection";
inline const std::string kHealPrompt = "Left click to heal or Right click to change connection";

// The editor's window on a copy of a drawing, worked as a user works it: Qt mouse
// events on the canvas at the pixels of model points, clicks on the bar's widgets, the
// menus' actions. The database is a file of the test's own folder.
class EditorFixture : public ::testing::Test {
  public:
    EditorFixture();
    ~EditorFixture() override;

    // A window as a user meets it, in place of the fixture's, which plays as a script
    // does (no questions, the host's window size).
    void UseWindowForUser();
    // A window that plays, as the fixture's does, on the database at `file`.
    void UseDatabase(const std::filesystem::path& file);

    // Copies the drawing into the folder under `name` and opens the copy.
    std::filesystem::path OpenCopy(const std::string& drawing, const std::string& name);
    bool Open(const std::filesystem::path& file);

    void Start();
    void Move(double x, double y);
    void Click(int button, double x, double y);
    // Starts the command, binds W1 and turns the gap switch on.
    void BindW1();
    // Hovers and clicks with the left button where the pointer shows a standard gap on W1.
    void GapW1At(double x);
    // A manual gap on W1 from x1 to x2, clicked with the size list on "Manual"; the
    // list goes back to "Standard" after.
    void ManualGapOnW1(double x1, double x2);
    void ClickGapSwitchUntil(bool on);
    void ChooseSize(const QString& entry);
    void ClickHeal();
    void Undo();
    void Redo();

    // The gaps of the connector as its store, and as the database, holds them.
    host::Gaps StoreGaps(const std::string& connector);
    host::Gaps RecordedGaps(const std::string& connector);
    // The status bar's prompt.
    std::string Prompt() const;
    // The pictures and shapes of the dynamic display, in order: "picture 2", "circle"...
    std::vector<std::string> Display();
    bool BarDocked() const;
    bool HealEnabled();

  protected:
    test::TempFolder m_folder;
    std::filesystem::path m_database;
    host::HostRegistry m_controls;
    std::unique_ptr<EditorWindow> m_window;
};

// The ends of a gap along W1 within pixel rounding.
void ExpectGapAlongW1(const host::Gap& gap, double x1, double x2);

}  // namespace morvane::editor::testing
