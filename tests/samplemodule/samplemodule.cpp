/*
 * Registers one menu action that opens the card of the table ORNEK, a widget whose controls are
 * built from a screen design instead of being written in code. A menu request creates the form
 * with its session; the form opens its rows and hands them to the screen builder.
 */
#include "tests/samplemodule/samplemodule.h"

#include "core/dictionary/fielddictionary.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/screens/screenbuilder.h"
#include "platform/data/querydataset.h"
#include "shell/dispatcher/menuactions.h"

#include <QWidget>
#include <memory>

namespace vexa::sample {

namespace {

/// The card of ORNEK: its rows, and the controls its screen design builds.
class SampleForm final : public QWidget
{
public:
    explicit SampleForm(core::Session &session)
        : m_rows(std::make_unique<platform::QueryDataset>(session.DBConn))
    {
        setObjectName(QLatin1String(SampleModule::FormName));
        // The order matters: the fields are defined before the query opens, and the rows are open
        // before the controls are built on them.
        core::AlanlariOlustur(session, QStringLiteral("ORNEK"), *m_rows);
        m_rows->setSql(QStringLiteral("SELECT * FROM ORNEK ORDER BY KODU"));
        m_rows->open();
        framework::EkranItemleriOlustur(session, *this, QStringLiteral("9001"), m_rows.get(), *this,
                                        framework::FormRow::Apply, framework::ScreenSource::Firm);
    }

private:
    std::unique_ptr<platform::QueryDataset> m_rows;
};

} // namespace

void SampleModule::registerInto(core::Registry &registry)
{
    // Registration only stores the action; no form or query exists until the menu code is
    // requested.
    registry.part<shell::MenuActions>().registerAction(QLatin1String(MenuCode), [](const shell::MenuRequest &request) {
        shell::openModuleWindow(new SampleForm(request.session));
    });
}

} // namespace vexa::sample
