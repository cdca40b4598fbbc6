/*
 * Keeps the settings of a label sheet as text and converts them to and from the settings file. A
 * value is known by its position alone, so the defaults, the captions and the file's lines must
 * all follow the order of LabelSettings::Line. Text stays as typed until number() is asked for its
 * value, and that is where bad input is refused.
 */
#include "printing/labels/labelsettings.h"

#include "printing/labels/labelmessages.h"
#include "platform/usererror.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace vexa::printing {

LabelSettings::LabelSettings()
    : values{u"200"_s, u"300"_s, u"20"_s, u"10"_s, u"10"_s, u"20"_s, u"2"_s, u"10"_s, u"90"_s, u"40"_s,
             u"0"_s,   u"bcCode39"_s, u"stok_barkod.vfl"_s}
{
}

QString LabelSettings::caption(Line line)
{
    static const std::array<QString, LineCount> captions{
        u"Sayfanın Eni"_s,           u"Sayfanın Yüksekliği"_s, u"Sayfanın Üst Boşluğu"_s, u"Sayfanın Alt Boşluğu"_s,
        u"Sayfanın Sol Boşluğu"_s,   u"Sayfanın Sağ Boşluğu"_s, u"Yan yana etiket sayısı"_s, u"Sütünlar arası boşluk"_s,
        u"Etiket genişliği"_s,       u"Etiket yüksekliği"_s,    u"Satırlar arası boşluk"_s, u"Bar Tipi"_s,
        u"Rapor Dosya Adı"_s};
    return captions[std::size_t(line)];
}

double LabelSettings::number(Line line) const
{
    QString text = (*this)[line].trimmed();
    // A decimal comma works like a point: "12,5" is read as 12.5. With both signs, "1.234,5" turns
    // into "1.234.5" and is refused.
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw platform::UserError(caption(line) + labelmessages::NotANumber);
    return value;
}

LabelSettings parseLabelSettings(const QString &text, const LabelSettings &defaults)
{
    LabelSettings settings = defaults;
    QStringList lines = text.split(u'\n');
    // A file ending in a line break leaves an empty piece after the split. Kept, it would pass for
    // a blank line and wipe the default of the next setting in a short file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Lines beyond the last setting are ignored, which also keeps the index inside the array.
    const qsizetype count = std::min<qsizetype>(lines.size(), LabelSettings::LineCount);
    for (qsizetype i = 0; i < count; ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        settings.values[std::size_t(i)] = line;
    }
    // The layout name alone falls back when blank; a blank length stays blank and is refused later
    // by number().
    if (settings[LabelSettings::LayoutFile].trimmed().isEmpty())
        settings[LabelSettings::LayoutFile] = defaults[LabelSettings::LayoutFile];
    return settings;
}

QString labelSettingsText(const LabelSettings &settings)
{
    QString text;
    for (const QString &value : settings.values)
        text += value + u"\r\n"_s;
    return text;
}

LabelSettings readLabelSettings(const QString &path, const LabelSettings &defaults)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaults;
    return parseLabelSettings(QString::fromUtf8(file.readAll()), defaults);
}

void writeLabelSettings(const QString &path, const LabelSettings &settings)
{
    // QSaveFile replaces the target only at commit(), so a failed write leaves the old settings
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(labelSettingsText(settings).toUtf8()) < 0 || !file.commit())
        throw platform::UserError(path + u" yazılamadı."_s);
}

} // namespace vexa::printing
