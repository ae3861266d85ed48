/*
 * Sends output to standard output for "-", or else to a named file that QSaveFile replaces only on
 * commit. The constructor opens one of the two devices, callers write through Device(), and
 * Commit() must follow, or a named file stays as it was.
 */
#include "Host/OutputFile.h"

#include <cstdio>
#include <stdexcept>

namespace morvane::host {

OutputFile::OutputFile(std::string name) : m_name(std::move(name)) {
    if (m_name == "-") {
        m_standardOutput = std::make_unique<QFile>();
        if (!m_standardOutput->open(stdout, QIODevice::WriteOnly)) {
            throw std::runtime_error("standard output cannot be written");
        }
        return;
    }
    m_file = std::make_unique<QSaveFile>(QString::fromStdString(m_name));
    if (!m_file->open(QIODevice::WriteOnly)) {
        throw std::runtime_error(m_name +
                                 ": cannot be written: " + m_file->errorString().toStdString());
    }
}

QIODevice& OutputFile::Device() {
    return m_file ? static_cast<QIODevice&>(*m_file) : *m_standardOutput;
}

void OutputFile::Commit() {
    if (m_standardOutput) {
        // Pushes out what QFile still buffers, so that a failed write is noticed here.
        if (!m_standardOutput->flush()) {
            throw std::runtime_error("standard output cannot be written");
        }
        return;
    }
    if (!m_file->commit()) {
        throw std::runtime_error(m_name +
                                 ": cannot be written: " + m_file->errorString().toStdString());
    }
}

}  // namespace morvane::host
