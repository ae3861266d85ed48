/*
 * Logs a critical Qt message naming the handler whose failure went unreported.
 */
#include "gapbar/QtEventBoundary.h"

#include <QtGlobal>

namespace morvane {

void LogUnreportedFailure(const std::string& procedure) {
    qCritical("%s failed and the failure could not be reported", procedure.c_str());
}

}  // namespace morvane
