#include "invoicing/slipform/slipformsender.h"

#include <QObject>

namespace vexa::invoicing {

namespace {

void tellSender(QObject *sender, void (SlipFormSender::*told)())
{
    if (auto *waiting = dynamic_cast<SlipFormSender *>(sender)) {
        try {
            (waiting->*told)();
        } catch (...) {
            // The caller's refresh never stops the close or undoes the save.
        }
    }
}

} // namespace

void tellSenderClosed(QObject *sender)
{
    tellSender(sender, &SlipFormSender::slipFormClosed);
}

void tellSenderSaved(QObject *sender)
{
    tellSender(sender, &SlipFormSender::slipFormSaved);
}

} // namespace vexa::invoicing
