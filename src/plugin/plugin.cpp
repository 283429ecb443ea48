// The plug-in's exports. The host calls them with the register convention of 32-bit x86
// (EAX, EDX, ECX; the callee removes nothing from the stack); on other targets they are plain
// C functions. Errors reach a C++ host as exceptions derived from std::exception; hosts that
// are not C++ read the last error's text with LibLastError.
#include <QByteArray>
#include <cstdint>
#include <exception>

#include "plugin/library.h"
#include "plugin/erro.h"

#if defined(__i386__)
#define KAVRO_REGISTER_CALL __attribute__((regparm(3)))
#else
#define KAVRO_REGISTER_CALL
#endif
#define KAVRO_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QByteArray lastError;

template <typename Fn>
void exported(Fn&& fn) {
    lastError.clear();
    try {
        fn();
    } catch (const std::exception& e) {
        lastError = TF_Erro::messageOf(e).toUtf8();
        throw;
    } catch (...) {
        lastError = "Unknown error";
        throw;
    }
}
}  // namespace

KAVRO_PLUGIN_EXPORT KAVRO_REGISTER_CALL void DBSync(void* /*ignored*/, void* handle, void* /*ignored*/) {
    exported([&] { frame::dbSync(handle); });
}

KAVRO_PLUGIN_EXPORT KAVRO_REGISTER_CALL void Ex_F_BoletimAbate(void* /*ignored*/, std::uintptr_t modal) {
    exported([&] { frame::showBulletinScreen((modal & 0xFF) != 0); });
}

KAVRO_PLUGIN_EXPORT KAVRO_REGISTER_CALL void LibExit() {
    exported([] { frame::libExit(); });
}

KAVRO_PLUGIN_EXPORT const char* LibLastError() { return lastError.constData(); }
