/*
 * Runs the entry of a whole expense batch: a header and a grid of lines, both held in memory, with
 * lookups for names and codes. The constructor builds the datasets, their handlers and the writer;
 * MasterShow then lays out the grid and page and opens the first line. Typed codes are checked as
 * they change, and saving goes through the base form to the ExpenseBatch writer set on the editor.
 * The form closes once the header is no longer being edited.
 */
#include "treasury/expenses/tfmasrafgiris.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/dictionary/virtualfields.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lookupfields.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "treasury/expenses/expensebatch.h"
#include "treasury/expenses/expenselines.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

const QString ExpenseLineTable = u"MASRAFH"_s;

/// A code column of the lines: its lookup list and the check of a typed
/// code.
struct CodeColumn
{
    // The line's column; it also names the grid column that gets the lookup button.
    const char16_t *field;
    const char16_t *table;
    const char16_t *key;
    // SQL text that narrows the lookup list; empty shows the whole table.
    const char16_t *lookupFilter;
    /// A typed code is checked, under `column` = `value` when a column is
    /// given.
    bool checkedOnChange;
    // Both null when the typed code is checked against the whole table.
    const char16_t *column;
    const char16_t *value;
};
// ODEMESEKLI is the one column not checked while typing; checkExpenseLine tests it at the save.
// For BKODU, list and check both accept only rows whose BK is K.
constexpr CodeColumn CodeColumns[] = {
    {u"MASKOD", u"KASAMASRAF", u"MASKOD", u"", true, nullptr, nullptr},
    {u"DOVKOD", u"DOVIZ", u"DOVKOD", u"", true, nullptr, nullptr},
    {u"ODEMESEKLI", u"OKOD", u"OKOD", u"falan='ODEMESEKLI'", false, nullptr, nullptr},
    {u"BKODU", u"BANKA", u"BKODU", u"BK='K'", true, u"BK", u"K"},
    {u"KODU", u"KART", u"KODU", u"", true, nullptr, nullptr},
    {u"MSOKOD1", u"OKOD", u"OKOD", u"falan='MSOKOD1'", true, u"FALAN", u"MSOKOD1"},
};

// Ignores case in the name, and gives null for a column without a lookup, which the button handler
// relies on.
const CodeColumn *codeColumn(const QString &field)
{
    for (const CodeColumn &c : CodeColumns)
        if (field.compare(QString::fromUtf16(c.field), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

/// The dictionary's fields of the expense lines, none of them required: a
/// batch header or line is checked by the batch's own rules.
void createFields(core::Session &session, platform::MemoryDataset &dataset)
{
    core::AlanlariOlustur(session, ExpenseLineTable, dataset);
    // Done right after the fields are created, so neither dataset refuses a half-filled row on its
    // own.
    for (int i = 0; i < dataset.fieldCount(); ++i)
        dataset.field(i).setRequired(false);
}

} // namespace

struct TfMasrafGiris::Private
{
    explicit Private(core::Session &session)
        : persons(session.DBConn)
        , expenseCodes(session.DBConn)
    {
    }

    platform::MemoryDataset batch;
    platform::MemoryDataset lines;
    platform::QueryDataset persons;
    platform::QueryDataset expenseCodes;
    framework::LookupFields names;
    // Holds references to batch and lines; declared last, it is destroyed before them.
    std::unique_ptr<ExpenseBatch> writer;
};

TfMasrafGiris::TfMasrafGiris(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fMasrafGiris"_s);
    setWindowTitle(u"Masraf Girişi"_s);
    // The fields must exist before the lookups are bound and before bindLineColumns looks them up
    // by name.
    createFields(session, d->batch);
    createFields(session, d->lines);
    d->persons.setSql(u"SELECT PKODU, ADSOYAD FROM PERS"_s);
    d->expenseCodes.setSql(u"SELECT MASKOD, MASADI FROM KASAMASRAF"_s);
    d->names.bind({core::lookupField(d->batch, "ADSOYAD", "Adı Soyadı", 100, {u"PKODU"_s}, d->persons, {u"PKODU"_s},
                                     "ADSOYAD"),
                   core::lookupField(d->lines, "MASADI", "Mas.Adı", 100, {u"MASKOD"_s}, d->expenseCodes,
                                     {u"MASKOD"_s}, "MASADI")});

    d->batch.events().onNewRecord = [&session](platform::Dataset &batch) { newExpenseBatch(session, batch); };
    // Takes the date from the header, so the header must be started before the first line is
    // appended.
    d->lines.events().onNewRecord = [this, &session](platform::Dataset &line) { newExpenseLine(session, d->batch, line); };
    bindLineColumns();
    cTblName = ExpenseLineTable;
    setMaster(d->batch, u"masrafh"_s);
    setDetail(d->lines, u"masrafgiris"_s);
    d->writer = std::make_unique<ExpenseBatch>(session, d->batch, d->lines);
    // The editor gets a plain pointer; the writer stays owned by d.
    editor().setWriter(d->writer.get());
}

TfMasrafGiris::~TfMasrafGiris()
{
    // The members of this class, and with them the datasets the pages show, are gone before the
    // base destructor runs, so the pages must go first.
    destroyPages();
}

platform::MemoryDataset &TfMasrafGiris::batch() const
{
    return d->batch;
}

platform::MemoryDataset &TfMasrafGiris::lines() const
{
    return d->lines;
}

void TfMasrafGiris::bindLineColumns()
{
    // A typed code that is missing offers its card and the change is
    // refused.
    for (const CodeColumn &c : CodeColumns) {
        if (!c.checkedOnChange)
            continue;
        platform::Field &field = d->lines.fieldByName(QString::fromUtf16(c.field));
        // The handler keeps a reference to the table entry, which is valid because CodeColumns
        // lives as long as the program.
        field.setOnChange([this, &c](platform::Field &f) {
            const platform::SqlCondition filter =
                c.column ? platform::SqlCondition::equals(QString::fromUtf16(c.column), QString::fromUtf16(c.value))
                         : platform::SqlCondition();
            core::requireCode(session(), QString::fromUtf16(c.table), QString::fromUtf16(c.key),
                              f.asString().trimmed(), filter, QString(), this);
        });
    }
    // TUTAR is not in CodeColumns, so this does not replace a code check. Changes made during
    // TempWorking, or outside an edit, leave the local amount alone.
    d->lines.fieldByName(u"TUTAR"_s).setOnChange([this](platform::Field &) {
        if (!TempWorking() && d->lines.isEditing())
            expenseAmountChanged(session(), d->lines);
    });
}

void TfMasrafGiris::MasterShow()
{
    core::Session &s = session();
    cmodul = u"M_MASRAFYONET"_s;
    objkod = u"1404"_s;
    // Handed over before the base call, which may already start the new batch.
    d->writer->openedNew = lyeni;
    framework::FormatAyarlaDxMem(d->lines, s);
    framework::GridLevel &grid = detailLevel();
    framework::CxGridListeAyarla(s, &grid, nullptr, u"L_MASRAFGIRIS"_s);
    // The layout decides which columns the grid has; a code column missing from it gets no button.
    for (const CodeColumn &c : CodeColumns)
        if (framework::CxGridKolonBul(grid, QString::fromUtf16(c.field)) >= 0)
            showEllipsisButton(QString::fromUtf16(c.field));
    // Opened before the base shows the form, so the person and expense names can be found from the
    // first record on.
    d->persons.open();
    d->expenseCodes.open();

    Tfmastdet2i::MasterShow();

    // The batch is new each time: nothing to edit.
    btnedit->setVisible(false);
    // The name label sits 8 pixels right of the person's code: a control at x 100 with width 80
    // puts it at 188. A page without PKODU gets no label.
    if (QWidget *person = framework::EkranItemBul(*TabGiris1, u"PKODU"_s)) {
        const framework::EditorFactory factory(framework::EditorColors::fromSession(s));
        QWidget *name = factory.create(framework::ControlKind::DataLabel, &d->batch, u"ADSOYAD"_s, TabGiris1);
        name->setObjectName(u"lblAdSoyad"_s);
        name->setGeometry(person->x() + person->width() + 8, person->y(), 200, person->height());
        name->show();
    }
    // The cast gives null when the page has no YETKIKODU control or one without lookup settings,
    // and the step is skipped.
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"YETKIKODU"_s)))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(s));
    // Opened for a new batch, the base has started it.
    openFirstLine();
}

// The line can be opened only after the base has put the header into Insert, which openFirstLine
// tests.
void TfMasrafGiris::startNewRecord()
{
    Tfmastdet2i::startNewRecord();
    openFirstLine();
}

void TfMasrafGiris::openFirstLine()
{
    // May be called twice for one batch: once a line is open or stored in the dataset, the second
    // call does nothing.
    if (d->batch.state() == platform::Dataset::State::Insert && d->lines.isEmpty() && !d->lines.isEditing())
        d->lines.append();
}

void TfMasrafGiris::btnpostClick()
{
    // A save that does not end ends in Abort, and the form stays.
    Tfmastdet2i::btnpostClick();
    // A header still being edited means the save has not finished, so the form stays open.
    if (!d->batch.isEditing())
        close();
}

void TfMasrafGiris::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    const CodeColumn *c = codeColumn(fieldName);
    // A button on another column, or while the lines cannot be edited, does nothing.
    if (!c || !linesEditable())
        return;
    framework::LookupRequest request;
    request.table = QString::fromUtf16(c->table);
    request.keyField = QString::fromUtf16(c->key);
    // The list is sorted by its own key; for BKODU that is table BANKA, sorted by BKODU, under
    // BK='K'.
    request.order = request.keyField;
    request.filter = QString::fromUtf16(c->lookupFilter);
    framework::chooseCode(session(), d->lines, fieldName, request);
}

TfMasrafGiris *MasrafGirisAc(core::Session &session, const TreasuryCardOpening &opening)
{
    return framework::openCard<TfMasrafGiris>(session, ExpenseLineTable, u"Masraf Girişi"_s, opening.lsorgu, opening.lyeni,
                                              opening.csorgu,
                                              [&](TfMasrafGiris &form) { form.cActivePage = opening.cActivePage; });
}

} // namespace vexa::treasury
