#pragma once

#include <QByteArray>
#include <QString>

namespace vexa::printing {

/// Sends raw printer bytes to `target`: a name beginning with "/" is a
/// device file (a parallel or USB port, or any file), written whole; any
/// other name is a print queue, given the bytes on the input of
/// `lp -d <target> -o raw`. While the device cannot be opened or written, or
/// lp does not end well, asks "Yazıcı hatası\r\nTekrar?": Yes tries again,
/// No throws Abort, so a job is never taken as printed when it was not.
/// Throws UserError when no target is named.
void sendRaw(const QByteArray &bytes, const QString &target);

} // namespace vexa::printing
