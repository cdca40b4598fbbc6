#pragma once

#include "printing/designs/formdesign.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// The firm's and the shipped designs (YRAPHAR, YRAPHARM) as the printing
/// engines read and the design list changes them. Codes and numbers are
/// used as given; each change is one transaction under the lock of the
/// counter "RAPHARNO" that keys the rows, so that its checks and its writes
/// are one step for the other workstations, and a failure changes nothing.
class DesignStore
{
public:
    explicit DesignStore(core::Session &session);

    /// The form design to print for `code`: with a `number`, that design of
    /// the firm only; without one, the firm's default, else the shipped
    /// default (the lowest RAPNO among several defaults). Throws UserError
    /// "Mevcut dizayn yok" when there is none.
    FormDesign formDesign(const QString &code, const QString &number = QString()) const;

    /// Copies the firm's design `code` `number` of kind `kind` under
    /// `newNumber`: every row again, each value as stored, with a new
    /// RAPHARNO and no default mark. Throws UserError when `newNumber` is
    /// no design number (isDesignNumber), when any row of the code holds it
    /// (whatever its kind), or when the design has no rows.
    void copyDesign(const QString &kind, const QString &code, const QString &number, const QString &newNumber);
    /// Deletes the firm's design `code` `number` of kind `kind`: its master,
    /// item and query rows, none of another kind.
    void deleteDesign(const QString &kind, const QString &code, const QString &number);
    /// Makes `number` the firm's only default design of `code` and `kind`.
    void setDefault(const QString &kind, const QString &code, const QString &number);

private:
    core::Session &m_session;
};

/// Whether `text` may number a design: two decimal digits, "01" to "99".
bool isDesignNumber(const QString &text);

} // namespace vexa::printing
