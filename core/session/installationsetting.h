#pragma once

#include <QString>
#include <QVariant>

namespace vexa::core {

/// One setting of the installation's file (InstallationSettings), declared
/// by the subsystem that reads it: its key ("Section/Name", as the file
/// stores it), its kind and what it reads as while the file has none.
///
///     inline const core::InstallationSetting RawPrinter{u"Printing/RawPrinter"_s};
struct InstallationSetting
{
    /// Plain: the value as stored (a text, or a list the file writes as
    /// "a, b"). Secret: stored sealed and read deciphered. Number: a whole
    /// number; a value that is none reads as the default.
    enum class Kind { Plain, Secret, Number };

    QString key;
    Kind kind = Kind::Plain;
    QVariant defaultValue{};
};

} // namespace vexa::core
