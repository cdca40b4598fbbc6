/*
 * Edits a form design through two datasets that store at different moments: the master waits in
 * its record until save(), while a field row goes to the table at its own post. The handlers set
 * in the constructor guard the field rows, refusing one without a stored master and checking it
 * before it is posted. open() remembers the code and number, from which startNew() takes the code
 * and to which discard() returns.
 */
#include "printing/designs/formdesignedit.h"

#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/data/statementupdater.h"
#include "printing/designs/designlookups.h"
#include "printing/designs/designmaster.h"
#include "printing/designs/designrows.h"
#include "printing/designs/designstore.h"
#include "printing/engine/documentprint.h"
#include "printing/printingmessages.h"

namespace vexa::printing {

using namespace Qt::StringLiterals;
using platform::Dataset;

namespace {

const QString LinesDataset = u"GECFAT"_s;
const QString AmountWords = u"PARAYAZ("_s;

QString text(const Dataset &row, const QString &field)
{
    return row.fieldByName(field).asString();
}

} // namespace

struct FormDesignEdit::Private
{
    Private(core::Session &s)
        : master(s, FormKind, messages::FormMasterExists)
        , fields(s.DBConn)
    {
    }

    DesignMaster master;
    platform::QueryDataset fields;
};

FormDesignEdit::FormDesignEdit(core::Session &session, const framework::PrintListRequest &document)
    : m_session(session)
    , m_document(document)
    , d(std::make_unique<Private>(session))
{
    platform::QueryDataset &fields = d->fields;
    core::AlanlariOlustur(session, Firm, fields);
    fields.setUpdater(core::UpdateSQLOlustur(session, Firm).updater());
    fields.events().onNewRecord = [this](Dataset &row) {
        const DesignMaster &m = d->master;
        // Refusing comes before NoAl(), so a rejected row draws no key. The key is needed already
        // here because the row is stored by its own post, not by save().
        if (!m.exists() || m.isNew() || m.number().isEmpty())
            core::refuse(m_session, messages::FormMasterFirst);
        row.fieldByName(u"RAPHARNO"_s).setValue(core::NoAl(m_session, Counter, Firm, u"RAPHARNO"_s));
        m.startRow(row);
    };
    fields.events().beforePost = [this](Dataset &row) { checkAmountWords(row); };
}

FormDesignEdit::~FormDesignEdit() = default;

DesignMaster &FormDesignEdit::master() const
{
    return d->master;
}

platform::QueryDataset &FormDesignEdit::fields() const
{
    return d->fields;
}

void FormDesignEdit::open(const QString &code, const QString &number)
{
    m_code = code;
    m_number = number;
    d->master.open(code, number);
    if (d->master.exists()) {
        d->master.record().edit();
        openFields(code, number);
    }
}

void FormDesignEdit::openFields(const QString &code, const QString &number)
{
    const platform::SqlCondition rows = designRows(FormKind, code, number) && isItemRow();
    d->fields.close();
    d->fields.setSql(u"SELECT * FROM YRAPHAR"_s + rows.where() + u" ORDER BY YATAY, DIKEY, RAPHARNO"_s, rows.params());
    d->fields.open();
    d->fields.first();
}

void FormDesignEdit::startNew()
{
    // Has to come before openFields(), which closes the dataset the pending row is in.
    if (d->fields.isEditing())
        d->fields.post();
    // No rows until the new master is stored: a row added before is refused.
    openFields(m_code, QString());
    d->master.startNew(m_code);
}

void FormDesignEdit::save()
{
    // A refusal while posting stops here, with the master not yet stored. The rows are reopened at
    // the end because the master may have a new code or number.
    if (d->fields.isEditing())
        d->fields.post();
    d->master.save();
    openFields(d->master.code(), d->master.number());
}

void FormDesignEdit::discard()
{
    // Goes back to the design last passed to open(), even when a new master was being entered. If
    // that design is gone, the field rows are closed.
    d->master.cancel();
    d->master.open(m_code, m_number);
    if (d->master.exists())
        openFields(m_code, m_number);
    else
        d->fields.close();
}

void FormDesignEdit::remove()
{
    // A new master holds nothing stored yet; its number may be another design's.
    if (d->master.isNew()) {
        d->master.cancel();
        return;
    }
    if (d->master.exists())
        DesignStore(m_session).deleteDesign(FormKind, d->master.code(), d->master.number());
}

void FormDesignEdit::setFont(const QString &name, int size)
{
    platform::QueryDataset &m = d->master.record();
    if (!d->master.exists())
        return;
    // save() and discard() leave the record out of edit, so editing is started here; the font
    // reaches the table with the next save().
    m.edit();
    m.fieldByName(u"YAZFONTNAME"_s).setValue(name);
    m.fieldByName(u"YAZFONTSIZE"_s).setValue(size);
}

void FormDesignEdit::close()
{
    d->master.cancel();
    if (d->fields.isEditing())
        d->fields.post();
    d->fields.close();
}

framework::LookupRequest FormDesignEdit::tableLookup() const
{
    const Dataset &row = d->fields;
    // The qualified name is needed: inside the class, tableLookup alone means this method.
    return printing::tableLookup(row.isActive() && !row.isEmpty() ? text(row, u"DOSYA"_s) : QString());
}

std::optional<framework::LookupRequest> FormDesignEdit::fieldLookup() const
{
    const Dataset &row = d->fields;
    if (!row.isActive() || row.isEmpty())
        return std::nullopt;
    QString table = text(row, u"DOSYA"_s).trimmed();
    if (table.toUpper() == LinesDataset) {
        // The document's lines, under the name its datasets give them.
        table.clear();
        // The detail dataset is recognised by its pointer. A DOSYA of "gecfat" thus becomes the
        // name the request lists that dataset under, or an empty text when it is not listed.
        for (const framework::NamedDataset &named : m_document.datasets)
            if (named.dataset && named.dataset == m_document.FDSetDetail)
                table = named.name;
    }
    return printing::fieldLookup(m_session, table, text(row, u"SAHA"_s));
}

void FormDesignEdit::print() const
{
    FormBasim(m_session, documentPrint(m_document, d->master.number()));
}

// The start of SAHA is matched exactly, its end after trimming: "PARAYAZ(X) " with a DOSYA passes,
// while "PARAYAZ(X" or a blank DOSYA is refused. A SAHA without the prefix is not checked.
void FormDesignEdit::checkAmountWords(Dataset &row) const
{
    const QString saha = text(row, u"SAHA"_s);
    if (saha.startsWith(AmountWords)
        && (!saha.trimmed().endsWith(QLatin1Char(')')) || text(row, u"DOSYA"_s).trimmed().isEmpty()))
        core::refuse(m_session, messages::AmountWordsRule);
}

} // namespace vexa::printing
