#pragma once

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

/// The views and SQL functions of a firm's database. They are not described
/// by the table dictionary: each row of the firm's YVIEW holds the SQL that
/// makes the object VIEWADI, one text per server. The dictionary copy brings
/// the file's rows into YVIEW, and a subsystem adds a view by adding a row
/// to its sysdef source.
class FirmViews
{
public:
    /// Runs the firm's YVIEW rows, all in one transaction: first every
    /// row's VIEWADI is dropped as a view (descending VIEWNO, so that a view
    /// goes before the views it reads); then, in VIEWNO order, each row's
    /// text for the firm's server is run piece by piece (pieces separated
    /// by "*-*", blank ones skipped), and the view it made is read once. A
    /// piece the server refuses, or a view that cannot be read, rolls back:
    /// the firm's views stay as they were, and the DbError's text names the
    /// row. Runs after the tables stand and after the copy, any number of
    /// times. Throws UserError for a row without a text for the firm's
    /// server.
    static void ViewlariOlustur(platform::Database &firm);
};

} // namespace vexa::schema
