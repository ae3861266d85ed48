#include "window/EditorWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <iostream>
#include <map>

#include "Host/convert/ConvertError.h"
#include "Host/convert/DrawingImport.h"
#include "Host/convert/DxfInPlace.h"
#include "Host/convert/DxfOptionsText.h"
#include "Host/convert/FileFormat.h"
#include "Host/convert/QetProject.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/OutputPaths.h"
#include "Host/export/DxfExport.h"
#include "Host/export/PictureFiles.h"
#include "Host/records/DatabaseFiles.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/DatabaseUrl.h"
#include "Host/session/FittingGap.h"
#include "Host/session/HostedGapBar.h"
#include "canvas/DrawingCanvas.h"
#include "canvas/FlipGapCursor.h"
#include "document/BatchTools.h"
#include "document/ModalMessageBox.h"
#include "platform/Gap.h"
#include "properties/DrawingPropertiesDialog.h"
#include "properties/DxfOptionsDialog.h"
#include "properties/GapLength.h"
#include "settings/PreferencesDialog.h"
#include "window/BarDock.h"
#include "window/FolioChooser.h"
#include "window/HistoryDock.h"
#include "window/PendingRecordsBar.h"
#include "window/SkippedCrossingsBar.h"

namespace morvane::editor {

namespace {

constexpr double kZoomStep = 1.5;
// How long the status bar tells what a tool did, in milliseconds.
constexpr int kToolMessageTime = 8000;
const QString kDrawingFilter = QObject::tr("Drawings (*.json);;All files (*)");
const QString kOpenFilter = QObject::tr(
    "Drawings, DXF, KiCad schematics and QElectroTech projects (*.json *.dxf *.kicad_sch *.qet);;"
    "All files (*)");
const QString kDxfFilter = QObject::tr("DXF, saved in place (*.dxf);;Drawings (*.json)");

// Whether the file is a QElectroTech project; one that cannot be read is left to the
// reader that opens it to refuse.
bool IsProject(const std::filesystem::path& file) {
    try {
        return host::SniffFormat(host::ReadHead(file), file).format == host::FileFormat::Qet;
    } catch (const host::ConvertError&) {
        return false;
    }
}

}  // namespace

EditorWindow::EditorWindow(const host::HostRegistry& controls, Options options)
    : m_controls(controls),
      m_options(std::move(options)),
      m_actions(*this, m_history),
      m_canvas(new DrawingCanvas(this)),
      m_dock(new BarDock(this)),
      m_historyDock(new HistoryDock(this)),
      m_prompt(new QLabel(this)),
      m_pending(new PendingRecordsBar(this)),
      m_skipped(new SkippedCrossingsBar(this)) {
    setObjectName(QStringLiteral("editor"));
    setCentralWidget(m_canvas);
    // The window's size is the user's: showing the bar does not push a minimum on it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    addDockWidget(Qt::TopDockWidgetArea, m_dock);
    addDockWidget(Qt::RightDockWidgetArea, m_historyDock);
    m_historyDock->hide();
    // Only the user's own toggle shows or hides the dock; the dock's visibility, which also
    // changes as the window closes, only ticks the menu.
    connect(m_actions.connectorHistory, &QAction::triggered, m_historyDock, [this](bool shown) {
        m_historyDock->setVisible(shown);
        ShowHistory(true);
    });
    connect(m_historyDock, &QDockWidget::visibilityChanged, m_actions.connectorHistory,
            &QAction::setChecked);
    connect(m_historyDock, &HistoryDock::RestoreWanted, this,
            [this](const std::string& connector, const host::Gaps& gaps) {
                if (m_drawing) {
                    m_drawing->RestoreGaps(connector, gaps);
                    Settle();
                    ShowHistory(true);
                }
            });
    m_prompt->setObjectName(QStringLiteral("prompt"));
    statusBar()->addWidget(m_prompt, 1);
    statusBar()->addPermanentWidget(m_skipped);
    statusBar()->addPermanentWidget(m_pending);
    connect(m_pending, &PendingRecordsBar::RetryRequested, this, &EditorWindow::RetryRecords);
    connect(m_skipped, &SkippedCrossingsBar::FittingGapChosen, this, [this](double half) {
        // The run at the size that did not fit is taken back, unless other steps came
        // after it, and done again at the size that fits.
        QUndoStack& history = m_drawing->History();
        if (m_gapAllStep && history.index() == *m_gapAllStep) {
            history.undo();
        }
        m_drawing->ChangeStandardGap(half);
        GapAllCrossings();
    });
    connect(m_skipped, &SkippedCrossingsBar::CrossingChosen, this,
            [this](engine::Point at) { m_canvas->ShowAround(at); });

    connect(m_actions.open, &QAction::triggered, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, tr("Open Drawing"), {}, kOpenFilter);
        if (!file.isEmpty()) {
            Open(file);
        }
    });
    connect(m_actions.openRecent, &QMenu::aboutToShow, this, &EditorWindow::ShowRecentFiles);
    connect(m_actions.save, &QAction::triggered, this, &EditorWindow::Save);
    connect(m_actions.saveAs, &QAction::triggered, this, &EditorWindow::SaveAs);
    connect(m_actions.importDrawing, &QAction::triggered, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, tr("Import Drawing"), {},
            tr("DXF, KiCad schematics and QElectroTech projects (*.dxf *.kicad_sch *.qet)"));
        if (!file.isEmpty()) {
            Import(file);
        }
    });
    connect(m_actions.exportDrawing, &QAction::triggered, this, &EditorWindow::AskExport);
    connect(m_actions.preferences, &QAction::triggered, this, &EditorWindow::ShowPreferences);
    connect(m_actions.quit, &QAction::triggered, this, &QWidget::close);
    // An undo or redo changes gaps outside the command's own events.
    connect(&m_history, &QUndoGroup::indexChanged, this, [this] { Settle(); });
    connect(&m_history, &QUndoGroup::cleanChanged, this, [this] { Settle(); });
    connect(m_actions.zoomIn, &QAction::triggered, this, [this] { m_canvas->Zoom(kZoomStep); });
    connect(m_actions.zoomOut, &QAction::triggered, this,
            [this] { m_canvas->Zoom(1 / kZoomStep); });
    connect(m_actions.fit, &QAction::triggered, m_canvas, &DrawingCanvas::Fit);
    connect(m_actions.gapping, &QAction::triggered, this, &EditorWindow::StartGapping);
    connect(m_actions.gapAll, &QAction::triggered, this, &EditorWindow::GapAllCrossings);
    connect(m_actions.removeOrphans, &QAction::triggered, this,
            [this] { RunTool([](BatchTools& tools) { return tools.RemoveOrphanGaps(); }); });
    connect(m_actions.flipGap, &QAction::triggered, this, &EditorWindow::ArmFlipGap);
    connect(m_actions.drawingProperties, &QAction::triggered, this,
            &EditorWindow::ShowDrawingProperties);
    connect(m_actions.about, &QAction::triggered, this, &EditorWindow::ShowAbout);
    connect(m_canvas, &DrawingCanvas::Delivered, this, &EditorWindow::Settle);

    if (m_options.playing) {
        m_canvas->setFixedSize(host::EngineDrawing::kWindowWidth,
                               host::EngineDrawing::kWindowHeight);
    } else {
        resize(1100, 800);
        restoreGeometry(m_settings.Geometry());
        restoreState(m_settings.WindowState());
    }
    Settle();
}

EditorWindow::~EditorWindow() {
    m_dock->Release();
    m_canvas->Show(nullptr);
}

std::string EditorWindow::DatabaseUrl() const {
    return m_options.database.value_or(m_settings.DatabaseUrl().toStdString());
}

std::vector<host::NamedFile> EditorWindow::KeptFiles() const {
    std::vector<host::NamedFile> kept;
    if (!m_databaseUrl.empty()) {
        kept = host::DatabaseFiles(host::DatabaseUrl(m_databaseUrl));
    }
    if (m_drawing && !m_drawing->Source().empty()) {
        kept.push_back({"the imported file", m_drawing->Source().string()});
    }
    return kept;
}

void EditorWindow::Warn(const QString& text) {
    if (m_options.playing) {
        std::cerr << "morvane: " << text.toStdString() << '\n';
        return;
    }
    QMessageBox::warning(this, tr("Morvane"), text);
}

std::optional<host::DxfImportOptions> EditorWindow::DxfOptionsFor(
    const std::filesystem::path& file) {
    const std::string key = host::DocumentPath(file);
    std::unique_ptr<host::GapDatabase> database;
    try {
        database = std::make_unique<host::GapDatabase>(DatabaseUrl());
        if (const auto text = database->ImportOptions(key)) {
            if (const auto kept = host::DxfOptionsFromText(*text)) {
                return kept;
            }
        }
    } catch (const host::DatabaseError& error) {
        Warn(tr("How the DXF is read is not kept: %1").arg(QString::fromStdString(error.what())));
        database.reset();
    }
    if (m_options.playing) {
        return host::DxfImportOptions{};
    }
    const host::DxfPairs pairs = host::ReadDxfPairs(host::ReadWhole(file), file.string());
    DxfOptionsDialog dialog(file.string(), host::LayOut(pairs).layers, this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const host::DxfImportOptions options = dialog.Options();
    if (database) {
        try {
            database->KeepImportOptions(key, host::DxfOptionsText(options));
        } catch (const host::DatabaseError& error) {
            Warn(tr("How the DXF is read is not kept: %1")
                     .arg(QString::fromStdString(error.what())));
        }
    }
    return options;
}

bool EditorWindow::Open(const QString& file) {
    const std::filesystem::path path(file.toStdString());
    host::FileFormat format = host::FileFormat::Drawing;
    try {
        format = host::SniffFormat(host::ReadHead(path), path).format;
    } catch (const std::exception& error) {
        Warn(QString::fromStdString(error.what()));
        return false;
    }
    if (format == host::FileFormat::Dxf) {
        std::optional<host::DxfImportOptions> options;
        try {
            options = DxfOptionsFor(path);
        } catch (const std::exception& error) {
            Warn(QString::fromStdString(error.what()));
            return false;
        }
        if (!options) {
            return false;
        }
        return OpenAs(
            [this, &path, &options] {
                return std::make_unique<OpenDrawing>(
                    host::OpenDxf(host::ReadWhole(path), path.string(), *options), path, m_controls,
                    m_database, std::cerr,
                    [this](const std::string& text) { Warn(QString::fromStdString(text)); });
            },
            file);
    }
    // Those files are never written: saving asks for a drawing file.
    if (format == host::FileFormat::Kicad || format == host::FileFormat::Qet) {
        return Import(file);
    }
    return OpenAs(
        [this, file] {
            return std::make_unique<OpenDrawing>(
                std::filesystem::path(file.toStdString()), m_controls, m_database, std::cerr,
                [this](const std::string& text) { Warn(QString::fromStdString(text)); });
        },
        file);
}

bool EditorWindow::Import(const QString& file) {
    const std::filesystem::path source(file.toStdString());
    host::Drawing drawing;
    try {
        host::FolioChoice folio;
        if (IsProject(source)) {
            const host::QetProject project(host::ReadWhole(source), source.string());
            // A script plays on the first folio: nobody is there to choose.
            const std::optional<int> chosen = m_options.playing || project.Folios().empty()
                                                  ? std::optional<int>(1)
                                                  : ChooseFolio(this, project.Folios());
            if (!chosen) {
                return false;
            }
            folio.number = *chosen;
        }
        host::ImportedDrawing imported =
            host::ImportDrawing(source, host::DxfImportOptions{}, folio);
        if (imported.converted) {
            host::GiveFittingGap(imported.drawing);
        }
        drawing = std::move(imported.drawing);
    } catch (const std::exception& error) {
        Warn(QString::fromStdString(error.what()));
        return false;
    }
    return OpenAs(
        [this, &source, &drawing] {
            return std::make_unique<OpenDrawing>(
                std::move(drawing), source, m_controls, m_database, std::cerr,
                [this](const std::string& text) { Warn(QString::fromStdString(text)); });
        },
        {});
}

bool EditorWindow::OpenAs(const std::function<std::unique_ptr<OpenDrawing>()>& make,
                          const QString& recent) {
    if (!CloseDrawing()) {
        return false;
    }
    try {
        if (!m_database || m_databaseUrl != DatabaseUrl()) {
            m_databaseUrl = DatabaseUrl();
            m_database = std::make_shared<host::GapDatabase>(m_databaseUrl);
        }
        m_database->SetUser(m_settings.UserName().toStdString());
        m_drawing = make();
    } catch (const std::exception& error) {
        Warn(QString::fromStdString(error.what()));
        return false;
    }
    host::HostSession& session = m_drawing->Session();
    session.SetMessagePresenter([this](const host::ShownMessage& message) {
        return ShowModal(this, message, m_options.playing);
    });
    m_history.addStack(&m_drawing->History());
    m_history.setActiveStack(&m_drawing->History());
    WatchBar();
    m_skipped->Clear();
    m_gapAllStep.reset();
    m_canvas->Show(&session);
    m_drawing->Gaps().Watch(
        [this](const std::string& connector, const host::Gaps& before, const host::Gaps& after) {
            m_canvas->GapsChanged(connector, before, after);
        });
    // A script's clicks are on the engine's own view of the drawing.
    if (!m_options.playing) {
        m_canvas->Fit();
    }
    FollowOthers();
    if (!m_options.playing && !recent.isEmpty()) {
        m_settings.AddRecentFile(recent);
    }
    Settle();
    return true;
}

bool EditorWindow::Export(const QString& file, host::GapStyle style) {
    if (!m_drawing) {
        return false;
    }
    const QString suffix = QFileInfo(file).suffix().toLower();
    const std::string name = file.toStdString();
    const host::Drawing drawing = m_drawing->Session().Engine().Current();
    const std::map<QString, host::PictureFormat> pictures{
        {QStringLiteral("svg"), host::PictureFormat::Svg},
        {QStringLiteral("pdf"), host::PictureFormat::Pdf},
        {QStringLiteral("png"), host::PictureFormat::Png}};
    try {
        std::vector<host::NamedFile> inputs = KeptFiles();
        inputs.push_back({"the drawing", m_drawing->File().string()});
        host::CheckOutputs(inputs, {{"the file", name}});
        host::PictureOptions options;
        options.style = style;
        if (suffix == QStringLiteral("dxf")) {
            host::WriteDxf(drawing, options, name);
        } else if (const auto picture = pictures.find(suffix); picture != pictures.end()) {
            host::WritePicture(drawing, options, picture->second, name);
        } else {
            Warn(tr("%1: expected a file name ending in .svg, .pdf, .png or .dxf").arg(file));
            return false;
        }
    } catch (const std::exception& error) {
        Warn(tr("The drawing was not exported: %1").arg(QString::fromStdString(error.what())));
        return false;
    }
    statusBar()->showMessage(tr("Exported to %1").arg(QFileInfo(file).absoluteFilePath()),
                             kToolMessageTime);
    return true;
}

void EditorWindow::AskExport() {
    if (!m_drawing) {
        return;
    }
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Export Drawing"), {},
        tr("Pictures and DXF (*.svg *.pdf *.png *.dxf);;SVG (*.svg);;PDF (*.pdf);;PNG "
           "(*.png);;DXF (*.dxf)"));
    if (file.isEmpty()) {
        return;
    }
    const QStringList styles{tr("Gap"), tr("Arc"), tr("Square")};
    bool chosen = false;
    const QString style = QInputDialog::getItem(
        this, tr("Export Drawing"), tr("Crossed gaps drawn as:"), styles, 0, false, &chosen);
    if (chosen) {
        Export(file, static_cast<host::GapStyle>(styles.indexOf(style)));
    }
}

void EditorWindow::WatchBar() {
    // The bar's controls change gaps (heal) behind the canvas's back; what they did is
    // seen once their own handlers have run.
    QWidget* bar = m_drawing->Session().Bar()->Control().Widget();
    for (auto* button : bar->findChildren<QAbstractButton*>()) {
        connect(button, &QAbstractButton::clicked, this, &EditorWindow::Settle,
                Qt::QueuedConnection);
    }
    for (auto* list : bar->findChildren<QComboBox*>()) {
        connect(list, &QComboBox::activated, this, &EditorWindow::Settle, Qt::QueuedConnection);
    }
}

bool EditorWindow::CloseDrawing(bool ask) {
    if (!m_drawing) {
        return true;
    }
    bool discard = false;
    if (ask && !m_options.playing && m_drawing->Modified()) {
        const auto answer = QMessageBox::question(
            this, tr("Morvane"),
            tr("%1 has unsaved changes. Save them?")
                .arg(QFileInfo(QString::fromStdString(m_drawing->File().string())).fileName()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !Save())) {
            return false;
        }
        discard = answer == QMessageBox::Discard;
    }
    m_drawing->Session().Close(nullptr);
    // Changes not kept leave the database too, so the drawing opens as it was saved.
    if (discard && m_drawing->History().cleanIndex() >= 0) {
        m_drawing->History().setIndex(m_drawing->History().cleanIndex());
    }
    m_dock->Release();
    if (m_canvas->Picking()) {
        statusBar()->clearMessage();
    }
    m_canvas->Show(nullptr);
    m_history.removeStack(&m_drawing->History());
    m_live.reset();
    m_drawing.reset();
    Settle();
    return true;
}

bool EditorWindow::Save() {
    if (!m_drawing) {
        return false;
    }
    if (m_drawing->NeverSaved()) {
        return SaveAs();
    }
    return SaveTo(QString::fromStdString(m_drawing->File().string()));
}

bool EditorWindow::SaveAs() {
    if (!m_drawing) {
        return false;
    }
    const QString file = QFileDialog::getSaveFileName(
        this, tr("Save Drawing As"), QString::fromStdString(m_drawing->File().string()),
        m_drawing->InPlace() ? kDxfFilter : kDrawingFilter);
    return !file.isEmpty() && SaveTo(file);
}

bool EditorWindow::SaveTo(const QString& file) {
    try {
        host::CheckOutputs(KeptFiles(), {{"the file", file.toStdString()}});
        const std::vector<std::string> notes =
            m_drawing->Save(std::filesystem::path(file.toStdString()));
        for (const std::string& note : notes) {
            Warn(QString::fromStdString(note));
        }
    } catch (const std::exception& error) {
        Warn(tr("The drawing was not saved: %1").arg(QString::fromStdString(error.what())));
        return false;
    }
    if (!m_options.playing) {
        m_settings.AddRecentFile(file);
    }
    Settle();
    return true;
}

void EditorWindow::StartGapping() {
    if (!m_drawing) {
        return;
    }
    m_drawing->Session().Deliver(host::event::Start{});
    m_canvas->setFocus();
    m_canvas->update();
    Settle();
}

void EditorWindow::GapAllCrossings() {
    if (!m_drawing) {
        return;
    }
    BatchTools tools(*m_drawing);
    const int before = m_drawing->History().index();
    const GapAllOutcome outcome = tools.GapAllCrossings();
    m_gapAllStep.reset();
    if (m_drawing->History().index() != before) {
        m_gapAllStep = m_drawing->History().index();
    }
    statusBar()->showMessage(outcome.summary, kToolMessageTime);
    m_skipped->Show(outcome, m_drawing->Session().Engine().Units());
    Settle();
}

void EditorWindow::FlipGapAt(engine::Point at) {
    RunTool([at](BatchTools& tools) { return tools.FlipGap(at); });
}

void EditorWindow::ArmFlipGap() {
    if (!m_drawing) {
        return;
    }
    statusBar()->showMessage(
        tr("Click the gap to move to the other connector of its crossing, "
           "or Right click to cancel"));
    m_canvas->PickPoint(FlipGapCursor(), [this](std::optional<engine::Point> at) {
        statusBar()->clearMessage();
        if (at) {
            FlipGapAt(*at);
        }
    });
    m_canvas->setFocus();
}

void EditorWindow::RunTool(const std::function<QString(BatchTools&)>& work) {
    if (!m_drawing) {
        return;
    }
    BatchTools tools(*m_drawing);
    statusBar()->showMessage(work(tools), kToolMessageTime);
    Settle();
}

void EditorWindow::Settle() {
    const bool open = m_drawing != nullptr;
    for (QAction* action :
         {m_actions.save, m_actions.saveAs, m_actions.exportDrawing, m_actions.drawingProperties,
          m_actions.zoomIn, m_actions.zoomOut, m_actions.fit, m_actions.gapping, m_actions.gapAll,
          m_actions.removeOrphans, m_actions.flipGap}) {
        action->setEnabled(open);
    }
    if (!open) {
        setWindowTitle(tr("Morvane"));
        setWindowModified(false);
        m_prompt->clear();
        m_pending->Show(0, false);
        return;
    }
    m_drawing->Gaps().Settle();
    DecideConflicts();
    const host::DatabaseServer& server = m_drawing->Session().Database();
    m_pending->Show(server.Pending().size(), server.Retryable());
    ShowHistory(false);
    host::HostSession& session = m_drawing->Session();
    if (session.CommandRunning()) {
        m_dock->Hold(session.Bar()->Control().Widget(), session.Bar()->PreferredHeight());
        ShowStandardSize();
        m_prompt->setText(QString::fromStdString(session.Engine().Application()->StatusPrompt()));
    } else {
        m_dock->Release();
        m_prompt->clear();
    }
    setWindowTitle(
        QStringLiteral("%1[*] - Morvane")
            .arg(QFileInfo(QString::fromStdString(m_drawing->File().string())).fileName()));
    setWindowModified(m_drawing->Modified());
    if (m_options.playing) {
        // The canvas keeps the host's window size; the window grows to hold it and the bar.
        resize(size().expandedTo(sizeHint()));
    }
    m_canvas->update();
}

void EditorWindow::DecideConflicts() {
    if (m_options.playing || m_deciding) {
        return;
    }
    const QScopedValueRollback<bool> deciding(m_deciding, true);
    for (std::string connector = m_drawing->Conflicting(); !connector.empty();
         connector = m_drawing->Conflicting()) {
        try {
            m_drawing->Decide(connector, AskAboutConflict(this, connector));
        } catch (const std::exception& error) {
            WarnIfRefused(error);
            if (m_drawing->Conflicting() == connector) {
                return;
            }
        }
    }
}

void EditorWindow::RetryRecords() {
    if (!m_drawing) {
        return;
    }
    try {
        m_drawing->RetryRecords();
    } catch (const std::exception& error) {
        WarnIfRefused(error);
    }
    Settle();
}

void EditorWindow::WarnIfRefused(const std::exception& error) {
    if (!m_drawing->Session().Database().Retryable()) {
        return;
    }
    Warn(tr("Not recorded in the database: %1").arg(QString::fromStdString(error.what())));
}

void EditorWindow::ShowRecentFiles() {
    m_actions.openRecent->clear();
    for (const QString& file : m_settings.RecentFiles()) {
        connect(m_actions.openRecent->addAction(file), &QAction::triggered, this,
                [this, file] { Open(file); });
    }
    m_actions.openRecent->setEnabled(true);
    if (m_actions.openRecent->isEmpty()) {
        m_actions.openRecent->addAction(tr("No recent files"))->setEnabled(false);
    }
}

void EditorWindow::ShowAbout() {
    const QString database = QString::fromStdString(
        m_database ? m_database->Name() : host::GapDatabase(DatabaseUrl()).Name());
    QMessageBox::about(this, tr("About Morvane"),
                       tr("<p><b>Morvane %1</b></p><p>Places and removes gaps where the "
                          "connectors of a drawing cross.</p><p>Database: %2</p>")
                           .arg(QStringLiteral(MORVANE_VERSION), database.toHtmlEscaped()));
}

void EditorWindow::ShowHistory(bool again) {
    if (!m_historyDock->isVisible()) {
        return;
    }
    if (!m_drawing) {
        m_historyDock->Clear();
        return;
    }
    host::HostSession& session = m_drawing->Session();
    const std::string bound = session.BoundId();
    const std::size_t records = session.Database().Recorded().size();
    // Read again only when something may have changed, not on every pointer move.
    if (!again && (bound.empty() || bound == m_historyDock->Connector()) &&
        records == m_historyRecords) {
        return;
    }
    m_historyRecords = records;
    m_historyDock->Show(session.Database().Database(), session.Database().Path(),
                        bound.empty() ? m_historyDock->Connector() : bound);
}

void EditorWindow::FollowOthers() {
    // A script plays as morvane-host plays it, where nobody else records.
    if (m_options.playing) {
        return;
    }
    m_live = std::make_unique<LiveRecords>(*m_drawing, m_databaseUrl);
    connect(m_live.get(), &LiveRecords::Followed, this, [this](const QStringList& connectors) {
        m_canvas->update();
        Settle();
        ShowHistory(true);
        statusBar()->showMessage(tr("Recorded by someone else: %1").arg(connectors.join(", ")),
                                 kToolMessageTime);
    });
    connect(m_live.get(), &LiveRecords::Away, this, [this](const QString& why) {
        statusBar()->showMessage(
            tr("The gap database cannot be reached (%1): your gaps are kept here and "
               "recorded when it is back")
                .arg(why));
    });
    connect(m_live.get(), &LiveRecords::Back, this, [this] {
        statusBar()->showMessage(tr("The gap database is back"), kToolMessageTime);
        RetryRecords();
    });
}

void EditorWindow::ShowPreferences() {
    PreferencesDialog dialog(m_settings, this);
    dialog.exec();
}

void EditorWindow::ShowDrawingProperties() {
    if (!m_drawing) {
        return;
    }
    DrawingPropertiesDialog dialog(*m_drawing, this);
    dialog.exec();
}

void EditorWindow::ShowStandardSize() {
    auto* sizes = m_drawing->Session().Bar()->Control().Widget()->findChild<QComboBox*>(
        QStringLiteral("cboSize"));
    if (sizes == nullptr || sizes->count() == 0) {
        return;
    }
    const std::optional<double>& own = m_drawing->StandardGap();
    const QString size = LengthText(own.value_or(platform::kStandardHalfGap),
                                    own ? m_drawing->Units() : std::string("m"));
    sizes->setItemData(0,
                       own ? tr("%1 either side of the crossing, the drawing's own").arg(size)
                           : tr("%1 either side of the crossing").arg(size),
                       Qt::ToolTipRole);
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!CloseDrawing()) {
        event->ignore();
        return;
    }
    if (!m_options.playing) {
        m_settings.SetGeometry(saveGeometry(), saveState());
    }
    event->accept();
}

}  // namespace morvane::editor
