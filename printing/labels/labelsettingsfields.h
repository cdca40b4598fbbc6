#pragma once

#include "printing/labels/labelsettings.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// The thirteen label settings as the label windows edit them: an edit
/// per length, count and layout name ("edtAyar1" … "edtAyar13", captioned
/// as LabelSettings names them) and the bar type as a choice of the
/// engine's fixed list ("cbBarTipi").
class LabelSettingsFields final : public QWidget
{
public:
    explicit LabelSettingsFields(QWidget *parent = nullptr);

    /// Shows `settings`; a bar type the list lacks shows the default one.
    void setSettings(const LabelSettings &settings);
    /// The settings as typed.
    LabelSettings settings() const;

    /// "Rapor Dizaynı": opens the layout the fields name with the desktop's
    /// program; a layout found nowhere is a platform::UserError "Belirtilen
    /// dosya bulunamadı".
    void openLayout(core::Session &session) const;

    QComboBox *cbBarTipi = nullptr;

private:
    /// The edits in the file's order; none for the bar type.
    std::array<QLineEdit *, LabelSettings::LineCount> m_edits{};
};

} // namespace vexa::printing
