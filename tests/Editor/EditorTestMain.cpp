#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "Host/RuntimeFolder.h"
#include "Host/TemporaryFolder.h"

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
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
