/*
 * Feeds files of unreadable formats to the editor in two ways, through the window's Open in this
 * process and through the editor program run with --play, and expects the same message from both.
 * The expected text is built once for each file, then compared with the message box and with the
 * program's stderr.
 */
#include <sys/wait.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>

#include "EditorFixture.h"
#include "Host/convert/FileFormat.h"
#include "support/UnreadFiles.h"

namespace morvane::editor::testing {
namespace {

using UnreadFile = EditorFixture;

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so the
// quoting is closed, an escaped quote added and the quoting opened again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// File > Open and --play tell what a file of no format the editor reads seems to be, as
// the converter does, and never hand it to the drawing reader to be refused as JSON.
TEST_F(UnreadFile, OpenAndPlayGiveTheConvertersMessage) {
    UseWindowForUser();
    // Opened beforehand to show that a refused file leaves the current drawing in place.
    const auto open = OpenCopy(kCrossings, "crossings.json");
    const auto script = m_folder / "s.jsonl";
    test::WriteFile(script, "{\"do\": \"start\"}\n");
    for (const test::UnreadFile& unread : test::UnreadFiles()) {
        SCOPED_TRACE(unread.name);
        const auto file = m_folder / unread.name;
        test::WriteFile(file, unread.bytes);
        const std::string message =
            file.string() + ": " + unread.seems + "; " + host::kExpectedDrawing;

        QString shown;
        // Queued before Open, which blocks in the message box; the box's own event loop then runs
        // this, reads the text and closes it. Set up after Open it would come too late.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            box->accept();
        });
        EXPECT_FALSE(m_window->Open(QString::fromStdString(file.string())));
        EXPECT_EQ(shown.toStdString(), message);
        ASSERT_NE(m_window->Drawing(), nullptr);
        EXPECT_EQ(m_window->Drawing()->File(), open);

        const auto err = m_folder / "err.txt";
        const std::string command = "env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen " +
                                    Quoted(MORVANE_EDITOR_PROGRAM) + " " + Quoted(file.string()) +
                                    " --play " + Quoted(script.string()) + " --db " +
                                    Quoted(m_database.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        // The status from system() is packed, so an exit code of 2 has to be unpacked before it is
        // compared.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_EQ(test::ReadFile(err), "morvane: " + message + "\n");
    }
}

}  // namespace
}  // namespace morvane::editor::testing
