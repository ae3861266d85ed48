/*
 * Chooses between two ways of writing when the object is made: straight into standard output or a
 * file that is not regular, or into a QSaveFile that takes its target's place on commit. After
 * construction exactly one of the two pointers is set, and Device and Commit go by which one it
 * is.
 */
#include "Host/drawing/OutputFile.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace morvane::host {

OutputFile::OutputFile(std::string name) : m_name(std::move(name)) {
    if (m_name == "-") {
        m_direct = std::make_unique<QFile>();
        if (!m_direct->open(stdout, QIODevice::WriteOnly)) {
            throw std::runtime_error("standard output cannot be written");
        }
        return;
    }
    std::error_code error;
    const auto status = std::filesystem::status(m_name, error);
    // A name not made yet does not exist, so it falls through to the save file.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        m_direct = std::make_unique<QFile>(QString::fromStdString(m_name));
        if (!m_direct->open(QIODevice::WriteOnly)) {
            throw std::runtime_error(
                m_name + ": cannot be written: " + m_direct->errorString().toStdString());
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
    return m_file ? static_cast<QIODevice&>(*m_file) : *m_direct;
}

void OutputFile::Commit() {
    if (m_direct) {
        // A flush reports only on bytes still buffered, so an error left by the last write is
        // asked for too.
        if (!m_direct->flush() || m_direct->error() != QFileDevice::NoError) {
            throw std::runtime_error(
                m_name == "-"
                    ? std::string("standard output cannot be written")
                    : m_name + ": cannot be written: " + m_direct->errorString().toStdString());
        }
        return;
    }
    if (!m_file->commit()) {
        throw std::runtime_error(m_name +
                                 ": cannot be written: " + m_file->errorString().toStdString());
    }
}

}  // namespace morvane::host
