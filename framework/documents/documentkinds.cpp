/*
 * Maps BELGE key columns to folder parameters and personal levels. A folder is looked up either by
 * column name or from the values of a row, and both searches walk the same ordered list, where the
 * first match wins.
 */
#include "framework/documents/documentkinds.h"

#include "core/registry/placedentries.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

namespace vexa::framework {

void DocumentKinds::addFolder(DocumentKind kind)
{
    core::insertInPlace(m_folders, std::move(kind));
}

void DocumentKinds::addPersonalLevels(const QString &keyColumn, const PersonalLevels &levels)
{
    m_personal.insert(keyColumn.trimmed().toUpper(), levels);
}

QString DocumentKinds::folderParameter(const QString &keyColumn) const
{
    const QString column = keyColumn.trimmed();
    for (const DocumentKind &kind : m_folders)
        if (kind.keyColumn.compare(column, Qt::CaseInsensitive) == 0)
            return kind.folderParameter;
    return QString();
}

QString DocumentKinds::folderParameterOf(const platform::Dataset &row) const
{
    for (const DocumentKind &kind : m_folders) {
        const platform::Field *field = row.findField(kind.keyColumn);
        if (!field || field->isNull())
            continue;
        // A number of 0 or below and a blank text count as unset: with 0 in an earlier number
        // column and "A1" in a later text column, the later kind is taken.
        if (kind.key == DocumentKind::Key::Number ? field->asFloat() > 0 : !field->asString().trimmed().isEmpty())
            return kind.folderParameter;
    }
    return QString();
}

PersonalLevels DocumentKinds::personalLevels(const QString &keyColumn) const
{
    return m_personal.value(keyColumn.trimmed().toUpper());
}

} // namespace vexa::framework
