/*
 * Shows the monthly figures of one code for the session's working year in a read-only grid. The
 * public account constructor and the cost-centre class both go through the protected constructor,
 * giving it their code tree and the caption of the running balance. That constructor copies the
 * result of codeSummary() into a memory dataset and then lays the grid over it. The figures are
 * read once, during construction, so an open dialog does not follow later postings.
 */
#include "ledger/reports/tfmhhesapozeti.h"

#include "core/session/session.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/widgets/gridcolors.h"
#include "ledger/chart/codetrees.h"
#include "ledger/reports/codesummary.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

// The level refers to rows and must be destroyed first, which the reverse order of member
// destruction gives as long as rows stays declared above it.
struct TfmhHesapOzeti::Private
{
    platform::MemoryDataset rows;
    std::unique_ptr<framework::GridLevel> level;
};

// The delegated constructor does all the building and sets no object name; each variant adds its
// own afterwards.
TfmhHesapOzeti::TfmhHesapOzeti(core::Session &session, const QString &code, QWidget *parent)
    : TfmhHesapOzeti(session, CodeTree::accounts(), code, u"Küm. Bakiye"_s, parent)
{
    setObjectName(u"fmhHesapOzeti"_s);
}

TfmhHesapOzeti::TfmhHesapOzeti(core::Session &session, const CodeTree &tree, const QString &code,
                               const QString &runningCaption, QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>())
{
    setWindowTitle(u"Hesap Özeti"_s);
    using platform::FieldType;
    platform::MemoryDataset &rows = d->rows;
    rows.addField(u"AYLAR"_s, FieldType::Text, 20);
    for (const QString &name : {u"BORC"_s, u"ALACAK"_s, u"BAKIYE"_s})
        rows.addField(name, FieldType::Float).setDisplayFormat(u",0.00"_s);
    rows.addField(u"BA1"_s, FieldType::Text, 1);
    rows.addField(u"KBAKIYE"_s, FieldType::Float).setDisplayFormat(u",0.00"_s);
    rows.addField(u"BA2"_s, FieldType::Text, 1);
    rows.open();
    {
        // The inner block limits the life of held to the filling: it is released once the cursor
        // is back on the first row and before the grid is created.
        const platform::HeldControls held(rows);
        for (const CodeSummaryRow &r : codeSummary(session.DBConn, tree, code.trimmed(), session.Bugun.year())) {
            rows.append();
            rows.fieldByName(u"AYLAR"_s).setValue(r.AYLAR);
            rows.fieldByName(u"BORC"_s).setValue(r.BORC);
            rows.fieldByName(u"ALACAK"_s).setValue(r.ALACAK);
            rows.fieldByName(u"BAKIYE"_s).setValue(r.BAKIYE);
            rows.fieldByName(u"BA1"_s).setValue(r.BA1);
            // KBAKIYE is optional in a summary row. Where it is missing the field is left unset,
            // so no running balance of 0.00 is written for that row.
            if (r.KBAKIYE)
                rows.fieldByName(u"KBAKIYE"_s).setValue(*r.KBAKIYE);
            rows.fieldByName(u"BA2"_s).setValue(r.BA2);
            rows.post();
        }
        rows.first();
    }

    d->level = std::make_unique<framework::GridLevel>(u"cxGrid1DBTableView1"_s, rows);
    // The order of this table is the order of the grid columns. Captions are QString rather than
    // literals because the one for KBAKIYE arrives as a parameter.
    const struct
    {
        const char16_t *field;
        QString caption;
        int width;
    } columns[] = {{u"AYLAR", u"Aylar"_s, 90},       {u"BORC", u"Borç"_s, 110}, {u"ALACAK", u"Alacak"_s, 110},
                   {u"BAKIYE", u"Bakiye"_s, 110},    {u"BA1", u"B/A"_s, 35},    {u"KBAKIYE", runningCaption, 110},
                   {u"BA2", u"B/A"_s, 35}};
    for (const auto &c : columns)
        d->level->addColumn(QString::fromUtf16(c.field), c.caption, c.width);
    framework::GridViewOptions readOnly;
    readOnly.allowEdit = false;
    d->level->options() = readOnly;

    auto *layout = new QVBoxLayout(this);
    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    // The grid gets a plain pointer; the level stays owned by d.
    cxGrid1->setLevel(d->level.get());
    framework::GridRenkAyarla(session, cxGrid1);
    layout->addWidget(cxGrid1, 1);
    btnCikis = new QPushButton(u"Çıkış"_s, this);
    btnCikis->setObjectName(u"btnCikis"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCikis);
    layout->addLayout(buttons);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 560);
}

// As a child widget the grid would otherwise outlive d, since Qt deletes children only in the base
// destructor.
TfmhHesapOzeti::~TfmhHesapOzeti()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::MemoryDataset &TfmhHesapOzeti::rows() const
{
    return d->rows;
}

TfMasrafHesapOzeti::TfMasrafHesapOzeti(core::Session &session, const QString &code, QWidget *parent)
    : TfmhHesapOzeti(session, CodeTree::costCentres(), code, u"Küm.Bakiye"_s, parent)
{
    setObjectName(u"fMasrafHesapOzeti"_s);
}

// exec() returns when the dialog is closed, so the form can live on the stack and takes its rows
// with it.
void mhHesapOzetiAc(core::Session &session, const QString &code)
{
    TfmhHesapOzeti form(session, code);
    form.exec();
}

void mhMasrafHesapOzetiAc(core::Session &session, const QString &code)
{
    TfMasrafHesapOzeti form(session, code);
    form.exec();
}

} // namespace vexa::ledger
