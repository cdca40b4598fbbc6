#include "printing/routes/rawprinter.h"

#include "core/messages/messageservice.h"
#include "platform/abort.h"
#include "platform/usererror.h"
#include "printing/printingmessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace vexa::printing {

namespace {

/// Whether `path` names a character device (a printer port), not a plain
/// file that someone left where a printer should be.
bool isCharacterDevice(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool writeDevice(const QByteArray &bytes, const QString &path)
{
    QFile device(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    // Under /dev only a printer counts: a missing one must fail, not become
    // a plain file there. Any other path is a file that holds the last job.
    if (path.startsWith(QLatin1String("/dev/"))) {
        if (!isCharacterDevice(path))
            return false;
        mode |= QIODevice::ExistingOnly;
    } else {
        mode |= QIODevice::Truncate;
    }
    if (!device.open(mode))
        return false;
    return device.write(bytes) == bytes.size() && device.flush();
}

bool runLp(const QByteArray &bytes, const QString &queue)
{
    QProcess lp;
    lp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted())
        return false;
    lp.write(bytes);
    lp.closeWriteChannel();
    // The interface stays responsive while the spooler takes the job.
    while (!lp.waitForFinished(100)) {
        if (lp.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents();
    }
    return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}

} // namespace

void sendRaw(const QByteArray &bytes, const QString &target)
{
    if (target.trimmed().isEmpty())
        throw platform::UserError(QStringLiteral("Yazıcı tanımlı değil."));
    for (;;) {
        const bool sent = target.startsWith(QLatin1Char('/')) ? writeDevice(bytes, target) : runLp(bytes, target);
        if (sent)
            return;
        if (core::MesajGoster(messages::PrinterErrorRetry, QStringLiteral("Yazıcı hatası"),
                              core::MesajTipi::EvetHayir)
            != core::mesajSonucu::Evet)
            throw platform::Abort();
    }
}

} // namespace vexa::printing
