/*
 * Checks that what the rows name exists: tables, columns, forms, menu modules and parameter
 * groups. run first builds the set of known tables and columns from the model, then hands it to
 * one check after another. Each check reads the model without changing it and throws a
 * CompileError at the first fault, so one run reports one fault. Rows are taken by table and not
 * by the form they were written in, so block rows and hand-written rows obey the same rules. The
 * model has to be complete beforehand, or a name defined in a later source would count as unknown.
 */
#include "tools/sysdef/referencecheck.h"

#include "core/session/servicecredentials.h"
#include "tools/sysdef/compileerror.h"
#include "tools/sysdef/designblock.h"
#include "tools/sysdef/menublock.h"
#include "tools/sysdef/queryblock.h"
#include "tools/sysdef/screenblock.h"
#include "tools/sysdef/sourcereader.h"

#include <QHash>
#include <QSet>

namespace vexa::tools {

namespace {

// The XITM of a screen's own row; any other value marks an item of that screen.
const QString FormItem = QStringLiteral("0000");

/// The rows of one file table, in source order.
QList<const DataRow *> rowsOf(const SysdefModel &model, const QString &table)
{
    // The pointers lead into model.rows and hold only while the model is unchanged, which the
    // const model of the checks ensures.
    QList<const DataRow *> rows;
    for (const DataRow &row : model.rows)
        if (row.table == table)
            rows << &row;
    return rows;
}

/// The tables a reference may name: those of the dictionary and those
/// declared, with their columns, and the firms' views, whose columns are
/// not described.
class KnownTables
{
public:
    explicit KnownTables(const SysdefModel &model)
    {
        // A table outside the dictionary is passed over, so a reference to it fails unless a
        // declaration or a view of that name makes it known.
        for (const TableDef &table : model.tables) {
            if (!table.inDictionary)
                continue;
            // The entry is made even for a table without columns, so that has() knows the table.
            QSet<QString> &columns = m_columns[table.name];
            for (const ColumnDef &c : table.columns)
                columns.insert(c.name);
        }
        // A declaration may add columns to a dictionary table or describe one the dictionary
        // lacks; in the second case `defined` is null and there is nothing to clash with. A column
        // that is in both places is refused, so each column has one source.
        for (const TableDeclaration &declaration : model.declarations) {
            const TableDef *defined = model.dictionaryTable(declaration.name);
            for (const QString &column : declaration.columns) {
                if (const ColumnDef *c = defined ? defined->column(column) : nullptr)
                    throw CompileError(declaration.where,
                                       QStringLiteral("declare table %1: column %2 is defined at %3; take it out of "
                                                      "the declaration")
                                           .arg(declaration.name, column, c->where.text()));
                m_columns[declaration.name].insert(column);
            }
        }
        // Views come from plain YVIEW rows and are known by name alone.
        for (const DataRow *view : rowsOf(model, QStringLiteral("YVIEW")))
            m_views.insert(view->text(QStringLiteral("VIEWADI")));
    }

    bool has(const QString &table) const { return m_columns.contains(table) || m_views.contains(table); }

    /// `who` begins the message: what makes the reference.
    void requireTable(const QString &table, const SourceLocation &where, const QString &who) const
    {
        if (!has(table))
            throw CompileError(where, QStringLiteral("%1 names table %2, which no source defines or declares").arg(who, table));
    }

    void requireColumn(const QString &table, const QString &column, const SourceLocation &where, const QString &who) const
    {
        // The table goes first, so an unknown table is reported as such and not as a missing
        // column.
        requireTable(table, where, who);
        // For a view the check ends with its name, and any column passes. For a table the column
        // must match exactly, including case.
        if (!m_views.contains(table) && !m_columns.value(table).contains(column))
            throw CompileError(where, QStringLiteral("%1 names column %2.%3, which no source defines or declares")
                                          .arg(who, table, column));
    }

private:
    QHash<QString, QSet<QString>> m_columns;
    QSet<QString> m_views;
};

void checkRelations(const SysdefModel &model, const KnownTables &tables)
{
    for (const TableDef &table : model.tables) {
        if (!table.inDictionary)
            continue;
        // The attribute belongs to the table and has no place of its own here, so the message
        // points to the table's definition.
        const QString related = table.attributes.value(QStringLiteral("RLTNDOSYA"));
        if (!related.isEmpty())
            tables.requireTable(related, table.where, QStringLiteral("the RLTNDOSYA of table %1").arg(table.name));
        for (const ColumnDef &column : table.columns) {
            const QString relatedTable = column.attributes.value(QStringLiteral("PDOSYA"));
            const QString relatedColumn = column.attributes.value(QStringLiteral("PSAHA"));
            const QString who = QStringLiteral("column %1 of table %2").arg(column.name, table.name);
            // Comparing the two empty tests finds the case where just one is given: PDOSYA without
            // PSAHA is true != false. Both empty means no relation, and both given go on to the
            // column check.
            if (relatedTable.isEmpty() != relatedColumn.isEmpty())
                throw CompileError(column.where, who + QStringLiteral(": PDOSYA and PSAHA go together"));
            if (!relatedTable.isEmpty())
                tables.requireColumn(relatedTable, relatedColumn, column.where, who);
        }
    }
}

void checkScreens(const SysdefModel &model, const KnownTables &tables)
{
    const QList<const DataRow *> rows = rowsOf(model, QLatin1String(ScreenBlock::Table));
    // The screens' own rows are collected in a first pass, so an item may stand before its screen
    // in the sources and still find the screen's table.
    QHash<QString, const DataRow *> forms;
    for (const DataRow *row : rows) {
        if (row->text(QStringLiteral("XITM")) != FormItem)
            continue;
        const QString objkod = row->text(QStringLiteral("XOBJ"));
        if (const DataRow *first = forms.value(objkod))
            throw CompileError(row->where, QStringLiteral("screen %1 is defined twice (first at %2)")
                                               .arg(objkod, first->where.textFrom(row->where)));
        forms.insert(objkod, row);
        const QString table = row->text(QStringLiteral("XTABLE"));
        // A screen without a table is allowed; its items' fields are then left unchecked below.
        if (!table.isEmpty())
            tables.requireTable(table, row->whereOf(QStringLiteral("XTABLE")), QStringLiteral("screen ") + objkod);
    }
    for (const DataRow *row : rows) {
        const QString objkod = row->text(QStringLiteral("XOBJ"));
        const QString itm = row->text(QStringLiteral("XITM"));
        if (itm == FormItem)
            continue;
        const QString who = QStringLiteral("screen %1 item %2").arg(objkod, itm);
        const DataRow *form = forms.value(objkod);
        // An item whose screen has no row of its own gets an empty table. That skips the field
        // check, while its lookup is still checked.
        const QString table = form ? form->text(QStringLiteral("XTABLE")) : QString();
        const QString field = row->text(QStringLiteral("XITMGET"));
        if (!table.isEmpty() && !field.isEmpty())
            tables.requireColumn(table, field, row->whereOf(QStringLiteral("XITMGET")), who);
        const QString lookup = row->text(QStringLiteral("XLTABLE"));
        // The colour chooser is a lookup without a table.
        if (lookup.isEmpty() || lookup.trimmed().toUpper() == QLatin1String("XCOLOR"))
            continue;
        // This lookup table is independent of the screen's own table, so it is checked even when
        // the screen has none.
        tables.requireTable(lookup, row->whereOf(QStringLiteral("XLTABLE")), who);
        for (const QString &column : {QStringLiteral("XLKEY"), QStringLiteral("XLORDER")}) {
            const QString name = row->text(column);
            // A key or order that is not a single identifier cannot be looked up as a column and
            // is passed over. The table itself has already been checked.
            if (SourceReader::isIdentifier(name))
                tables.requireColumn(lookup, name, row->whereOf(column), who);
        }
    }
}

void checkDesigns(const SysdefModel &model, const KnownTables &tables)
{
    // A list may show a computed column (YLISTEHESAP) in place of a real one.
    QSet<QString> computed;
    // Computed columns are gathered by field name across all lists, so a name computed for one
    // list is accepted in every list.
    for (const DataRow *row : rowsOf(model, QStringLiteral("YLISTEHESAP")))
        computed.insert(row->text(QStringLiteral("SAHA")));
    // ... and a column its form's statement gives beside the table's.
    QHash<QString, QSet<QString>> supplied;
    // In contrast to the computed ones, these columns count only for the code that declares them.
    for (const ListDeclaration &declaration : model.listDeclarations)
        for (const QString &column : declaration.columns)
            supplied[declaration.code].insert(column);
    QHash<QString, const DataRow *> headers;
    for (const DataRow *row : rowsOf(model, QLatin1String(DesignBlock::Table))) {
        const QString code = row->text(QStringLiteral("RKODU"));
        const QString number = row->text(QStringLiteral("RAPNO"));
        const QString who = QStringLiteral("design %1 %2").arg(code, number);
        // A design is its code and number, whatever its kind: the editors
        // refuse a second header of both.
        if (row->text(QStringLiteral("SECTIP")) == QLatin1String("M")) {
            // The blank keeps code and number apart. Without it, code L_A1 with number 01 and code
            // L_A with number 101 would both give L_A101 and look like the same design.
            const QString design = code + QLatin1Char(' ') + number;
            if (const DataRow *first = headers.value(design))
                throw CompileError(row->where, QStringLiteral("%1 is numbered twice (first at %2)")
                                                   .arg(who, first->where.textFrom(row->where)));
            headers.insert(design, row);
            // A header has no field to check, so the rest of the loop deals with item rows alone.
            // It does not look for an item's header.
            continue;
        }
        // Items of kind L and R are checked in different ways; an item of another kind, such as F,
        // passes without a check of its field.
        const QString kind = row->text(QStringLiteral("SECDIZ"));
        const QString field = row->text(QStringLiteral("SAHA"));
        if (kind == QLatin1String("L")) {
            // A list code names its table after "L_"; a list name that is no
            // table (L_KART_MAILMERGE) may show any field.
            const QString table = code.mid(2);
            // For L_KART the table is KART. Since has(table) is asked first, requireColumn can
            // fail only on the column here. A field that is no identifier, such as a quoted one
            // with blanks, is not looked up.
            if (code.startsWith(QLatin1String("L_")) && tables.has(table) && SourceReader::isIdentifier(field)
                && !computed.contains(field) && !supplied.value(code).contains(field))
                tables.requireColumn(table, field, row->whereOf(QStringLiteral("SAHA")), who);
        } else if (kind == QLatin1String("R")) {
            // A report column names its table, a query row also its related one.
            for (const auto &[tableColumn, fieldColumn] : {std::pair{QStringLiteral("DOSYA"), QStringLiteral("SAHA")},
                                                           std::pair{QStringLiteral("RDOSYA"), QStringLiteral("RSAHA")}}) {
                const QString table = row->text(tableColumn);
                const QString name = row->text(fieldColumn);
                // Each pair stands for itself: a row without DOSYA may still have its RDOSYA
                // checked, so this moves on to the next pair and does not leave the row.
                if (table.isEmpty())
                    continue;
                tables.requireTable(table, row->whereOf(tableColumn), who);
                if (SourceReader::isIdentifier(name))
                    tables.requireColumn(table, name, row->whereOf(fieldColumn), who);
            }
        }
    }
}

/// The action catalogue lists the actions of modules, and a module is the
/// right code of a menu row: the rights editor shows a module's actions
/// under its row.
void checkRights(const SysdefModel &model)
{
    // The modules are collected from all menu rows before the first action is looked at, so the
    // order of the sources does not matter. The comparison is exact, including case and blanks.
    QSet<QString> modules;
    for (const DataRow *row : rowsOf(model, QLatin1String(MenuBlock::Table)))
        modules.insert(row->text(QStringLiteral("MENU_DEFINE")));
    for (const DataRow *row : rowsOf(model, QStringLiteral("YETKIH"))) {
        const QString module = row->text(QStringLiteral("MODUL"));
        if (!modules.contains(module))
            throw CompileError(row->whereOf(QStringLiteral("MODUL")),
                               QStringLiteral("action %1 names module %2, which no menu row has as MENU_DEFINE")
                                   .arg(row->text(QStringLiteral("YETKIKODU")), module));
    }
}

/// The parameter editor lists the groups by their rows (PARSIRA "00") and a
/// group's settings under it, each with its caption and the editor of its
/// kind: a setting needs its group, caption and kind, a group one row with a
/// caption. The outside services' credentials are the installation's
/// settings and never rows here.
void checkParameters(const SysdefModel &model)
{
    // Compared as text and without trimming, so a PARSIRA of 0 does not make a group row; such a
    // row is treated as a setting.
    const QString GroupRow = QStringLiteral("00");
    const QList<const DataRow *> rows = rowsOf(model, QStringLiteral("PARL"));
    QHash<QString, const DataRow *> groups;
    for (const DataRow *row : rows) {
        const QString key = row->text(QStringLiteral("PARKOD"));
        // This comes before the test for a group row, so it covers groups and settings alike.
        // Blanks around the key and its case are ignored, or a variant spelling would get past the
        // check. The length is passed along because a string_view need not end in a null
        // character.
        for (std::string_view credential : core::ServiceCredentialKeys)
            if (key.trimmed().compare(QLatin1String(credential.data(), qsizetype(credential.size())), Qt::CaseInsensitive)
                == 0)
                throw CompileError(row->whereOf(QStringLiteral("PARKOD")),
                                   QStringLiteral("parameter %1 is a credential of an outside service: it is a setting "
                                                  "of the installation, not a row of PARL")
                                       .arg(key));
        if (row->text(QStringLiteral("PARSIRA")) != GroupRow)
            continue;
        const QString group = row->text(QStringLiteral("PARGRP"));
        // Text of blanks counts as empty here, but the group is stored and compared untrimmed: a
        // setting in the group "A " does not find the group row "A".
        if (group.trimmed().isEmpty() || row->text(QStringLiteral("PARADI")).trimmed().isEmpty())
            throw CompileError(row->where, QStringLiteral("group row %1 needs its group (PARGRP) and caption (PARADI)")
                                               .arg(key));
        if (const DataRow *first = groups.value(group))
            throw CompileError(row->where, QStringLiteral("group %1 has a second group row (first at %2)")
                                               .arg(group, first->where.textFrom(row->where)));
        groups.insert(group, row);
    }
    // A second pass, since a setting may stand before its group's row; the groups are complete
    // only now.
    for (const DataRow *row : rows) {
        if (row->text(QStringLiteral("PARSIRA")) == GroupRow)
            continue;
        const QString key = row->text(QStringLiteral("PARKOD"));
        // The columns are tested in this order and the first empty one is named in the message, so
        // a row that lacks both caption and kind reports PARADI.
        for (const QString &column : {QStringLiteral("PARGRP"), QStringLiteral("PARADI"), QStringLiteral("PARTIP")})
            if (row->text(column).trimmed().isEmpty())
                throw CompileError(row->whereOf(column),
                                   QStringLiteral("parameter %1 needs its group (PARGRP), caption (PARADI) and kind "
                                                  "(PARTIP); %2 is empty")
                                       .arg(key, column));
        const QString group = row->text(QStringLiteral("PARGRP"));
        // Reached only with a group that is not blank, so the message has a name to show.
        if (!groups.contains(group))
            throw CompileError(row->whereOf(QStringLiteral("PARGRP")),
                               QStringLiteral("parameter %1 names group %2, which has no group row (PARSIRA 00)")
                                   .arg(key, group));
    }
}

} // namespace

void ReferenceCheck::run(const SysdefModel &model)
{
    // Building this can already throw, when a declaration repeats a defined column. It is made
    // once and shared by the checks below.
    const KnownTables tables(model);
    checkRelations(model, tables);
    checkScreens(model, tables);
    checkDesigns(model, tables);
    // Doubled queries are refused before their references are checked, so a copied query is
    // reported as a duplicate and not by a fault in one of its lines.
    QueryBlock::checkNames(model);
    for (const QueryBlock::Reference &r : QueryBlock::references(model)) {
        // An empty column marks a reference to the table alone; asking for a column with an empty
        // name would fail for a table that is known.
        if (r.column.isEmpty())
            tables.requireTable(r.table, r.where, r.who);
        else
            tables.requireColumn(r.table, r.column, r.where, r.who);
    }
    // The last two checks compare rows with rows and need no table names, so they do not take the
    // known tables.
    checkRights(model);
    checkParameters(model);
}

} // namespace vexa::tools
