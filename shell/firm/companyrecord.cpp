/*
 * Keeps the firm's single SERVIS row as an editable dataset and turns its edits into narrow UPDATE
 * statements. open() reads the row or appends a new one, edit() or setLogo() starts editing, and
 * save() hands its checks to the record editor. The row updater then writes nothing but columns of
 * firmColumns(). Both close() and cancel() drop unsaved input.
 */
#include "shell/firm/companyrecord.h"

#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/logicerror.h"
#include "schema/firmschema.h"
#include "schema/schemaversion.h"
#include "shell/shellmessages.h"

#include <QBuffer>

namespace vexa::shell {

namespace {

using platform::Database;
using platform::Dataset;

const QString Table = QStringLiteral("SERVIS");
const QString Key = QStringLiteral("URUNKODU");
const QString Logo = QStringLiteral("FIRLOGO");

// Which fields go into the UPDATE: Changed takes those that differ from the value read, for a row
// that exists; Given takes the non-null ones, for a row that markVersion() has just brought back.
enum class Written { Changed, Given };

/// Writes the firm's columns of the row and nothing else.
class CompanyRowUpdater final : public platform::RowUpdater
{
public:
    void insertRow(Database &db, const Dataset &row) override
    {
        // The row went after the login's version check had read it: it comes
        // back as the upgrade appends it, with this program's marks, and
        // takes the firm's columns after that. A row another workstation
        // brought back meanwhile is left to it, marks and all.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SERVIS")).toInt() > 0)
            throw platform::DbError(platform::DbError::Kind::Statement,
                                    QStringLiteral("Firma bilgileri başka bir kullanıcı tarafından kaydedilmiş; pencereyi "
                                                   "kapatıp yeniden açınız."));
        // This has to come before write(), which issues only an UPDATE and would find no row in
        // the empty table. The key it looks for is the product code that onNewRecord put into the
        // new row.
        schema::FirmSchema::markVersion(db);
        write(db, row, Written::Given, row.fieldByName(Key).value());
    }

    void modifyRow(Database &db, const Dataset &row) override
    {
        // The row is looked up by the key it was read with, whatever the key field holds now.
        write(db, row, Written::Changed, row.fieldByName(Key).oldValue());
    }

    void deleteRow(Database &, const Dataset &) override
    {
        throw platform::LogicError(QStringLiteral("Firma bilgileri silinemez"));
    }

private:
    static void write(Database &db, const Dataset &row, Written written, const QVariant &key)
    {
        QStringList assignments;
        platform::SqlParams values;
        for (const QString &column : CompanyRecord::firmColumns()) {
            const platform::Field &field = row.fieldByName(column);
            // If only FIRTEL was edited, the statement becomes "UPDATE SERVIS SET FIRTEL = :FIRTEL
            // WHERE URUNKODU = :URUNKODU". A column emptied by the user differs from its old value
            // and is written too, whereas in Given mode a null column keeps what the table already
            // has.
            if (written == Written::Changed ? field.value() == field.oldValue() : field.isNull())
                continue;
            assignments << column + QLatin1String(" = :") + column;
            values.append({column, field.value()});
        }
        if (assignments.isEmpty())
            return;
        values.append({Key, key});
        const QString sql = QLatin1String("UPDATE SERVIS SET ") + assignments.join(QLatin1String(", "))
                            + QLatin1String(" WHERE URUNKODU = :URUNKODU");
        // No row matched the key, so nothing was stored; throwing keeps the save from passing as
        // done.
        if (db.execCount(sql, values) == 0)
            throw platform::DbError(platform::DbError::Kind::Statement,
                                    QStringLiteral("Kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."), sql, values);
    }
};

void refuse(const QString &text)
{
    core::UyariGoster(text);
    throw platform::Abort();
}

} // namespace

struct CompanyRecord::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , servis(s.DBConn)
        , editor(s, servis, framework::EditMode::InPlace)
    {
    }

    core::Session &session;
    platform::QueryDataset servis;
    framework::RecordEditor editor;
};

// Also the list write() works from: a column left out here can be edited but is not saved, and a
// schema mark put in here would let a save overwrite what the upgrade set.
const QStringList &CompanyRecord::firmColumns()
{
    static const QStringList columns{
        QStringLiteral("FIRMAADI"),  QStringLiteral("FIRADRES1"), QStringLiteral("FIRTEL"),    QStringLiteral("FIRFAX"),
        QStringLiteral("SEHIR"),     QStringLiteral("SEMT"),      QStringLiteral("POSKODU"),   QStringLiteral("FVERDAIRE"),
        QStringLiteral("FVERNO"),    QStringLiteral("TICSICILNO"), QStringLiteral("FIREMAIL"), QStringLiteral("WEBSITE"),
        QStringLiteral("BANKA"),     QStringLiteral("IBAN"),      QStringLiteral("EFMAIL"),    QStringLiteral("EFSAHIS"),
        QStringLiteral("FIRLOGO"),
    };
    return columns;
}

CompanyRecord::CompanyRecord(core::Session &session)
    : d(std::make_unique<Private>(session))
{
    platform::Database &db = session.DBConn;
    core::AlanlariOlusturConn(session, Table, d->servis, db);
    d->servis.setSql(QStringLiteral("SELECT * FROM SERVIS ORDER BY URUNKODU"));
    d->servis.setUpdater(std::make_unique<CompanyRowUpdater>());
    d->editor.setTable(Table, db);
    // The key the upgrade gives the row; it is never written from here.
    d->servis.events().onNewRecord = [](Dataset &row) {
        row.fieldByName(Key).setValue(QString::fromLatin1(schema::ProductCode));
    };
}

CompanyRecord::~CompanyRecord() = default;

platform::QueryDataset &CompanyRecord::servis() const
{
    return d->servis;
}

void CompanyRecord::open()
{
    d->servis.open();
    d->servis.first();
    if (d->servis.isEmpty())
        d->servis.append();
}

void CompanyRecord::close()
{
    // Open edits are cancelled before the dataset closes, and the lock goes last, so the row is
    // not given free while changes are still pending on it.
    if (d->servis.isEditing())
        d->servis.cancel();
    d->servis.close();
    d->editor.unlock();
}

void CompanyRecord::edit()
{
    d->servis.edit();
}

void CompanyRecord::save()
{
    d->editor.save([this] {
        const QString kind = d->servis.fieldByName(QStringLiteral("EFSAHIS")).asString();
        if (kind != QLatin1String("E") && kind != QLatin1String("H"))
            refuse(messages::PersonalFirmYesOrNo);
        if (d->servis.fieldByName(QStringLiteral("FIRMAADI")).asString().trimmed().isEmpty())
            refuse(messages::MissingInformation);
    });
}

void CompanyRecord::cancel()
{
    d->servis.cancel();
}

bool CompanyRecord::hasChanges() const
{
    return d->servis.isEditing() && d->servis.isModified();
}

QImage CompanyRecord::logo() const
{
    return QImage::fromData(d->servis.fieldByName(Logo).value().toByteArray());
}

void CompanyRecord::setLogo(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The picture is already encoded when editing starts, and a refused lock leaves edit() by
    // Abort, so the logo field is then untouched. An edit already under way is continued with its
    // other changes.
    if (!d->servis.isEditing())
        edit();
    d->servis.fieldByName(Logo).setValue(png);
}

void CompanyRecord::clearLogo()
{
    if (d->servis.isEditing())
        d->servis.fieldByName(Logo).clear();
}

} // namespace vexa::shell
