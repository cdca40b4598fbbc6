#pragma once

#include "framework/forms/lineswriter.h"

#include <QString>

namespace vexa::invoicing {

/// The save of a stock document (a slip, a waybill) in the three places the
/// master/detail base's save gives it, and where it keeps its header and
/// lines. A form and the headless SlipEditor call the same three.
class DocumentSave
{
public:
    virtual ~DocumentSave() = default;

    /// The header's table, keyed by FISNO.
    virtual QString table() const = 0;
    /// Where the document's own lines are stored.
    virtual framework::LineTable lineTable() const = 0;
    /// Before the transaction: the checks, which may tell and ask, and what
    /// the lines and the header take before they are written.
    virtual void prepare() = 0;
    /// First inside the transaction: the tests that must see what other
    /// workstations have committed; a refusal throws UserError.
    virtual void beforeWrite() = 0;
    /// Inside it once the lines are stored, before the header: what the
    /// document writes from them. Shows nothing, throws.
    virtual void linesWritten() = 0;
};

} // namespace vexa::invoicing
