#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>
#include <cstdlib>

#include "Host/session/RuntimeFolder.h"
#include "Host/session/TemporaryFolder.h"

namespace {

QtMessageHandler g_nextHandler = nullptr;

// The offscreen platform warns of this whenever a window of fixed size, a message box,
// is shown: it speaks of the plugin, not of the editor, so only that one is dropped.
void DropOffscreenSizeHints(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtWarningMsg &&
        message == QLatin1String("This plugin does not support propagateSizeHints()")) {
        return;
    }
    g_nextHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // Test discovery runs the binary outside CTest's environment too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The editor's settings of a test run are its own, not the user's.
    const morvane::host::TemporaryFolder settings("morvane-editor-test-settings");
    setenv("XDG_CONFIG_HOME", settings.Path().c_str(), 1);
    const morvane::host::RuntimeFolder runtime;
    ::testing::InitGoogleTest(&argc, argv);
    g_nextHandler = qInstallMessageHandler(DropOffscreenSizeHints);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
