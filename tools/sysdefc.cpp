#include "tools/sysdef/compileerror.h"
#include "tools/sysdef/sysdefcompiler.h"

#include <QCoreApplication>
#include <cstdio>

using namespace Qt::StringLiterals;

// Usage: vexa_sysdefc <output file> <source folder or file>...
//        vexa_sysdefc --rows <module> <TABLE[,TABLE...]> <folder> <source folder or file>...
// The sources are read in the order given, a folder's *.sysdef files in name
// order, so a module's file comes after the definitions it builds on. The
// first form writes the system-definition file; --rows writes the row types
// of a module's tables into the folder and no file.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool rows = args.size() > 1 && args.at(1) == "--rows"_L1;
    if (args.size() < (rows ? 6 : 3)) {
        std::fprintf(stderr, "usage: vexa_sysdefc <output file> <source folder or file>...\n"
                             "       vexa_sysdefc --rows <module> <TABLE[,TABLE...]> <folder> <source folder or file>...\n");
        return 2;
    }
    try {
        vexa::tools::SysdefCompiler compiler;
        for (const QString &input : args.mid(rows ? 5 : 2))
            compiler.addInput(input);
        if (rows)
            compiler.writeRowTypes(args.at(2), args.at(3).split(u','), args.at(4));
        else
            compiler.write(args.at(1));
    } catch (const vexa::tools::CompileError &e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.text()));
        return 1;
    }
    return 0;
}
