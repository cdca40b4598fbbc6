#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;

/// Brings the system-definition file's dictionary and shipped designs into
/// the firm's database: the next upgrade compares against the dictionary,
/// the forms read both.
class DictionaryCopy
{
public:
    DictionaryCopy(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log);

    /// The whole copy of an upgrade, in this order: the designs YRAPHARM,
    /// the messages YMSG, the table dictionary (copyTableDictionary), the
    /// screens YITML, the list reports' conditions YSORGU, the computed list
    /// columns YLISTEHESAP, the parameters (copyParameters), the menu
    /// YMENUSYS, the action catalogue YETKIHM, the code-group catalogue
    /// YOKOD, the view definitions YVIEW and the virtual lookup fields
    /// (addMissingLookupFields). Each table is replaced by the file's rows in
    /// a transaction of its own (a table that is empty in the file keeps the
    /// firm's rows); a failure stops the copy there, the tables before it
    /// copied, the failing one as it was, the ones after it not reached.
    /// Throws DbError.
    void SistemTablolariKopyala();

    /// In one transaction: replaces the firm's YIND, YINDFIELD, YDOSYAL and
    /// YSAHA rows with the file's (a table that is empty in the file keeps
    /// the firm's rows), and adds the rows that describe the history tables
    /// of the tables with LOGDOSYA "E". Throws DbError.
    void copyTableDictionary();

    /// Replaces the firm's rows of the tables the file ships whole with the
    /// file's rows, each table in a transaction of its own: the designs
    /// YRAPHARM and YITML, the list reports' conditions YSORGU, the computed
    /// list columns YLISTEHESAP, the menu YMENUSYS, the action catalogue
    /// YETKIHM (from the file's YETKIH) and the view definitions YVIEW. A
    /// table that is empty in the file keeps the firm's rows, and so does one
    /// whose copy fails; the tables before it stay copied, the ones after it
    /// are not reached. The firm's own designs (YRAPHAR, YITMLKD) are not
    /// touched. Throws DbError.
    void copyShippedTables();

    /// In one transaction: replaces the firm's PARL rows with the file's and
    /// gives every parameter that the firm had its PARDATA back, but for the
    /// group rows (PARSIRA "00"), which take the file's. A parameter new in
    /// the file has the file's value, one the file no longer has goes. Keys
    /// match as the database compares text. A file without parameters keeps
    /// the firm's. Throws DbError.
    void copyParameters();

    /// Adds the file's YDBLOOKUP rows whose form, dataset and field the firm
    /// lacks, each under a new REFNO, in one transaction; a row the firm has
    /// keeps its settings. Throws DbError.
    void addMissingLookupFields();

private:
    /// The firm's `firmTable` replaced by the rows of the file's `fileTable`
    /// in one transaction, unless the file has none.
    void replaceTable(const QString &firmTable, const QString &fileTable);

    platform::Database &m_firm;
    SystemDefinition &m_file;
    UpgradeLog &m_log;
};

} // namespace vexa::schema
