/*
 * Shows the label settings as a form and reads them back. The constructor makes one row per
 * LabelSettings line, and setSettings() and settings() walk the same line numbers. The bar type
 * has a combo box, so its slot in m_edits stays null; both loops skip null slots and handle the
 * combo box after them.
 */
#include "printing/labels/labelsettingsfields.h"

#include "framework/desktop/desktoproutines.h"
#include "platform/usererror.h"
#include "printing/labels/bartypes.h"
#include "printing/labels/labelprint.h"
#include "printing/printingmessages.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vexa::printing {

LabelSettingsFields::LabelSettingsFields(QWidget *parent)
    : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    for (int line = 0; line < LabelSettings::LineCount; ++line) {
        const auto which = LabelSettings::Line(line);
        if (which == LabelSettings::BarType) {
            cbBarTipi = new QComboBox(this);
            cbBarTipi->setObjectName(u"cbBarTipi"_s);
            // Shown by their captions; the settings keep the names.
            for (const QString &name : barTypeNames())
                cbBarTipi->addItem(barTypeCaption(name), name);
            form->addRow(LabelSettings::caption(which), cbBarTipi);
            continue;
        }
        auto *edit = new QLineEdit(this);
        edit->setObjectName(u"edtAyar%1"_s.arg(line + 1));
        m_edits[std::size_t(line)] = edit;
        form->addRow(LabelSettings::caption(which), edit);
    }
}

void LabelSettingsFields::setSettings(const LabelSettings &settings)
{
    for (int line = 0; line < LabelSettings::LineCount; ++line)
        if (QLineEdit *edit = m_edits[std::size_t(line)])
            edit->setText(settings.values[std::size_t(line)]);
    // Looked up by the item's data, the bar type name, and not by the caption shown. A name that
    // is not found gives -1, and the type of a freshly made LabelSettings is selected instead.
    const int type = cbBarTipi->findData(settings[LabelSettings::BarType]);
    cbBarTipi->setCurrentIndex(type >= 0 ? type : cbBarTipi->findData(LabelSettings()[LabelSettings::BarType]));
}

LabelSettings LabelSettingsFields::settings() const
{
    LabelSettings typed;
    for (int line = 0; line < LabelSettings::LineCount; ++line)
        if (QLineEdit *edit = m_edits[std::size_t(line)])
            typed.values[std::size_t(line)] = edit->text();
    typed[LabelSettings::BarType] = cbBarTipi->currentData().toString();
    return typed;
}

void LabelSettingsFields::openLayout(core::Session &session) const
{
    // Takes the layout name from the edits as they stand, whether or not the settings have been
    // saved.
    const QString path = findLabelLayout(session, settings()[LabelSettings::LayoutFile]);
    if (path.isEmpty())
        throw platform::UserError(messages::LayoutNotFound);
    const QFileInfo file(path);
    framework::DosyaAc(file.absolutePath(), file.fileName());
}

} // namespace vexa::printing
