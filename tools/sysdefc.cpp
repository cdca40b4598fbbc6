#include "tools/sysdef/compileerror.h"
#include "tools/sysdef/sysdefcompiler.h"

#include <QCoreApplication>
#include <cstdio>

// Usage: vexa_sysdefc <output file> <source folder or file>...
// The sources are read in the order given, a folder's *.sysdef files in name
// order, so a module's file comes after the definitions it builds on.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: vexa_sysdefc <output file> <source folder or file>...\n");
        return 2;
    }
    try {
        vexa::tools::SysdefCompiler compiler;
        for (const QString &input : args.mid(2))
            compiler.addInput(input);
        compiler.write(args.at(1));
    } catch (const vexa::tools::CompileError &e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.text()));
        return 1;
    }
    return 0;
}
