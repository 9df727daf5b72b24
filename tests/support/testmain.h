#pragma once
// The window tests of one area share one executable. Each test file registers its test
// class under its own file name (test_frmsink); the shared main runs the class named on
// the command line, so ctest still runs and reports every file as a test of its own.
#include <QObject>
#include <functional>
#include <memory>

namespace kaltor {

using TestClassFactory = std::function<std::unique_ptr<QObject>()>;

// Registers the class under the base name of `sourceFile`; returns a value to keep.
int RegisterTestClass(const char* sourceFile, TestClassFactory make);

}  // namespace kaltor

#define KALTOR_TEST_MAIN(TestClass)                                                        \
    namespace {                                                                            \
    [[maybe_unused]] const int kaltorTestClassRegistered = ::kaltor::RegisterTestClass(    \
        __FILE__, [] { return std::unique_ptr<QObject>(std::make_unique<TestClass>()); }); \
    }
