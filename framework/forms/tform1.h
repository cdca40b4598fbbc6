#pragma once

#include "framework/forms/tfbaseformdb.h"

#include <QString>

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {

/// The card base: the list and entry pages of TfBaseFormDBM over the derived
/// form's own table dataset, which the entry page edits in place and which
/// writes its rows itself through the table's generated statements. The
/// record is found by all its key values and locked while it is edited, as
/// in the buffered base.
class TForm1 : public TfBaseFormDB
{
public:
    explicit TForm1(core::Session &session, QWidget *parent = nullptr);
    ~TForm1() override;

    /// The table the form edits (set before MasterShow): `componentName` in
    /// upper case is the table code of the list, its design and its keys,
    /// `tableName` (upper case, a leading "DBO." removed) names the table of
    /// the history rows and the filter dialog. A table without fields gets
    /// the dictionary's, one without a statement reads the whole table, one
    /// without an updater gets the table's generated statements.
    void setTable(platform::QueryDataset &table, const QString &componentName, const QString &tableName);
    platform::QueryDataset &table() const;

    void MasterShow() override;

protected:
    /// The table, by its component name, besides the base's.
    platform::Dataset *findDataset(const QString &componentName) override;
    void loadEntryRecord() override;
    void leaveEntryRecord() override;
    void releaseRecord() override;

private:
    platform::QueryDataset *m_table = nullptr;
    QString m_code;
    QString m_name;
    /// Whether the table was open before MasterShow (`lacik`).
    bool m_wasOpen = false;
};

} // namespace vexa::framework
