#pragma once

#include "shell/dispatcher/menudispatcher.h"

namespace vexa::testing {

/// A main window for the dispatcher that does nothing of its own.
class MenuWindowStub final : public shell::MenuWindow
{
public:
    QWidget *senderForm() override { return nullptr; }
    void closeProgram() override {}
    void FormShow() override {}
    void gnlApp(const QString &) override {}
    void gunluk_kasa_rap() override {}
};

} // namespace vexa::testing
