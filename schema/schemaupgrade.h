#pragma once

#include "schema/tableddl.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;

/// The schema phase of the version upgrade: checks the system-definition
/// file, compares every table of its dictionary with the firm's old
/// dictionary and real columns, and rebuilds each table that differs. A
/// rebuild (rows saved into TEMPTABLE, table dropped and created anew with
/// its keys, rows copied back, TEMPTABLE dropped) runs in one transaction, so
/// a failure leaves the table as it was and no TEMPTABLE behind.
class SchemaUpgrade
{
public:
    /// The "/VERS" chooser: may edit the list of tables to rebuild, and
    /// cancels the run by throwing (its text becomes the run's error text).
    using TableChooser = std::function<void(QStringList &tables)>;

    SchemaUpgrade(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log);

    void setTableChooser(TableChooser chooser) { m_chooser = std::move(chooser); }

    /// The whole phase; true when every listed table was rebuilt (or none
    /// was listed). Failures are logged and shown, never thrown.
    bool SemaGuncelle();

    /// Checks one dictionary table of the file: present, and every row of
    /// this build. Appends its message line and sets `failed` otherwise.
    void SistemTabloKontrol(const QString &table, QString &messages, bool &failed);
    /// Adds `table` to tblnames() when the file's definition differs from
    /// the firm's dictionary or real columns; `logDosya` is the file's
    /// LOGDOSYA of the table.
    void TabloFarkKontrol(const QString &table, const QString &logDosya);
    /// Rebuilds `table` (or its history table) from the file's rows of
    /// `dictionaryTable`. False when its rows could not be saved; throws on
    /// any later failure, after which the table is as it was.
    bool TabloOlustur(const QString &dictionaryTable, const QString &table, TableRole role);
    /// Copies the rows of `source` into `target`, columns matched by name,
    /// a number going into one of `textColumns` as the text it reads as;
    /// throws with the server's text when the copy fails.
    bool VeriGeriYukle(const QString &source, const QString &target, const QStringList &textColumns = {});
    bool TabloVarmi(const QString &table);

    /// The tables to rebuild, in order.
    const QStringList &tblnames() const { return m_tblnames; }

    /// The dictionary tables of the file that SistemTabloKontrol checks.
    static const QStringList &testedTables();

private:
    bool rebuildHistory(const QString &table);

    platform::Database &m_firm;
    SystemDefinition &m_file;
    UpgradeLog &m_log;
    TableChooser m_chooser;
    QStringList m_tblnames;
};

} // namespace vexa::schema
