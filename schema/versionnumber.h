#pragma once

#include <QString>
#include <QVersionNumber>
#include <optional>

namespace vexa::schema {

/// The oldest schema version the upgrade takes a database from; an older one
/// must first be brought to the last release of version 7.
inline constexpr char OldestUpgradableVersion[] = "7.1526.01";

/// A schema version as SERVIS.VERSNO holds it, "major.build.minor" of
/// digits, read as numbers and so compared part by part ("10.0000.00" comes
/// after "8.1951.02"); none for a blank or any other text.
std::optional<QVersionNumber> parseSchemaVersion(const QString &text);

/// This program's schema version (SchemaVersion).
QVersionNumber programSchemaVersion();

} // namespace vexa::schema
