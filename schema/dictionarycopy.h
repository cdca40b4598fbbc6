#pragma once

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

    /// In one transaction: replaces the firm's YIND, YINDFIELD, YDOSYAL and
    /// YSAHA rows with the file's (a table that is empty in the file keeps
    /// the firm's rows), and adds the rows that describe the history tables
    /// of the tables with LOGDOSYA "E". Throws DbError.
    void copyTableDictionary();

    /// Replaces the firm's rows of the tables the file ships whole with the
    /// file's rows, each table in a transaction of its own: the designs
    /// YRAPHARM and YITML, the computed list columns YLISTEHESAP, the menu
    /// YMENUSYS, the action catalogue YETKIHM (from the file's YETKIH) and
    /// the view definitions YVIEW. A table that is empty in the file keeps
    /// the firm's rows, and so does one whose copy fails; the tables before
    /// it stay copied, the ones after it are not reached. The firm's own
    /// designs (YRAPHAR, YITMLKD) are not touched. Throws DbError.
    void copyShippedTables();

    /// Adds the file's PARL rows whose key the firm lacks; the firm's own
    /// values are never changed. Throws DbError.
    void copyMissingParameters();

private:
    platform::Database &m_firm;
    SystemDefinition &m_file;
    UpgradeLog &m_log;
};

} // namespace vexa::schema
