#pragma once

#include <QList>
#include <QString>

namespace vexa::printing {

/// A text-print design code and the document that prints through it.
struct DesignCode
{
    QString code;
    QString document;
};

/// The text-print design codes, in the order the design list offers them.
const QList<DesignCode> &textPrintCodes();

} // namespace vexa::printing
