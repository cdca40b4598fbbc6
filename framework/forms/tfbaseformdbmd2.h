#pragma once

#include "framework/forms/tfmastdet2i.h"

namespace vexa::framework {

/// The document base of the quotation form: the grid table view of
/// Tfmastdet2i built in, the master always in memory (`cTblName` set by the
/// derived form), and F6 in a button editor passing the view as the click's
/// sender. Deleting a document deletes its row of `cTblName`, then its
/// lines.
class TfBaseFormDBMD2 : public Tfmastdet2i
{
public:
    explicit TfBaseFormDBMD2(core::Session &session, QWidget *parent = nullptr);
    ~TfBaseFormDBMD2() override;

    /// The in-memory master; there is no table master.
    void setMaster(platform::MemoryDataset &master, const QString &componentName);
};

} // namespace vexa::framework
