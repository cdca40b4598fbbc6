#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vexa::printing {

/// The thirteen settings of a label sheet as the user types them, in the
/// order of the settings file (lengths in millimetres): page width and
/// height, top, bottom, left and right margin, labels across, column gap,
/// label width and height, row gap, bar type, layout file name.
struct LabelSettings
{
    enum Line {
        PageWidth, PageHeight, TopMargin, BottomMargin, LeftMargin, RightMargin, Across, ColumnGap,
        LabelWidth, LabelHeight, RowGap, BarType, LayoutFile, LineCount
    };

    std::array<QString, LineCount> values;

    /// The defaults: a 200 × 300 sheet, two 90 × 40 labels across, Code 39.
    LabelSettings();

    /// The caption of a line in the label window and in its messages.
    static QString caption(Line line);
    QString &operator[](Line line) { return values[std::size_t(line)]; }
    const QString &operator[](Line line) const { return values[std::size_t(line)]; }

    /// A length or count as a number; text that is no number is a
    /// platform::UserError naming the line's caption.
    double number(Line line) const;
};

/// The settings from the text of a settings file: its lines in order, a
/// short file keeping the defaults of the lines it lacks; an empty layout
/// name keeps the default name.
LabelSettings parseLabelSettings(const QString &text, const LabelSettings &defaults = LabelSettings());

/// The settings file's text: the thirteen lines as typed.
QString labelSettingsText(const LabelSettings &settings);

/// The settings file `path` (a missing or unreadable file gives `defaults`).
LabelSettings readLabelSettings(const QString &path, const LabelSettings &defaults = LabelSettings());
/// Writes the settings file; a file that cannot be written is a
/// platform::UserError.
void writeLabelSettings(const QString &path, const LabelSettings &settings);

} // namespace vexa::printing
