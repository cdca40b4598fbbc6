#pragma once

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

class SystemDefinition;
class UpgradeLog;

/// Brings the system-definition file's dictionary into the firm's database,
/// which the next upgrade compares against and the forms read.
class DictionaryCopy
{
public:
    DictionaryCopy(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log);

    /// In one transaction: replaces the firm's YIND, YINDFIELD, YDOSYAL and
    /// YSAHA rows with the file's (a table that is empty in the file keeps
    /// the firm's rows), and adds the rows that describe the history tables
    /// of the tables with LOGDOSYA "E". Throws DbError.
    void copyTableDictionary();

    /// Adds the file's PARL rows whose key the firm lacks; the firm's own
    /// values are never changed. Throws DbError.
    void copyMissingParameters();

private:
    platform::Database &m_firm;
    SystemDefinition &m_file;
    UpgradeLog &m_log;
};

} // namespace vexa::shell
