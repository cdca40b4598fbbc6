#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>
#include <functional>

class QObject;

namespace vexa::core {

class Session;

/// What the definition card of a table is opened with: the filter of the
/// code field that missed, the default value (the typed code, ";"-joined
/// with more where the card needs it), an extra value (a default brand) and
/// the form that holds the code field (or none).
struct DefinitionFormRequest
{
    Session &session;
    QString table;
    platform::SqlCondition filter;
    QString defaultValue;
    QString extraValue;
    QObject *sender = nullptr;
};

/// The definition-form dispatcher's table: which card opens, in new-record
/// mode, for a table whose code was not found. The subsystems that own the
/// cards register their openers at start-up; the core only looks them up,
/// so it needs no form. Tables are matched exactly, case included. Used on
/// the user-interface thread only.
class DefinitionForms
{
public:
    using Opener = std::function<void(const DefinitionFormRequest &)>;

    /// Sets the opener of `table`, replacing any earlier one.
    static void registerOpener(const QString &table, Opener opener);
    static void unregisterOpener(const QString &table);
    static bool hasOpener(const QString &table);
    /// Runs the table's opener; a table without one opens nothing.
    static void open(const DefinitionFormRequest &request);
};

/// Opens the definition card of `table` with the default value (see
/// DefinitionForms).
void TanimFormuAc(Session &session, const QString &table, const platform::SqlCondition &filter, const QString &defaultValue,
                  const QString &extraValue, QObject *sender);

} // namespace vexa::core
