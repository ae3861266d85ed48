/*
 * Asks which layers of a DXF hold connectors and which plain lines, and turns the two typed lists
 * into import options. The constructor builds the form from the file's layer names and the
 * standard options. Options reads the fields back when called, so it gives their text at that
 * moment. Joined and Split convert between lists of names and comma-separated text.
 */
#include "properties/DxfOptionsDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace morvane::editor {

namespace {

QString Joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) {
        list << QString::fromStdString(name);
    }
    return list.join(QStringLiteral(","));
}

// Spaces around a name and blank entries are dropped: "*WIRE*, , PLAN" gives "*WIRE*" and "PLAN".
// Spaces inside a name stay.
std::vector<std::string> Split(const QString& text) {
    std::vector<std::string> names;
    for (const QString& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty()) {
            names.push_back(name.trimmed().toStdString());
        }
    }
    return names;
}

}  // namespace

DxfOptionsDialog::DxfOptionsDialog(const std::string& file, const std::vector<std::string>& layers,
                                   QWidget* parent)
    : QDialog(parent), m_connectors(new QLineEdit), m_lines(new QLineEdit) {
    setWindowTitle(tr("Read DXF"));
    setMinimumWidth(480);
    // Default options supply the connector patterns offered first; the line field starts empty.
    const host::DxfImportOptions standard;
    m_connectors->setObjectName(QStringLiteral("connectorLayers"));
    m_connectors->setText(Joined(standard.connectorLayers));
    m_lines->setObjectName(QStringLiteral("lineLayers"));
    auto* names = new QLabel(Joined(layers).replace(QLatin1Char(','), QStringLiteral(", ")));
    names->setObjectName(QStringLiteral("fileLayers"));
    names->setWordWrap(true);
    names->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    form->addRow(tr("Layers in the file:"), names);
    form->addRow(tr("&Connector layers:"), m_connectors);
    form->addRow(tr("&Line layers:"), m_lines);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(
        tr("Which layers of %1 hold connectors, and which plain lines? Names or patterns "
           "such as *WIRE*, separated by commas; every other layer is drawn, never gapped. "
           "The answer is kept for the file.")
            .arg(QFileInfo(QString::fromStdString(file)).fileName()));
    question->setWordWrap(true);
    layout->addWidget(question);
    // Nesting the form in the dialog's own layout makes the dialog the parent of the fields, which
    // it then deletes.
    layout->addLayout(form);
    layout->addWidget(buttons);
}

host::DxfImportOptions DxfOptionsDialog::Options() const {
    // Both lists are overwritten, so a cleared connector field means no connector layers, not a
    // return to the standard ones.
    host::DxfImportOptions options;
    options.connectorLayers = Split(m_connectors->text());
    options.lineLayers = Split(m_lines->text());
    // Marks the options as answered, even when both fields are empty.
    options.given = true;
    return options;
}

}  // namespace morvane::editor
