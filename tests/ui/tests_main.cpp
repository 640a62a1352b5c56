// Runs one suite of the window tests, named by the first argument, under the program's own
// application object (its exception handling is part of what is tested).
#include <QObject>
#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

#include "suites.h"
#include "ui/application.h"

int main(int argc, char* argv[]) {
    const struct {
        const char* name;
        std::unique_ptr<QObject> (*make)();
    } suites[] = {
        {"window", calc87::testing::MakeWindowTest},
        {"errors", calc87::testing::MakeErrorDisplayTest},
        {"lifecycle", calc87::testing::MakeLifecycleTest},
        {"accessibility", calc87::testing::MakeAccessibilityTest},
        {"exit", calc87::testing::MakeExitTest},
        {"field", calc87::testing::MakeEntryFieldTest},
    };
    if (argc < 2) {
        qCritical("usage: %s SUITE [QTest options]", argv[0]);
        return 2;
    }
    const char* const wanted = argv[1];
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    int arg_count = int(args.size());

    calc87::Application app(arg_count, args.data());
    for (const auto& suite : suites)
        if (std::strcmp(suite.name, wanted) == 0)
            return QTest::qExec(suite.make().get(), arg_count, args.data());
    qCritical("no suite %s", wanted);
    return 2;
}
