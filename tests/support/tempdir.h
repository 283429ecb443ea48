#pragma once
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary folder for one test, removed with it.
class TempDir {
public:
    TempDir();
    QString path(const QString& fileName) const;

private:
    QTemporaryDir dir_;
};

}  // namespace testsupport
