#include "app/EditorCommandLine.h"

#include <QCommandLineParser>

namespace morvane::editor {

namespace {

std::optional<std::string> Value(const QCommandLineParser& parser,
                                 const QCommandLineOption& option) {
    if (!parser.isSet(option)) {
        return std::nullopt;
    }
    return parser.value(option).toStdString();
}

}  // namespace

EditorCommandLine ParseEditorCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Opens a drawing in the Morvane editor, where the Gapping command places "
                       "and removes gaps where connectors cross. With --play, plays a session "
                       "script through the window and quits."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("DRAWING"),
        QStringLiteral("The drawing to open (a morvane-drawing JSON file)."),
        QStringLiteral("[DRAWING]"));
    const QCommandLineOption play(
        QStringLiteral("play"),
        QStringLiteral("Play the session script through the window, then quit."),
        QStringLiteral("SCRIPT.jsonl"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral(
            "With --play, write one JSON line after each event, as morvane-host run does."),
        QStringLiteral("T.jsonl"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("With --play, save a picture of the window as the script left it."),
        QStringLiteral("PNG"));
    const QCommandLineOption database(
        QStringLiteral("db"),
        QStringLiteral("Where connectors are recorded for this run: a postgresql:// URL or an "
                       "SQLite file (default: the preferences)."),
        QStringLiteral("URL"));
    const QCommandLineOption library(QStringLiteral("library"),
                                     QStringLiteral("The control library to register and run."),
                                     QStringLiteral("PATH"));
    const QCommandLineOption registry(
        QStringLiteral("registry"),
        QStringLiteral("The registry store to register the library in (default: a private one)."),
        QStringLiteral("PATH"));
    parser.addOptions({play, trace, screenshot, database, library, registry});
    if (!parser.parse(arguments)) {
        throw EditorUsageError(parser.errorText().toStdString());
    }
    if (parser.isSet(help)) {
        parser.showHelp();
    }
    if (parser.isSet(version)) {
        parser.showVersion();
    }

    EditorCommandLine line;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        throw EditorUsageError("one drawing at a time: " +
                               positional.join(QLatin1Char(' ')).toStdString());
    }
    if (!positional.isEmpty()) {
        line.drawing = positional.front().toStdString();
    }
    line.play = Value(parser, play);
    line.trace = Value(parser, trace);
    line.screenshot = Value(parser, screenshot);
    line.database = Value(parser, database);
    line.library = Value(parser, library);
    line.registry = Value(parser, registry);
    if (line.play && !line.drawing) {
        throw EditorUsageError("--play needs a DRAWING to play the script on");
    }
    if (line.trace && !line.play) {
        throw EditorUsageError("--trace traces a script played with --play");
    }
    if (line.screenshot && !line.play) {
        throw EditorUsageError("--screenshot shows the window after a script played with --play");
    }
    return line;
}

}  // namespace morvane::editor
