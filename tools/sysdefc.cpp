#include "tools/sysdef/compileerror.h"
#include "tools/sysdef/sysdefcompiler.h"

#include <QCoreApplication>
#include <cstdio>

// Usage: vexa_sysdefc <source directory> <output file>
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vexa_sysdefc <source directory> <output file>\n");
        return 2;
    }
    try {
        vexa::tools::SysdefCompiler compiler;
        compiler.addDirectory(args.at(1));
        compiler.write(args.at(2));
    } catch (const vexa::tools::CompileError &e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.text()));
        return 1;
    }
    return 0;
}
