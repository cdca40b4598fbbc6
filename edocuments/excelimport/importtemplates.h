#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// A stored template of the spreadsheet import (EXIMPM with its EXIMPD
/// rows): the target table and its columns' field names in order.
struct ImportTemplate
{
    double MREFNO = 0;
    QString DOSYA;
    QString BASLIK;
    QStringList fields;
};

/// The template named `name` (BASLIK), its fields in the order of their
/// keys; none for a blank name or one no template has.
std::optional<ImportTemplate> findTemplate(core::Session &session, const QString &name);
/// Stores the template `name` of `table` with `fields`, replacing any of
/// that name, in one transaction: the header keyed from "EXIMPMREFNO", one
/// row per field from "EXIMPDREFNO". Throws DbError, nothing changed.
void saveTemplate(core::Session &session, const QString &name, const QString &table, const QStringList &fields);
/// Deletes the template `name` with its fields in one transaction; false
/// when there is none.
bool deleteTemplate(core::Session &session, const QString &name);

} // namespace vexa::edocuments
