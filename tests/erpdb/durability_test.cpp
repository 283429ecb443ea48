// A process killed in the middle of a generating routine leaves all or none of its work.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "erpdb/erpdb.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_driver.h"
#include "support/erpfixture.h"

using testsupport::ErpFixture;

namespace {

const QDate kDay(2025, 3, 5);

// Runs `work` on a connection of its own in a child process that kills itself right
// after the routine's n-th write. Returns true when the child died by the signal.
template <typename Work>
bool killedAfterWrites(const QString& path, int n, Work work) {
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            db::Connection c(db::SqliteDriver::open(path));
            auto s = erpdb::install(c);
            s->login(erpdb::kAdminUser);
            int writes = 0;
            s->setWriteHook([&] {
                if (++writes == n) ::raise(SIGKILL);
            });
            work(*s);
        } catch (...) {
        }
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

TEST(ErpDurability, KilledGenerationLeavesNoBulletin) {
    ErpFixture erp;
    erp.addCompany({});
    erp.addPurchase({.day = kDay, .items = {{.species = ErpFixture::kBoi}}});
    erp.addPurchase({.day = kDay, .items = {{.species = ErpFixture::kBufalo}}});
    ASSERT_TRUE(killedAfterWrites(erp.path(), 1, [](erpdb::Session& s) { s.gerarBoletimAbate(kDay, 1, 1, "P"); }));
    erp.reopen();
    EXPECT_EQ(erp.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 0);
    EXPECT_EQ(erp.session().gerarBoletimAbate(kDay, 1, 1, "P"), 2);
}

TEST(ErpDurability, KilledRegenerationKeepsTheOldRows) {
    ErpFixture erp;
    erp.addCompany({});
    erp.addPurchase({.day = kDay, .items = {{.species = ErpFixture::kBoi}, {.species = ErpFixture::kVaca}}});
    const qint64 b = erp.addBulletin({.day = kDay});
    ASSERT_EQ(erp.session().relatorioBoletimAbate(b, kDay, 1, 1, 1, "P"), 2);
    const auto before = erp.rows("SELECT * FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" ORDER BY 1");
    ASSERT_TRUE(killedAfterWrites(erp.path(), 2, [b](erpdb::Session& s) {
        s.relatorioBoletimAbate(b, kDay, 1, 1, 0, "P");
    }));
    erp.reopen();
    EXPECT_EQ(erp.rows("SELECT * FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" ORDER BY 1"), before);
}
