// Forms: modal showing driven by the hook, close actions, release, key preview.
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ui/form.h"
#include "support/uitest.h"

namespace {

// Records its hook calls in `log` and lets each test pick the close action and a show step, so
// order and outcome can be checked from outside.
class TestForm : public ui::Form {
public:
    explicit TestForm(QObject* owner = nullptr) : ui::Form(owner) {
        setObjectName(QStringLiteral("F_Test"));
        auto* l = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit1"));
        second = new QLineEdit(this);
        l->addWidget(edit);
        l->addWidget(second);
    }
    QLineEdit* edit;
    QLineEdit* second;
    // Read afresh on each formClose, so a test can refuse one close and allow the next on the same
    // form.
    ui::CloseAction closeAction = ui::CloseAction::Hide;
    // Runs inside formShow after "show" is logged; an exception thrown here leaves through
    // formShow.
    std::function<void()> onShow;
    QStringList log;

protected:
    void formShow() override {
        log << "show";
        if (onShow) onShow();
    }
    // `action` is an in-out argument: what is written here decides the close. The call is logged
    // even when the close is refused.
    void formClose(ui::CloseAction& action) override {
        log << "close";
        action = closeAction;
    }
    // Setting `key` to 0 marks the key as handled.
    void formKeyDown(int& key, Qt::KeyboardModifiers) override {
        if (key == Qt::Key_F5) {
            log << "F5";
            key = 0;
        }
    }
    // A null QChar swallows the character and another value replaces it; characters not named
    // here, such as 'y', pass unchanged.
    void formKeyPress(QChar& key) override {
        if (key == u'x') key = QChar();      // swallowed
        else if (key == u'a') key = u'b';     // replaced
        else if (key == u'\r') {              // Enter moves on, as the screens do
            selectNext();
            key = QChar();
        }
    }
};

}  // namespace

class Forms : public UiTest {};

TEST_F(Forms, TheModalHookTypesIntoTheFormAndEndsIt) {
    TestForm f;
    // Must be registered before showModal, which does not return until the modal run has ended.
    ui::testing::onNextModal([](ui::Form& form) {
        auto& t = static_cast<TestForm&>(form);
        QTest::keyClicks(t.edit, QStringLiteral("Boletim"));
        form.setModalResult(ui::ModalResult::Ok);
    });
    EXPECT_EQ(f.showModal(), ui::ModalResult::Ok);
    EXPECT_EQ(f.edit->text(), QStringLiteral("Boletim"));
    EXPECT_FALSE(f.isVisible());
    // Ending through setModalResult still goes through formClose, hence the "close" entry.
    EXPECT_EQ(f.log, (QStringList{"show", "close"}));
}

TEST_F(Forms, TheCloseHandlerDecidesWhatClosingDoes) {
    // Modal: refusing keeps the loop running with no result; the next close ends it.
    TestForm f;
    f.closeAction = ui::CloseAction::None;
    // Both closes happen within one modal run: the first is refused and leaves the result at None,
    // the second is accepted after the action changes.
    ui::testing::onNextModal([&f](ui::Form& form) {
        EXPECT_FALSE(form.close());
        EXPECT_TRUE(form.isShowingModal());
        EXPECT_EQ(form.modalResult(), ui::ModalResult::None);
        f.closeAction = ui::CloseAction::Hide;
        EXPECT_TRUE(form.close());
    });
    EXPECT_EQ(f.showModal(), ui::ModalResult::Cancel);  // closing means Cancel

    // Modeless: each action.
    struct Case {
        ui::CloseAction action;
        bool closed, visible, released;
    };
    // None refuses, so the form stays visible and alive; Hide closes it but keeps the object; Free
    // closes it and has it destroyed by runReleases.
    for (const Case& c : {Case{ui::CloseAction::None, false, true, false}, Case{ui::CloseAction::Hide, true, false, false},
                          Case{ui::CloseAction::Free, true, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // QPointer turns null when the form is destroyed, so the delete at the end of the loop
        // does nothing after Free and cleans up after None and Hide.
        QPointer<TestForm> m = new TestForm;
        m->closeAction = c.action;
        m->show();
        EXPECT_EQ(m->close(), c.closed);
        EXPECT_EQ(m->isVisible(), c.visible);
        ui::testing::runReleases();
        EXPECT_EQ(m.isNull(), c.released);
        delete m.data();
    }
}

TEST_F(Forms, ReleaseInsideTheFormsOwnHandlerWaitsForTheEventToEnd) {
    // On the heap because Free makes the form delete itself, which a stack object could not
    // survive.
    QPointer<TestForm> f = new TestForm;
    f->closeAction = ui::CloseAction::Free;
    ui::testing::onNextModal([](ui::Form& form) {
        form.close();            // releases the form
        ui::processMessages();   // still inside the form's event: it must survive this
        EXPECT_EQ(form.objectName(), QStringLiteral("F_Test"));
    });
    EXPECT_EQ(f->showModal(), ui::ModalResult::Cancel);
    // The form is only marked as released when showModal returns; runReleases then destroys it.
    EXPECT_TRUE(f->isReleased());
    ui::testing::runReleases();
    EXPECT_TRUE(f.isNull());
}

TEST_F(Forms, EscAndEnterHaveNoBuiltInMeaning) {
    TestForm f;
    activate(&f);
    QTest::keyClick(&f, Qt::Key_Escape);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    // The lack of a "close" entry shows that neither key even attempted a close.
    EXPECT_EQ(f.log, QStringList{"show"});
}

TEST_F(Forms, KeyPreviewSeesKeysBeforeTheControl) {
    TestForm f;
    f.setKeyPreview(true);
    activate(&f);
    f.edit->setFocus();
    // 'x' is swallowed, 'a' becomes 'b' and 'y' passes, so the edit receives "by".
    QTest::keyClicks(f.edit, QStringLiteral("xay"));
    EXPECT_EQ(f.edit->text(), QStringLiteral("by"));
    QTest::keyClick(f.edit, Qt::Key_F5);
    EXPECT_EQ(f.log.count("F5"), 1);
    // Return reaches formKeyPress as '\r', where selectNext moves the focus from `edit` to
    // `second`.
    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.second);

    // With preview off formKeyPress is bypassed, so 'x' and 'a' arrive unchanged.
    f.setKeyPreview(false);
    QTest::keyClicks(f.second, QStringLiteral("xa"));
    EXPECT_EQ(f.second->text(), QStringLiteral("xa"));
}

TEST_F(Forms, AnErrorOfTheShowStepEndsShowModal) {
    TestForm f;
    f.onShow = [] { throw core::Error("ORA-00942: table or view does not exist"); };
    EXPECT_THROW(f.showModal(), core::Error);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.isShowingModal());
    // An empty function makes formShow skip the step, so the second showModal can succeed.
    f.onShow = {};
    ui::testing::onNextModal([](ui::Form& form) { form.setModalResult(ui::ModalResult::Yes); });
    EXPECT_EQ(f.showModal(), ui::ModalResult::Yes);  // usable again
}

TEST_F(Forms, AModalFormNobodyClosesIsReportedAndEnded) {
    // No hook is registered here, so the timeout is what ends the modal run, with the result still
    // None.
    ui::testing::setModalTimeout(50);
    TestForm f;
    EXPECT_EQ(f.showModal(), ui::ModalResult::None);
    EXPECT_FALSE(f.isVisible());
    // ASSERT rather than EXPECT, because the next line indexes the first entry.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(u"F_Test"));
    failures.clear();
}

TEST_F(Forms, OwnersDestroyTheirForms) {
    auto* owner = new QObject;
    // A plain QObject can own a form without being its parent widget; a QWidget owner becomes the
    // parent, yet the form remains a window of its own.
    QPointer<TestForm> owned = new TestForm(owner);
    EXPECT_EQ(owned->parentWidget(), nullptr);
    EXPECT_EQ(owned->owner(), owner);
    auto* screen = new QWidget;
    QPointer<TestForm> child = new TestForm(screen);
    EXPECT_EQ(child->parentWidget(), screen);
    EXPECT_TRUE(child->isWindow());
    delete owner;
    delete screen;
    EXPECT_TRUE(owned.isNull());
    EXPECT_TRUE(child.isNull());
    // Forms created through the application's service belong to it.
    TestForm* ref = nullptr;
    // createForm both fills `ref` and returns the form, so the two pointers must match.
    QPointer<TestForm> made = ui::Application::instance()->createForm(ref);
    EXPECT_EQ(made.data(), ref);
    EXPECT_EQ(ref->owner(), ui::Application::instance());
    delete ref;
}
