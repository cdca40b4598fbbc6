/*
 * Turns the YSORGU rows of one query into a QueryDesign in a single pass over the result. The row
 * with SIRA 0 fills the block's own caption and size, and each other row becomes a line whose kind
 * word is looked up in a fixed table. Any failure is thrown, so a caller receives a complete
 * design or none.
 */
#include "framework/screens/querydesign.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

namespace vexa::framework {

namespace {

using namespace Qt::Literals::StringLiterals;

// Pairs the words stored in TIP with their kinds. The comparison is exact, case included, and a
// new kind needs an entry here before read() accepts it.
const struct
{
    const char *word;
    ConditionKind kind;
} Kinds[] = {
    {"date", ConditionKind::Date},     {"lookup", ConditionKind::Lookup}, {"text", ConditionKind::Text},
    {"whole", ConditionKind::Whole},   {"number", ConditionKind::Number}, {"choice", ConditionKind::Choice},
    {"radio", ConditionKind::Radio},   {"check", ConditionKind::Check},   {"free", ConditionKind::Free},
    {"note", ConditionKind::Note},     {"column", ConditionKind::Column},
};

/// The items of a ";"-separated list, empty ones kept ("" first for "no
/// choice"); none for an empty list.
QStringList items(const QString &list)
{
    // The test for an empty list is needed because splitting an empty text gives one empty item,
    // not none. ";A;B" gives "", "A" and "B".
    return list.isEmpty() ? QStringList() : list.split(u';');
}

} // namespace

QueryDesign QueryDesign::read(platform::Database &db, const QString &name)
{
    platform::Query q(db, u"SELECT SIRA, TIP, ADLAR, BASLIK, XLTABLE, XLKEY, XLFILTER, ITEMLIST, ITEMVALUE, BOY, XWIDTH, "
                          "XHEIGHT, XDEFVALUE, EKYAZI FROM YSORGU WHERE SORGU = :SORGU ORDER BY SIRA"_s);
    q.bind(u"SORGU"_s, name).exec();
    QueryDesign design;
    bool found = false;
    while (q.next()) {
        const auto text = [&q](const char *column) { return q.text(QLatin1String(column)); };
        const auto number = [&q](const char *column) { return int(q.integer(QLatin1String(column))); };
        // This row describes the block and adds no line. It shares its columns with the lines, so
        // XWIDTH is the window's width here but an edit's width below.
        if (q.integer(u"SIRA"_s) == 0) {
            found = true;
            design.name = name;
            design.caption = text("BASLIK");
            // Both measures must be positive; with 400 and 0 the size stays empty, as if none were
            // given.
            if (number("XWIDTH") > 0 && number("XHEIGHT") > 0)
                design.size = QSize(number("XWIDTH"), number("XHEIGHT"));
            continue;
        }
        ConditionLine line;
        const QString kind = text("TIP");
        const auto known = std::find_if(std::begin(Kinds), std::end(Kinds),
                                        [&kind](const auto &k) { return kind == QLatin1String(k.word); });
        // An unknown word stops the whole read, so that a condition is not silently missing from
        // the block.
        if (known == std::end(Kinds))
            throw platform::UserError(u"Sorgu tasarımında bilinmeyen satır tipi: %1 (%2)"_s.arg(kind, name));
        line.kind = known->kind;
        const QString names = text("ADLAR");
        // Names are split at the comma without trimming, so a space after a comma would become
        // part of the object name.
        line.names = names.isEmpty() ? QStringList() : names.split(u',');
        line.caption = text("BASLIK");
        line.table = text("XLTABLE");
        line.key = text("XLKEY");
        line.filter = text("XLFILTER");
        line.items = items(text("ITEMLIST"));
        line.values = items(text("ITEMVALUE"));
        line.length = number("BOY");
        line.width = number("XWIDTH");
        // A null and an empty column are treated alike: the line keeps its null default, the sign
        // for showing nothing.
        if (const QVariant value = q.value(u"XDEFVALUE"_s); !value.isNull() && !value.toString().isEmpty())
            line.defaultValue = value.toString();
        line.hint = text("EKYAZI");
        design.lines << line;
    }
    // Lines alone do not make a query: without its SIRA 0 row it is reported as not found, even
    // when other rows were read.
    if (!found)
        throw platform::UserError(u"Sorgu tasarımı bulunamadı: %1"_s.arg(name));
    return design;
}

} // namespace vexa::framework
