/*
 * Works the editor's window for the tests: model points become canvas pixels and mouse events, the
 * bar's widgets are found by object name and clicked, and menu actions are triggered. The longer
 * steps, such as BindW1 and ManualGapOnW1, are put together from Move, Click and the bar helpers,
 * and act on the window m_window holds at the time. Other members read the outcome back from the
 * engine, the database, the prompt and the dynamic display. Helpers that go through the drawing's
 * session need a drawing opened first.
 */
#include "EditorFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "Host/records/DatabasePaths.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/EngineDrawing.h"
#include "Host/session/HostedGapBar.h"
#include "canvas/DrawingCanvas.h"

namespace morvane::editor::testing {

namespace {

// A click lands on a whole pixel, at most this far from the model point meant.
constexpr double kPixelRounding = 3e-4;

QWidget& BarWidget(EditorWindow& window) {
    return *window.Drawing()->Session().Bar()->Control().Widget();
}

// Shortcuts reach the active window only.
void ShowAndActivate(EditorWindow& window) {
    // An expectation and not an assertion: a window that never becomes active fails the test, but
    // the caller still finishes its work.
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

}  // namespace

// Members are built in the order they are declared, so the folder exists before the database path
// is taken from it. The window comes last and is destroyed first, while the controls and the
// folder are still there.
EditorFixture::EditorFixture()
    : m_database(m_folder / "gaps.sqlite"), m_controls(MORVANE_LIBRARY_FILE, std::nullopt) {
    m_window = std::make_unique<EditorWindow>(m_controls,
                                              EditorWindow::Options{m_database.string(), true});
    m_window->show();
}

void EditorFixture::UseWindowForUser() {
    // make_unique builds the new window before the assignment destroys the old one. Closing the
    // drawing here keeps it from staying open while both exist.
    m_window->CloseDrawing(false);
    m_window = std::make_unique<EditorWindow>(m_controls,
                                              EditorWindow::Options{m_database.string(), false});
    ShowAndActivate(*m_window);
}

void EditorFixture::UseDatabase(const std::filesystem::path& file) {
    m_window->CloseDrawing(false);
    // Set before the window is built, as the window takes its path from here. RecordedGaps reads
    // the same member later.
    m_database = file;
    m_window = std::make_unique<EditorWindow>(m_controls,
                                              EditorWindow::Options{m_database.string(), true});
    m_window->show();
}

EditorFixture::~EditorFixture() {
    m_window->CloseDrawing(false);
}

std::filesystem::path EditorFixture::OpenCopy(const std::string& drawing, const std::string& name) {
    const auto copy = m_folder / name;
    // copy_file throws when the target exists, so a name can be used only once in a test.
    std::filesystem::copy_file(drawing, copy);
    EXPECT_TRUE(Open(copy));
    return copy;
}

bool EditorFixture::Open(const std::filesystem::path& file) {
    const bool opened = m_window->Open(QString::fromStdString(file.string()));
    ShowAndActivate(*m_window);
    return opened;
}

void EditorFixture::Start() {
    m_window->Actions().gapping->trigger();
}

void EditorFixture::Move(double x, double y) {
    DrawingCanvas& canvas = m_window->Canvas();
    // Rounded as in Click, so a hover and a click at the same model point meet the same pixel.
    const QPointF pixel = canvas.PixelOf({x, y}).toPoint();
    QMouseEvent move(QEvent::MouseMove, pixel, canvas.mapToGlobal(pixel), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the prompt and the display can be checked right
    // after a Move.
    QApplication::sendEvent(&canvas, &move);
}

void EditorFixture::Click(int button, double x, double y) {
    DrawingCanvas& canvas = m_window->Canvas();
    // Button 1 is the left one; any other number is taken as the right one.
    QTest::mouseClick(&canvas, button == 1 ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier,
                      canvas.PixelOf({x, y}).toPoint());
}

void EditorFixture::BindW1() {
    Start();
    // The point is 0.0005 off W1 and 0.02 short of its first crossing at 0.05, so W1 is what the
    // pointer meets.
    Move(0.03, 0.1005);
    Click(1, 0.03, 0.1005);
    ClickGapSwitchUntil(true);
}

void EditorFixture::GapW1At(double x) {
    Move(x, 0.1008);
    Click(1, x, 0.1008);
}

void EditorFixture::ManualGapOnW1(double x1, double x2) {
    // The two clicks give the gap's ends, one from just above W1 and one from just below. The size
    // is put back so that later steps gap with the standard one.
    ChooseSize(QStringLiteral("Manual"));
    Move(x1, 0.1012);
    Click(1, x1, 0.1012);
    Move(x2, 0.099);
    Click(1, x2, 0.099);
    ChooseSize(QStringLiteral("Standard"));
}

void EditorFixture::ClickGapSwitchUntil(bool on) {
    auto* box = BarWidget(*m_window).findChild<QCheckBox*>(QStringLiteral("Check1"));
    ASSERT_NE(box, nullptr);
    // Clicks only while the state is wrong, and twice at most, so a switch that does not respond
    // cannot keep the loop going.
    for (int i = 0; i < 2 && box->isChecked() != on; ++i) {
        QTest::mouseClick(box, Qt::LeftButton);
    }
    QApplication::processEvents();
}

void EditorFixture::ChooseSize(const QString& entry) {
    ASSERT_TRUE(m_window->Drawing()->Session().Bar()->ChooseSize(entry.toStdString()));
    QApplication::processEvents();
}

// Heal is the first action of the bar's tool bar. The result is null without that tool bar or
// without a widget for the action, so callers check it.
QWidget* HealButton(EditorWindow& window) {
    auto* toolbar = BarWidget(window).findChild<QToolBar*>(QStringLiteral("tbarButtons"));
    return toolbar != nullptr ? toolbar->widgetForAction(toolbar->actions().first()) : nullptr;
}

bool EditorFixture::HealEnabled() {
    QWidget* heal = HealButton(*m_window);
    return heal != nullptr && heal->isEnabled();
}

void EditorFixture::ClickHeal() {
    QWidget* heal = HealButton(*m_window);
    ASSERT_NE(heal, nullptr);
    ASSERT_TRUE(heal->isEnabled());
    QTest::mouseClick(heal, Qt::LeftButton);
    // The window sees what the bar did once the bar's own handler has run.
    QApplication::processEvents();
}

void EditorFixture::Undo() {
    m_window->Actions().undo->trigger();
}

void EditorFixture::Redo() {
    m_window->Actions().redo->trigger();
}

host::Gaps EditorFixture::StoreGaps(const std::string& connector) {
    const auto object = m_window->Drawing()->Session().Engine().Find(connector);
    // An unknown connector and one without a store both give an empty list, so an empty result
    // does not prove that the connector exists.
    const auto store = object ? host::EngineDrawing::StoreOf(*object) : nullptr;
    return store ? store->Contents() : host::Gaps{};
}

host::Gaps EditorFixture::RecordedGaps(const std::string& connector) {
    const std::string key = m_window->Drawing()->Session().Database().Path();
    // Opens the file through a database object of its own, apart from the window's. A connector
    // without a record gives an empty list, as operator[] adds one to the local map.
    auto recorded = host::GapDatabase(m_database.string()).Recorded(key);
    return recorded[connector];
}

std::string EditorFixture::Prompt() const {
    return m_window->findChild<QLabel*>(QStringLiteral("prompt"))->text().toStdString();
}

std::vector<std::string> EditorFixture::Display() {
    std::vector<std::string> kinds;
    const auto& items =
        m_window->Drawing()->Session().Engine().Application()->EngineDisplay()->Items();
    for (const auto& item : items) {
        if (const auto* picture = std::get_if<engine::PictureItem>(&item)) {
            kinds.push_back("picture " + std::to_string(picture->picture->Number()));
            continue;
        }
        // index() picks the name, so this list has to keep the order of the shape variant's
        // alternatives: index 3 is "circle". A new alternative needs a name here too.
        const char* names[] = {"point", "line", "polyline", "circle"};
        kinds.push_back(names[std::get<engine::ShapeItem>(item).shape.index()]);
    }
    return kinds;
}

bool EditorFixture::BarDocked() const {
    const auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("gapBarDock"));
    // A dock can be visible while empty, so the bar inside it has to be visible as well.
    return dock->isVisible() && dock->widget() != nullptr && dock->widget()->isVisible();
}

void ExpectGapAlongW1(const host::Gap& gap, double x1, double x2) {
    // Along x an end may be off by the rounding of a click to a whole pixel. The y lies on W1
    // itself whichever pixel was hit, so it is held to 1e-12.
    EXPECT_NEAR(gap.x1, x1, kPixelRounding);
    EXPECT_NEAR(gap.x2, x2, kPixelRounding);
    EXPECT_NEAR(gap.y1, 0.1, 1e-12);
    EXPECT_NEAR(gap.y2, 0.1, 1e-12);
}

}  // namespace morvane::editor::testing
