/*
 * Lists the statement templates of one kind in a read-only grid and runs the actions on the
 * focused one. The constructor builds the window without reading anything; cFisTuru has to be set
 * and sorguac called before the window is shown, since the query filters on the kind. The actions
 * find their template by its FISNO and leave the work to the editor or the template functions;
 * adding, copying and deleting then read the list again. Grid, level and rows hang on one another,
 * which fixes the order of their destruction.
 */
#include "ledger/statements/tfmhmalitablolistesi.h"

#include "ledger/statements/defaulttemplates.h"
#include "ledger/statements/statementtemplate.h"
#include "ledger/statements/tfmhmalitablo.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

struct TfmhMalitabloListesi::Private
{
    explicit Private(core::Session &session)
        : session(session)
        , rows(session.DBConn)
        , level(u"cxGrid1DBTableView1"_s, rows)
    {
    }

    core::Session &session;
    DefaultsWriter defaults;
    // Declared before level, which is constructed on it: members are built in declaration order
    // and destroyed in reverse, so the level goes before its rows.
    platform::QueryDataset rows;
    framework::GridLevel level;

    /// The name of a new template, `value` prefilled; empty when cancelled.
    static QString askName(const QString &value)
    {
        QString name = value;
        return framework::u4InputBox(u"Rapor Kod"_s, u"Yeni rapor kodu"_s, name, framework::InputEditor::Line,
                                     framework::InputEntry::Required);
    }
};

TfmhMalitabloListesi::TfmhMalitabloListesi(core::Session &session, DefaultsWriter defaults, QWidget *parent)
    : QDialog(parent)
    , openEditor(&mhMaliTabloAc)
    , d(std::make_unique<Private>(session))
{
    d->defaults = std::move(defaults);
    setObjectName(u"fmhMalitabloListesi"_s);
    setWindowTitle(u"Mali Tablo Listesi"_s);
    resize(900, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QToolBar *bar = framework::newFormToolBar(this, 50);
    const QSize size(96, 47);
    tbDuzenle = framework::addFormButton(bar, session, "tbDuzenle", u"Rapor Düzenle"_s, 2, size);
    tbEkle = framework::addFormButton(bar, session, "tbEkle", u"Rapor Ekle"_s, 1, size);
    tbKopyala = framework::addFormButton(bar, session, "tbKopyala", u"Rapor Kopyala"_s, 3, size);
    tbIptal = framework::addFormButton(bar, session, "tbIptal", u"Rapor İptal  "_s, 6, size);
    bar->addSeparator();
    tbCikis = framework::addFormButton(bar, session, "tbCikis", u"Çıkış"_s, 0, size);
    framework::onTriggered(tbDuzenle, this, &TfmhMalitabloListesi::tbDuzenleClick);
    framework::onTriggered(tbEkle, this, &TfmhMalitabloListesi::tbEkleClick);
    framework::onTriggered(tbKopyala, this, &TfmhMalitabloListesi::tbKopyalaClick);
    framework::onTriggered(tbIptal, this, &TfmhMalitabloListesi::tbIptalClick);
    connect(tbCikis, &QAction::triggered, this, &QDialog::accept);
    layout->addWidget(bar);
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
    framework::CxGridListeAyarla(session, &d->level, nullptr, u"L_MHMALIM"_s);
    // Set after the list design is applied, so that default options replace whatever options the
    // level had by then.
    d->level.options() = framework::GridViewOptions{};
    for (int c = 0; c < d->level.columnCount(); ++c)
        d->level.column(c).readOnly = true;
    framework::paintInContentColour(session, *this);
}

// As a child widget the grid would otherwise be deleted by the QWidget base, after the member d
// had already destroyed the level and rows.
TfmhMalitabloListesi::~TfmhMalitabloListesi()
{
    // The grid goes before its level and rows.
    delete cxGrid1;
}

platform::QueryDataset &TfmhMalitabloListesi::templates() const
{
    return d->rows;
}

void TfmhMalitabloListesi::sorguac()
{
    const auto read = [this] {
        d->rows.close();
        d->rows.setSql(u"SELECT * FROM MHMALIM WHERE FISTURU = :FISTURU ORDER BY FISNO"_s, {{u"FISTURU"_s, cFisTuru}});
        framework::openListQuery(d->rows);
    };
    read();
    // Tried once: if the writer stores nothing, the second read leaves an empty list instead of
    // looping.
    if (d->rows.isEmpty() && d->defaults) {
        d->defaults(d->session.DBConn, cFisTuru);
        read();
    }
    // The first call attaches the level, with the query already open; later calls rebuild the
    // grid. The double click is connected in the branch that runs once, as a connection added at
    // each refresh would open the editor several times.
    if (cxGrid1->level()) {
        cxGrid1->rebuild();
    } else {
        cxGrid1->setLevel(&d->level);
        if (QTableView *view = cxGrid1->view(d->level))
            framework::connectHandler(view, &QTableView::doubleClicked, this, &TfmhMalitabloListesi::tbDuzenleClick);
    }
}

// 0 stands for no template, so the actions use the number itself as their condition.
double TfmhMalitabloListesi::selected() const
{
    if (!d->rows.isActive() || d->rows.isEmpty())
        return 0;
    return d->rows.fieldByName(u"FISNO"_s).asFloat();
}

void TfmhMalitabloListesi::tbDuzenleClick()
{
    if (const double fisno = selected())
        openEditor(d->session, cFisTuru, fisno);
}

void TfmhMalitabloListesi::tbEkleClick()
{
    const QString name = Private::askName(QString());
    if (name.isEmpty())
        return;
    // Stored before the editor opens, because the editor loads the template by its FISNO.
    const double fisno = addTemplate(d->session.DBConn, cFisTuru, name);
    openEditor(d->session, cFisTuru, fisno);
    // Read once the modal editor has returned, so that a name changed there shows; locate then
    // moves to the new template.
    sorguac();
    d->rows.locate(u"FISNO"_s, fisno);
}

void TfmhMalitabloListesi::tbKopyalaClick()
{
    // Taken before the name is asked, and handed to copyTemplate as a number, so the copy does not
    // depend on the cursor afterwards.
    const double source = selected();
    if (!source)
        return;
    const QString name = Private::askName(d->rows.fieldByName(u"RAPORADI"_s).asString());
    if (name.isEmpty())
        return;
    const double fisno = copyTemplate(d->session.DBConn, source, name);
    core::UyariGoster(u"Kopyalama işlemi tamamlandı"_s);
    sorguac();
    d->rows.locate(u"FISNO"_s, fisno);
}

void TfmhMalitabloListesi::tbIptalClick()
{
    const double fisno = selected();
    if (!fisno)
        return;
    // An answer other than Yes keeps the template; the list is read again either way.
    if (core::MesajGoster(u"Rapor iptal edilsin mi?"_s, u"Uyarı"_s, core::MesajTipi::EvetHayir) == core::mesajSonucu::Evet)
        deleteTemplate(d->session, fisno);
    sorguac();
}

// The form lives on the stack and exec blocks until it closes. The kind is set before sorguac,
// which filters by it and passes it on when defaults have to be written.
void mhMalitabloListesiAc(core::Session &session, const QString &kind)
{
    TfmhMalitabloListesi form(session, [](platform::Database &db, const QString &kind) { MaliTabloVarsayilanOlustur(db, kind); });
    form.cFisTuru = kind;
    form.sorguac();
    form.exec();
}

} // namespace vexa::ledger::statements
