// Guarded event wiring and message boxes.
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "platform/ui/msgbox.h"
#include "support/uitest.h"

namespace {

// A sender whose signal carries more arguments than some handlers take.
class Emitter : public QObject {
    Q_OBJECT
signals:
    void fired(int a, const QString& b);
};

class Receiver : public QObject {
public:
    QStringList calls;
    std::function<void()> raise;
    void onlyFirst(int a) {
        // Recorded before raise runs, so calls shows that the slot was reached even when it
        // throws.
        calls << QString::number(a);
        if (raise) raise();
    }
};

using Raise = std::function<void()>;

}  // namespace

class GuardedWiring : public UiTest {};

// Each row connects a throwing slot first and a plain lambda second to one signal, then checks
// what was recorded, whether the second handler ran and which texts reached the exception handler.
TEST_F(GuardedWiring, AbortIsSilentOtherErrorsReachTheHandler) {
    struct Case {
        const char* name;
        Raise raise;
        QStringList handled;
    };
    const std::vector<Case> cases = {
        {"abort", [] { throw core::Abort(); }, {}},
        {"error", [] { throw core::Error("ORA-00001: unique constraint"); }, {"ORA-00001: unique constraint"}},
        {"std", [] { throw std::runtime_error("plain"); }, {"plain"}},
        {"none", [] {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives a round: without this, the text from the "error" row would still be
        // there in the "std" row.
        handled.clear();
        Emitter e;
        Receiver r;
        r.raise = c.raise;
        ui::on(&e, &Emitter::fired, &r, &Receiver::onlyFirst);  // takes 1 of the 2 arguments
        // Stays 0 unless the lambda runs; with 7 and "xy" it becomes 7 + 2 = 9.
        int after = 0;
        ui::on(&e, &Emitter::fired, [&after](int a, const QString& b) { after = a + b.size(); });
        emit e.fired(7, QStringLiteral("xy"));
        EXPECT_EQ(r.calls, QStringList{"7"});
        EXPECT_EQ(after, 9);  // the next handler still runs
        EXPECT_EQ(handled, c.handled);
    }
}

TEST_F(GuardedWiring, NothingEscapesTheEventLoop) {
    QPushButton button;
    int clicks = 0;
    ui::on(&button, &QPushButton::clicked, [&clicks] {
        ++clicks;
        throw core::Error("from a click");
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    // A queued connection runs from the event loop itself.
    Emitter e;
    // Queued, so the throw comes in processMessages() below and not at the emit; the button is the
    // context object.
    ui::on(&e, &Emitter::fired, &button, [](int) { throw core::Error("from the loop"); }, Qt::QueuedConnection);
    emit e.fired(1, QString());
    // A timer does not go through ui::on, so the lambda calls runGuarded itself. Its Abort must
    // add nothing to handled.
    QTimer::singleShot(0, &button, [] { ui::runGuarded([] { throw core::Abort(); }); });
    // Runs the queued call and the due timer; without it "from the loop" would be missing from the
    // checks.
    ui::processMessages();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(handled, (QStringList{"from a click", "from the loop"}));
}

TEST_F(GuardedWiring, WithoutHandlerAPlainBoxShowsTheText) {
    // An empty function means no handler, which sends the error to the fallback box.
    ui::setExceptionHandler({});
    ui::Application::instance()->setTitle(QStringLiteral("Kavro ERP"));
    // Must be queued before the emit, because the box opens and is answered inside it.
    ui::testing::queueAnswer(ui::ModalResult::Ok);
    Emitter e;
    ui::on(&e, &Emitter::fired, [] { throw core::Error("Sequence X não existe!"); });
    emit e.fired(0, QString());
    const auto boxes = ui::testing::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Sequence X não existe!"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Kavro ERP"));
    EXPECT_EQ(boxes[0].buttonTexts, QStringList{"OK"});
}

TEST_F(GuardedWiring, AHandlerThatFailsFallsBackToThePlainBox) {
    // The handler throws in turn, so two errors exist: "first" from the guarded code and this one.
    // The box is expected to show this later one.
    ui::setExceptionHandler([](const std::exception&) { throw core::Error("ORA-03113: end-of-file"); });
    ui::testing::queueAnswer(ui::ModalResult::Ok);
    ui::runGuarded([] { throw core::Error("first"); });
    const auto boxes = ui::testing::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("ORA-03113: end-of-file"));
}

TEST_F(GuardedWiring, PropagatingHandsTheFirstHandlerErrorToTheCaller) {
    Emitter e;
    int ran = 0;
    ui::on(&e, &Emitter::fired, [&ran] {
        ++ran;
        throw core::Error("exit handler failed");
    });
    ui::on(&e, &Emitter::fired, [&ran] {
        ++ran;
        throw core::Error("second");
    });
    try {
        // Both handlers run before the error is thrown to the caller, and it is the first error
        // that arrives, not "second".
        ui::propagating([&] { emit e.fired(0, QString()); });
        FAIL() << "no error";
    } catch (const core::Error& err) {
        EXPECT_EQ(err.message(), QStringLiteral("exit handler failed"));
    }
    EXPECT_EQ(ran, 2);
    // The error went to the caller, so it must not be reported to the exception handler as well.
    EXPECT_TRUE(handled.isEmpty());
    // Abort stays silent there too.
    EXPECT_NO_THROW(ui::propagating([] { ui::runGuarded([] { throw core::Abort(); }); }));
}

class MessageBoxes : public UiTest {};

TEST_F(MessageBoxes, CaptionsAndButtonsFollowTheLanguage) {
    using ui::MsgButton;
    using ui::MsgType;
    struct Case {
        int language;
        MsgType type;
        ui::MsgButtons buttons;
        QString caption;
        QStringList buttonTexts;
    };
    const std::vector<Case> cases = {
        {1, MsgType::Confirmation, MsgButton::Yes | MsgButton::No, "Confirmação", {"&Sim", "&Não"}},
        {2, MsgType::Confirmation, MsgButton::Yes | MsgButton::No, "Confirmación", {"&Si", "&No"}},
        {3, MsgType::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel, "Confirm",
         {"&Yes", "&No", "Cancel"}},
        {1, MsgType::Error, MsgButton::Ok, "Erro", {"OK"}},
        {2, MsgType::Information, MsgButton::Ok | MsgButton::Cancel, "Informacíon", {"OK", "Cancela"}},
        {2, MsgType::Warning, MsgButton::Ok, "Advertencia", {"OK"}},
        {3, MsgType::Warning, MsgButton::Ok, "Warning", {"OK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        ui::LangDispatcher::main()->setActiveLanguage(c.language);
        // The queued answer must be a button the box has: No for the Yes/No rows, including the
        // one with Cancel, and Ok for the rest.
        const ui::ModalResult answer = c.buttons.testFlag(MsgButton::No) ? ui::ModalResult::No : ui::ModalResult::Ok;
        ui::testing::queueAnswer(answer);
        EXPECT_EQ(ui::messageDlg(QStringLiteral("Deseja excluir registro?"), c.type, c.buttons), answer);
        const auto boxes = ui::testing::takeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].buttonTexts, c.buttonTexts);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Deseja excluir registro?"));
    }
    // A caption of the screen's own stays as given.
    ui::testing::queueAnswer(ui::ModalResult::Yes);
    // The last row left language 3 active, whose own caption for this type is "Confirm", so
    // "Atenção" can only come from the argument.
    ui::messageBox(QStringLiteral("Deseja excluir o registro? "), QStringLiteral("Atenção"),
                   MsgButton::Yes | MsgButton::No, MsgType::Confirmation);
    // value(0) yields a default record when the list is empty, so a missing box fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(ui::testing::takeMessageBoxes().value(0).caption, QStringLiteral("Atenção"));
}

TEST_F(MessageBoxes, WithoutAnAnswerAHeadlessRunFailsFastWithTheEscapeButton) {
    using ui::MsgButton;
    // No answer is queued, so the box returns its escape button, No here and Cancel below, and
    // each call adds one entry to failures.
    EXPECT_EQ(ui::messageDlg("a", ui::MsgType::Confirmation, MsgButton::Yes | MsgButton::No), ui::ModalResult::No);
    EXPECT_EQ(ui::messageDlg("b", ui::MsgType::Confirmation, MsgButton::Yes | MsgButton::No | MsgButton::Cancel),
              ui::ModalResult::Cancel);
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].contains(u"no queued answer"));
    // An answer the box does not offer is a failure too.
    ui::testing::queueAnswer(ui::ModalResult::Yes);
    ui::messageDlg("c", ui::MsgType::Error, MsgButton::Ok);
    EXPECT_EQ(failures.size(), 3);
    // These three failures were provoked on purpose, so the list is emptied before the test ends.
    failures.clear();
}

#include "guard_test.moc"
