/*
 * Builds the flat, sorted row set a grouped quotation report prints from. The options are read
 * first from the parameters and the quotation header, then handed to the function that fills the
 * output dataset. That one reduces each line to its sort keys, sorts twice, looks up code texts
 * and picture files, and only then copies the full lines out in their new order. The source lines
 * are addressed by record number and taken as const; the output dataset is closed and rebuilt on
 * each run.
 */
#include "quotations/outputs/groupedlines.h"

#include "quotations/quotationsparameters.h"

#include "core/session/session.h"
#include "framework/documents/documentstore.h"
#include "framework/documents/storepaths.h"
#include "framework/frameworkparameters.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace vexa::quotations {

using namespace Qt::StringLiterals;

namespace {

// The order here must match the list of values built per row in groupLines, because the two are
// paired by index. A name added, removed or moved in one place needs the same change in the other.
const QStringList Added{u"GRUPKOD"_s,      u"ALTGRUPKOD"_s, u"TEKGRUPACIK"_s, u"TEKGRUPACIK2"_s,
                        u"TEKGRUPACIK3"_s, u"TEKGRUPACIK1"_s, u"TEKGRUPACIK12"_s, u"TEKRESIM"_s,
                        u"GRUPRESIM"_s,    u"ALTGRUPRESIM"_s, u"LOGO"_s};

// ACIKLAMA and ACIKLAMA2 of one code. A code missing from the list gives two empty texts, since
// QHash::value returns a default object.
struct Texts
{
    QString first;
    QString second;
};

/// The texts of the codes of a code list.
QHash<QString, Texts> codeTexts(core::Session &session, const QString &list)
{
    platform::QueryDataset q(session.DBConn);
    q.setSql(u"SELECT OKOD, ACIKLAMA, ACIKLAMA2 FROM OKOD WHERE FALAN = :FALAN"_s, {{u"FALAN"_s, list}});
    q.open();
    QHash<QString, Texts> texts;
    // Codes are trimmed here because the line codes they are looked up with are trimmed too. If
    // two rows trim to the same code, the later one replaces the earlier.
    for (q.first(); !q.eof(); q.next())
        texts.insert(q.fieldByName(u"OKOD"_s).asString().trimmed(),
                     {q.fieldByName(u"ACIKLAMA"_s).asString(), q.fieldByName(u"ACIKLAMA2"_s).asString()});
    return texts;
}

/// The file `name` in `folder` when it is there; a name holding a folder
/// separator names none.
QString existingFile(const QString &folder, const QString &name)
{
    // The leading dot check also covers an empty code: "" plus ".jpg" gives ".jpg", which names no
    // file here. An unset folder ends the search before any path is built.
    if (folder.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
        return {};
    const QString path = QDir(folder).filePath(framework::resolveFile(folder, name));
    return QFileInfo(path).isFile() ? path : QString();
}

/// The first ".jpg" document of stock `code` whose file is there.
QString stockPicture(core::Session &session, const QString &code)
{
    platform::QueryDataset rows(session.DBConn);
    rows.setSql(u"SELECT * FROM BELGE WHERE STOKKOD = :STOKKOD AND DOCNAME LIKE '%.jpg' ORDER BY DOCNO"_s,
                {{u"STOKKOD"_s, code}});
    rows.open();
    // Goes through the documents in DOCNO order and moves on when a file is not on disk, so a
    // missing first picture does not hide a second one.
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString folder = framework::Dokuman_Klasor(session, rows);
        const QString file = existingFile(folder, framework::documentBaseName(rows.fieldByName(u"DOCNAME"_s).asString()));
        if (!file.isEmpty())
            return file;
    }
    return {};
}

/// The text of `field` in record `recNo` (1-based), trimmed; empty for a
/// field the lines lack.
QString lineText(const platform::Dataset &lines, int recNo, const QString &field)
{
    const platform::Field *f = lines.findField(field);
    return f ? lines.valueTextAt(recNo, f->index()).trimmed() : QString();
}

// One line reduced to what sorting and lookups need; `record` leads back to the full line in the
// source dataset.
struct Row
{
    int record = 0;
    double sirano = 0;
    QString group;
    QString subGroup;
    QString stock;
    QString note;
};

} // namespace

GroupedLinesOptions groupedLinesOptions(core::Session &session, const platform::Dataset &header)
{
    GroupedLinesOptions options;
    options.byLineGroup = parameters::GroupedPdfGroup.read(session).toUpper() == u"TEKGRUP"_s;
    options.firstLineOrder = parameters::GroupedPdfOrder.read(session).toUpper() == u"SIRANO"_s;
    options.subGroups = parameters::GroupedPdfSubGroups.read(session);
    const QString root = framework::parameters::DocumentRoot.read(session);
    if (!root.isEmpty())
        options.groupPictures = framework::resolveFolder(root, {u"TEKGRUP"_s});
    // The logo name is read only from an open, non-empty header that has the TEKGRUPM field;
    // otherwise the logo stays empty.
    const platform::Field *logo = header.isActive() && !header.isEmpty() ? header.findField(u"TEKGRUPM"_s) : nullptr;
    const QString logoFolder = parameters::GroupedPdfLogos.read(session);
    if (logo && !logo->asString().trimmed().isEmpty() && !logoFolder.isEmpty())
        options.logo = existingFile(logoFolder, logo->asString().trimmed() + u".jpg"_s);
    return options;
}

void groupLines(core::Session &session, const platform::Dataset &lines, const GroupedLinesOptions &options,
                platform::MemoryDataset &out)
{
    const QString groupField = options.byLineGroup ? u"TEKGRUP"_s : u"TEKGRUP1"_s;
    const QString subField = options.byLineGroup ? u"TEKGRUP1"_s : u"TEKGRUP"_s;
    // Lines without a SIRANO field all count as 0, and the stable sorts then keep their dataset
    // order.
    const platform::Field *sirano = lines.findField(u"SIRANO"_s);

    std::vector<Row> rows;
    for (int r = 1; r <= lines.recordCount(); ++r)
        rows.push_back({r, sirano ? lines.floatAt(r, sirano->index()) : 0, lineText(lines, r, groupField),
                        options.subGroups ? lineText(lines, r, subField) : QString(), lineText(lines, r, u"STOKKOD"_s),
                        lineText(lines, r, u"STOKACIK2"_s)});

    // This sort must come before the loop below, which takes the group positions and first notes
    // from the SIRANO order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.sirano < b.sirano; });
    // A group's place: its first line's, or its code's.
    QHash<QString, int> firstLine;
    QHash<QString, QString> firstNote;
    for (int i = 0; i < int(rows.size()); ++i) {
        // The first line of a group stores its own index, and later lines keep that smaller one.
        // Groups B, A, B give B = 0 and A = 1.
        firstLine.insert(rows[i].group, std::min(firstLine.value(rows[i].group, i), i));
        if (!firstNote.contains(rows[i].group) && !rows[i].note.isEmpty())
            firstNote.insert(rows[i].group, rows[i].note);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (a.group != b.group)
            return options.firstLineOrder ? firstLine.value(a.group) < firstLine.value(b.group) : a.group < b.group;
        return a.subGroup < b.subGroup;
    });

    // Each code list follows its field, so the two lists swap together with groupField and
    // subField.
    const QString groupList = options.byLineGroup ? u"TEKHARGRUP"_s : u"STOKTEKGRUP1"_s;
    const QString subList = options.byLineGroup ? u"STOKTEKGRUP1"_s : u"TEKHARGRUP"_s;
    const QHash<QString, Texts> groupTexts = codeTexts(session, groupList);
    const QHash<QString, Texts> subTexts = options.subGroups ? codeTexts(session, subList) : QHash<QString, Texts>();
    QHash<QString, QString> stockPictures;
    QHash<QString, QString> groupPictures;
    // Empty results are cached as well, so a code without a picture is searched for once and not
    // again for each of its lines.
    const auto picture = [&](QHash<QString, QString> &cache, const QString &key, auto find) {
        auto it = cache.constFind(key);
        if (it == cache.constEnd())
            it = cache.insert(key, find());
        return *it;
    };

    out.close();
    out.clearFields();
    // The line columns go in first and in the same order, which lets the copy loop below use one
    // index for both datasets.
    for (int i = 0; i < lines.fieldCount(); ++i)
        out.addField(lines.field(i).name(), lines.field(i).type(), lines.field(i).size());
    // A column the lines already have is not added twice; its copied value is overwritten by the
    // computed one further down.
    for (const QString &name : Added)
        if (!out.findField(name))
            out.addField(name, platform::FieldType::Text, 1000);
    out.open();
    for (const Row &row : rows) {
        out.append();
        for (int i = 0; i < lines.fieldCount(); ++i)
            out.field(i).setValue(lines.valueAt(row.record, i));
        const Texts group = groupTexts.value(row.group);
        const Texts sub = subTexts.value(row.subGroup);
        const QStringList values{
            row.group,
            row.subGroup,
            group.first,
            group.second,
            firstNote.value(row.group),
            sub.first,
            sub.second,
            row.stock.isEmpty() ? QString()
                                : picture(stockPictures, row.stock, [&] { return stockPicture(session, row.stock); }),
            picture(groupPictures, row.group, [&] { return existingFile(options.groupPictures, row.group + u".jpg"_s); }),
            options.subGroups ? picture(groupPictures, row.subGroup,
                                        [&] { return existingFile(options.groupPictures, row.subGroup + u".jpg"_s); })
                              : QString(),
            options.logo};
        for (int i = 0; i < Added.size(); ++i)
            out.fieldByName(Added[i]).setValue(values[i]);
        out.post();
    }
    // Appending leaves the cursor on the last row, so it is moved back for the reader.
    out.first();
}

} // namespace vexa::quotations
