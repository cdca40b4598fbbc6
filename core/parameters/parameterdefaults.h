#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace vexa::core {

class Session;

/// What a firm parameter stands for while it is blank, where the subsystem
/// that reads it takes a value of its own then (the document store's root:
/// the firm's folder in the program's data folder). A part of the
/// application's registry; the parameter editor shows the value in a blank
/// parameter's place, so that the user sees what is in force.
///
///     registry.part<ParameterDefaults>().add("DOCPATH", defaultDocumentRoot);
class ParameterDefaults
{
public:
    using Value = std::function<QString(Session &)>;

    void add(const QString &key, Value value);
    /// The value a blank `key` (compared ignoring case) stands for; empty
    /// when none is registered.
    QString of(Session &session, const QString &key) const;

private:
    QHash<QString, Value> m_values;
};

} // namespace vexa::core
