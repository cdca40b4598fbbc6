#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vexa::printing {

struct PackageLimits;

/// The parts of an Office Open XML file (a zip of named parts), read whole
/// into memory and written back whole, in their order, new parts last.
class OfficePackage
{
public:
    /// Reads every part of `path` within `limits`; false when it is no zip
    /// that can be read, or a part is past the limits.
    bool read(const QString &path, const PackageLimits &limits);
    /// The part's bytes; nullptr when the package has no such part.
    QByteArray *part(const QString &name);
    const QByteArray *part(const QString &name) const;
    /// Adds a part or replaces the one of that name.
    void setPart(const QString &name, const QByteArray &data);
    void removePart(const QString &name);
    /// Writes every part to a new file beside `path` and puts it in its
    /// place, so a failed write leaves `path` as it was; false on failure.
    bool write(const QString &path) const;

private:
    struct Part
    {
        QString name;
        QByteArray data;
    };
    QList<Part> m_parts;
};

} // namespace vexa::printing
