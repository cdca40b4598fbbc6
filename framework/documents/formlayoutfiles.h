#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

// Where the program's form layouts (.vfl, docs/form-print.md) are found:
// the firm's own in the template folder, the shipped ones beside the
// program in forms/ (resources/forms/, copied there by the build).

/// The layout `name` shipped beside the program; empty when it ships none.
QString shippedFormLayout(const core::Session &session, const QString &name);

/// The layout file `name`: in the template folder (`SABLONPATH`), else
/// among the shipped ones; empty when neither has it.
QString findFormLayout(core::Session &session, const QString &name);

} // namespace vexa::framework
