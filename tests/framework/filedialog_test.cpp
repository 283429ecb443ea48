// The save dialog lists a folder without opening the files in it: opening and closing a
// database file this process has open drops the engine's locks on it.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <memory>

#include "framework/reportoutput.h"
#include "support/tempdir.h"

namespace {

// Counts the times a file is opened, by anyone.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path) {
        fd_ = inotify_init1(IN_NONBLOCK);
        watch_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(fd_); }
    bool valid() const { return fd_ >= 0 && watch_ >= 0; }
    int opens() {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->mask & IN_OPEN) ++opens_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return opens_;
    }

private:
    int fd_ = -1;
    int watch_ = -1;
    int opens_ = 0;
};

// Waits until the dialog's list has read `folder` (every file of it, shown or filtered out)
// and asks it for every shown row's icon and type, as a view painting the list does.
bool listed(QFileDialog& dialog, const QString& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) return false;
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, model, [&](const QString& path) {
        if (QFileInfo(path) == QFileInfo(folder)) loaded = true;
    });
    const QDeadlineTimer deadline(15000);
    while (!loaded && !deadline.hasExpired()) QTest::qWait(50);
    const QModelIndex dir = model->index(folder);
    for (int r = 0; r < model->rowCount(dir); ++r) {
        model->data(model->index(r, 0, dir), Qt::DecorationRole);
        model->data(model->index(r, 2, dir), Qt::DisplayRole);
    }
    QTest::qWait(300);  // the gatherer fills icons and types after the names
    return loaded && model->rowCount(dir) > 0;
}

}  // namespace

TEST(PdfSaveDialog, ListsAFolderWithoutOpeningItsFiles) {
    testsupport::TempDir dir;
    const QString db = dir.path(QStringLiteral("erp.kdb"));
    {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
    }
    {
        QFile pdf(dir.path(QStringLiteral("anterior.pdf")));
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    }
    OpenWatch watch(db);
    ASSERT_TRUE(watch.valid());
    ASSERT_EQ(watch.opens(), 0);

    std::unique_ptr<QFileDialog> dialog(reportout::createPdfFileDialog(nullptr, dir.path(QStringLiteral("boletim.pdf"))));
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    ASSERT_TRUE(listed(*dialog, QFileInfo(db).absolutePath()));
    EXPECT_EQ(watch.opens(), 0);
    EXPECT_EQ(dialog->selectedFiles().value(0), QFileInfo(dir.path(QStringLiteral("boletim.pdf"))).absoluteFilePath());
    dialog->close();
}
