/*
 * Runs a piece of work and turns an exception that leaves it into a result of false, with a
 * message box for all but the silent Abort. The platform's own exception types are caught first,
 * then std::exception, then whatever remains. Boxes go through the message service, so with its
 * default service the text lands on standard error and nobody is waited for.
 */
#include "core/messages/failuretelling.h"

#include "core/messages/messageservice.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <QDebug>

namespace vexa::core {

namespace {

// The caption "Hata" sets a failure apart from a refusal, which UyariGoster shows under "Uyarı".
void showFailure(const QString &text)
{
    MesajGoster(text, QStringLiteral("Hata"), MesajTipi::Tamam);
}

/// The server's own text, often English, under a Turkish sentence saying
/// what failed.
QString databaseFailure(const platform::DbError &error)
{
    switch (error.kind()) {
    case platform::DbError::Kind::Connection:
        return QStringLiteral("Veritabanı bağlantısı kurulamadı ya da kesildi\r\n\r\n") + error.text();
    case platform::DbError::Kind::Statement:
    case platform::DbError::Kind::SchemaChanged:
        return QStringLiteral("Veritabanı işlemi yapılamadı\r\n\r\n") + error.text();
    case platform::DbError::Kind::TimeLimit:
        // A time limit gets no heading; its own text is shown alone by the return below.
        break;
    }
    return error.text();
}

} // namespace

bool runTellingFailures(const std::function<void()> &work)
{
    // The log line comes before the message box: a box waits for the user,
    // and the program may not outlive it.
    try {
        work();
        return true;
    } catch (const platform::Abort &) {
    } catch (const platform::UserError &error) {
        // Only a UserError with a cause behind it is logged; a plain refusal leaves no log line.
        if (error.cause())
            qWarning().noquote() << "Veritabanı hatası:" << error.details();
        if (error.caption().isEmpty())
            UyariGoster(error.text());
        else
            MesajGoster(error.text(), error.caption(), MesajTipi::Tamam);
    } catch (const platform::DbError &error) {
        qWarning().noquote() << "Veritabanı hatası:" << error.details();
        showFailure(databaseFailure(error));
    } catch (const platform::LogicError &error) {
        const QString text = QStringLiteral("Program hatası: ") + error.text();
        qCritical().noquote() << text;
        showFailure(text);
    } catch (const std::exception &error) {
        const QString text = QStringLiteral("Beklenmeyen hata: ") + QString::fromUtf8(error.what());
        qCritical().noquote() << text;
        showFailure(text);
    } catch (...) {
        // A thrown value outside std::exception offers no text to read, hence the fixed sentence.
        const QString text = QStringLiteral("Beklenmeyen bir hata oluştu");
        qCritical().noquote() << text;
        showFailure(text);
    }
    // Reached after Abort too, so false does not mean that a box was shown.
    return false;
}

} // namespace vexa::core
