#include "platform/db/postgresfunctions.h"

namespace vexa::platform {

QStringList postgresFunctionStatements()
{
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION GETDATE() RETURNS TIMESTAMP(3) LANGUAGE SQL STABLE "
                       "AS 'SELECT CAST(LOCALTIMESTAMP AS TIMESTAMP(3))'"),
    };
}

} // namespace vexa::platform
