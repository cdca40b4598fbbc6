#pragma once

#include <QString>
#include <functional>

namespace vexa::platform {
class Database;
}

namespace vexa::printing {

/// An output file written under a hidden name beside its place and put
/// there whole. With a registration (the document store's row of a new
/// document) the row is stored and the file moved in one transaction, so a
/// failure leaves no row and the target as it was: a file the user agreed
/// to write over is kept, not deleted. The hidden file goes with the object
/// unless it was placed.
class PlacedOutput
{
public:
    /// Makes the target's folder; a failure is a UserError of `notWritten`
    /// followed by the target's path, as is every later failure.
    PlacedOutput(const QString &target, const QString &notWritten);
    ~PlacedOutput();
    PlacedOutput(const PlacedOutput &) = delete;
    PlacedOutput &operator=(const PlacedOutput &) = delete;

    /// Where to write the output.
    const QString &workPath() const { return m_work; }
    const QString &target() const { return m_target; }

    /// Moves the written file over the target.
    void place();
    /// Runs `registration` and moves the file in one transaction of `db`;
    /// a registration that throws leaves the target untouched.
    void place(platform::Database &db, const std::function<void()> &registration);

private:
    QString m_target;
    QString m_notWritten;
    QString m_work;
    bool m_placed = false;
};

} // namespace vexa::printing
