/*
 * Keeps the answers, hooks, records and settings of a test run in one shared state object, created
 * on first use. Tests fill the two queues and collect the records; the take functions empty the
 * queues from the front, so entries are used in the order they were added.
 */
#include "platform/ui/testing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <deque>
#include <optional>

#include "platform/ui/form.h"

namespace ui::testing {

namespace {

struct State {
    std::deque<ModalResult> answers;
    QList<MessageBoxRecord> records;
    std::deque<std::function<void(Form&)>> hooks;
    std::optional<bool> headless;
    FailureHandler failure;
    int modalTimeout = 5000;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void queueAnswer(ModalResult answer) { state().answers.push_back(answer); }

int pendingAnswers() { return static_cast<int>(state().answers.size()); }

QList<MessageBoxRecord> takeMessageBoxes() {
    QList<MessageBoxRecord> out;
    out.swap(state().records);
    return out;
}

void onNextModal(std::function<void(Form&)> hook) { state().hooks.push_back(std::move(hook)); }

int pendingModalHooks() { return static_cast<int>(state().hooks.size()); }

void setModalTimeout(int ms) { state().modalTimeout = ms; }

int modalTimeout() { return state().modalTimeout; }

bool headless() {
    // An override from setHeadless() wins; without one the platform name decides.
    if (state().headless) return *state().headless;
    const QString p = QGuiApplication::platformName();
    return p == u"offscreen" || p == u"minimal";
}

void setHeadless(bool on) { state().headless = on; }

void clearHeadlessOverride() { state().headless.reset(); }

void setFailureHandler(FailureHandler handler) { state().failure = std::move(handler); }

void reportFailure(const QString& what) {
    // When the handler returns, so does this call, and the caller carries on; without a handler
    // qFatal() ends the program.
    if (state().failure) {
        state().failure(what);
        return;
    }
    qFatal("%s", qUtf8Printable(what));
}

void runReleases() {
    // The ui:: prefix is needed, as the plain name would call this function again without end.
    ui::runReleases();
    // With a null receiver, pending deferred deletes of all objects are carried out, including
    // those posted during the releases.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The headless override, failure handler and modal timeout stay as they are.
void reset() {
    State& s = state();
    s.answers.clear();
    s.records.clear();
    s.hooks.clear();
}

bool takeAnswer(ModalResult& answer) {
    State& s = state();
    if (s.answers.empty()) return false;
    answer = s.answers.front();
    s.answers.pop_front();
    return true;
}

void recordMessageBox(const MessageBoxRecord& r) { state().records.push_back(r); }

std::function<void(Form&)> takeModalHook() {
    State& s = state();
    if (s.hooks.empty()) return {};
    auto h = std::move(s.hooks.front());
    s.hooks.pop_front();
    return h;
}

}  // namespace ui::testing
