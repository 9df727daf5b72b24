// The main of a window-test executable: `EXE test_name [QTest options]` runs one test
// class, `EXE --list` names them all, `EXE` alone runs every class in turn.
#include "testmain.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kaltor {
namespace {

// A function-local static, so registrations made by other files' static initializers find the map
// built whatever the cross-file initialization order.
std::map<std::string, TestClassFactory>& Registry() {
    static std::map<std::string, TestClassFactory> registry;
    return registry;
}

// Strips folders and the last extension: tests/ui/test_frmsink.cpp gives test_frmsink. A name with
// no slash or dot is kept whole.
std::string TestName(const char* sourceFile) {
    std::string name = sourceFile;
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

int RunClass(const TestClassFactory& make, int argc, char** argv) {
    const std::unique_ptr<QObject> test = make();
    return QTest::qExec(test.get(), argc, argv);
}

}  // namespace

int RegisterTestClass(const char* sourceFile, TestClassFactory make) {
    const std::string name = TestName(sourceFile);
    // A second class with the same file base name aborts during static initialization instead of
    // replacing the first.
    if (!Registry().emplace(name, std::move(make)).second) {
        std::fprintf(stderr, "two test classes are registered as %s\n", name.c_str());
        std::abort();
    }
    return static_cast<int>(Registry().size());
}

}  // namespace kaltor

int main(int argc, char** argv) {
    using kaltor::Registry;
    // Handled before QApplication is constructed, so listing needs no windowing platform.
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& [name, make] : Registry()) std::printf("%s\n", name.c_str());
        return 0;
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // An argument starting with '-' is not a class name; it falls through as QTest options for
    // every class.
    if (argc > 1 && argv[1][0] != '-') {
        const auto found = Registry().find(argv[1]);
        if (found == Registry().end()) {
            std::fprintf(stderr, "%s: no test class %s (--list names them)\n", argv[0], argv[1]);
            return 2;
        }
        // QTest reads its options from what follows the class's name.
        std::vector<char*> args{argv[0]};
        for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
        return kaltor::RunClass(found->second, static_cast<int>(args.size()), args.data());
    }
    int failed = 0;
    // qExec returns the number of failed test functions, so the exit code is their sum across all
    // classes.
    for (const auto& [name, make] : Registry()) failed += kaltor::RunClass(make, argc, argv);
    return failed;
}
