#include "framework/widgets/controlevent.h"

#include "core/messages/messageservice.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <QDebug>
#include <QWidget>

namespace vexa::framework {

namespace {

void showFailure(const QString &text)
{
    core::MesajGoster(text, QStringLiteral("Hata"), core::MesajTipi::Tamam);
}

} // namespace

bool runControlEvent(const std::function<void()> &work)
{
    // The log line comes before the message box: a box waits for the user,
    // and the program may not outlive it.
    try {
        work();
        return true;
    } catch (const platform::Abort &) {
    } catch (const platform::UserError &error) {
        if (error.caption().isEmpty())
            core::UyariGoster(error.text());
        else
            core::MesajGoster(error.text(), error.caption(), core::MesajTipi::Tamam);
    } catch (const platform::DbError &error) {
        qWarning().noquote() << "Veritabanı hatası:" << error.details();
        showFailure(error.text());
    } catch (const platform::LogicError &error) {
        const QString text = QStringLiteral("Program hatası: ") + error.text();
        qCritical().noquote() << text;
        showFailure(text);
    } catch (const std::exception &error) {
        const QString text = QStringLiteral("Beklenmeyen hata: ") + QString::fromUtf8(error.what());
        qCritical().noquote() << text;
        showFailure(text);
    } catch (...) {
        const QString text = QStringLiteral("Beklenmeyen bir hata oluştu");
        qCritical().noquote() << text;
        showFailure(text);
    }
    return false;
}

void focusAfterMessage(QWidget &control)
{
    control.activateWindow();
    control.setFocus(Qt::OtherFocusReason);
}

} // namespace vexa::framework
