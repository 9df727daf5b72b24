// The yardstick for kaltor-cli's start: the least a program linked with QtCore does, load
// the library, make a QString and print it.
#include <QString>
#include <cstdio>

int main() {
    const QString hello = QStringLiteral("hello");
    std::puts(hello.toUtf8().constData());
    return 0;
}
