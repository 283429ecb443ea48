/*
 * Makes a uniquely named scratch folder and builds paths inside it.
 */
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace testsupport {

TempDir::TempDir() : dir_(QDir::tempPath() + QStringLiteral("/kavro-test-XXXXXX")) {
    // Non-fatal, since FAIL() cannot return from a constructor.
    if (!dir_.isValid()) ADD_FAILURE() << "cannot create a temporary folder";
}

QString TempDir::path(const QString& fileName) const { return dir_.filePath(fileName); }

}  // namespace testsupport
