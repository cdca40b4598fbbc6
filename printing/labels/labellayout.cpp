/*
 * Reads the text of a label layout into a LabelLayout. The label's own statements are picked out
 * line by line here, and what is left goes to the form layout reader, whose detail band becomes
 * the label's band. A faulty barcode line ends the reading with a message that carries its line
 * number.
 */
#include "printing/labels/labellayout.h"

#include "printing/formprint/formlayout.h"
#include "printing/labels/bartypes.h"
#include "printing/labels/labelmessages.h"
#include "platform/report/report.h"
#include "platform/usererror.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace vexa::printing {

namespace report = platform::report;

QStringList LabelLayout::fields() const
{
    // Texts come before barcodes, literal texts are left out, and a field used twice is listed
    // twice.
    QStringList names;
    for (const report::TextItem &text : band.texts)
        if (text.content.kind == report::TextContent::Kind::Field)
            names << text.content.text;
    for (const BarcodeItem &barcode : barcodes)
        names << barcode.field;
    return names;
}

namespace {

[[noreturn]] void fail(int lineNumber, const QString &what)
{
    throw platform::UserError(u"Etiket dizaynı, satır %1: %2"_s.arg(lineNumber).arg(what));
}

BarcodeItem barcode(const QStringList &words, int lineNumber)
{
    // The keyword counts as a word: `barcode 5 10 60 15 field KOD` has 7, and `type bcCode39`
    // after it makes 9. Eight words fit neither form.
    const bool typed = words.size() == 9 && words.at(7).toLower() == u"type"_s;
    if ((words.size() != 7 && !typed) || words.at(5).toLower() != u"field"_s)
        fail(lineNumber, u"barcode X Y W H field ALAN bekleniyor"_s);
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = words.at(i + 1).toDouble(&ok) * report::UnitsPerMm;
        if (!ok)
            fail(lineNumber, u"sayı değil: "_s + words.at(i + 1));
    }
    BarcodeItem item{QRectF(numbers[0], numbers[1], numbers[2], numbers[3]), words.at(6)};
    if (typed) {
        // Tested here because barTypeSymbology is not given the line number and so could not name
        // the line in its refusal.
        if (!barTypeNames().contains(words.at(8)))
            fail(lineNumber, words.at(8) + labelmessages::UnknownBarType);
        item.symbology = barTypeSymbology(words.at(8));
    }
    return item;
}

} // namespace

LabelLayout readLabelLayout(const QString &text, const QString &folder)
{
    LabelLayout layout;
    // The barcode and outline statements are the label's own; the rest is a
    // form layout, read by its reader with the line numbers kept.
    QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList words = lines.at(i).simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString keyword = words.first().toLower();
        if (keyword == u"barcode"_s)
            layout.barcodes.push_back(barcode(words, int(i + 1)));
        else if (keyword == u"outline"_s)
            layout.outline = true;
        else
            continue;
        // Overwritten, not removed: dropping the line would shift the number of each line after
        // it.
        lines[i] = u"#"_s;
    }
    report::Report form;
    readFormLayout(lines.join(u'\n'), folder, form);
    // Just the detail band is kept; whatever else the reader put into the form goes away with it.
    layout.band = std::move(form.detail);
    return layout;
}

LabelLayout loadLabelLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(path + u" okunamadı."_s);
    return readLabelLayout(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath());
}

} // namespace vexa::printing
