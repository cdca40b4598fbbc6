#pragma once

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;

/// The views of a firm's database. They are not described by the table
/// dictionary: each row of the system-definition file's YVIEW holds the
/// statement that creates the view VIEWADI, one text per server, and a
/// subsystem adds a view by adding a row.
class FirmViews
{
public:
    /// Drops every view of the file's YVIEW from `firm` (in descending VIEWNO
    /// order, so that a view goes before the views it reads) and creates each
    /// again in VIEWNO order, all in one transaction: a view the server
    /// refuses, also one that cannot be read, leaves the firm's views as they
    /// were. Runs after the tables stand, and may run any number of times. Throws DbError; UserError for a row without a
    /// text for the firm's server.
    static void ViewlariOlustur(platform::Database &firm, SystemDefinition &definition);
};

} // namespace vexa::schema
