// The build's absolute paths the firm databases read, in a file of their own:
// on firmdatabase.cpp's command line they would keep another clone from
// taking that file's object from the compiler cache.

#include "tests/support/firmdatabasepaths.h"

#include "tests/support/firmdatabase.h"

#include <QString>

namespace vexa::testing {

QString firmTemplateFolder()
{
    return QStringLiteral(VEXA_TEST_TEMPLATE_DIR);
}

QString schemaLibraries()
{
    return QStringLiteral(VEXA_SCHEMA_LIBRARIES);
}

QString FirmDatabase::systemDefinitionFile()
{
    return QStringLiteral(VEXA_SYSDEF_FILE);
}

} // namespace vexa::testing
