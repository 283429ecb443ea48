/*
 * Opens the plug-in's shared library, looks its exports up by name into untyped pointers and casts
 * each one to its signature at the moment of the call. load must succeed before dbSync or
 * showBulletinScreen, which throw without a handle, whereas libExit and unload then simply return.
 * unload, which the destructor also runs, lets the plug-in shut itself down before the library is
 * closed.
 */
#include "host/pluginloader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdint>

#include "platform/core/error.h"

#if defined(__i386__)
// On 32-bit x86 the first three integer or pointer arguments travel in registers. Caller and
// plug-in must agree on that, or the plug-in reads its arguments from the wrong place.
#define KAVRO_REGISTER_CALL __attribute__((regparm(3)))
#else
#define KAVRO_REGISTER_CALL
#endif

namespace host {

namespace {
using DBSyncFn = void KAVRO_REGISTER_CALL (*)(void*, void*, void*);
using ShowFn = void KAVRO_REGISTER_CALL (*)(void*, std::uintptr_t);
using ExitFn = void KAVRO_REGISTER_CALL (*)();
using LastErrorFn = const char* (*)();
QString text(const char* source) { return QCoreApplication::translate("host::PluginLibrary", source); }
}  // namespace

PluginLibrary::~PluginLibrary() {
    try {
        unload();
    } catch (...) {  // unloading at exit must not throw
    }
}

QString PluginLibrary::defaultPath() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QDir installed(exeDir + QStringLiteral("/" KAVRO_PRIVATE_LIBDIR_FROM_BINDIR));
    const QString dir = installed.exists() ? installed.absolutePath() : exeDir;
    return dir + QStringLiteral("/libboletimabate.so");
}

bool PluginLibrary::load(const QString& path, QString* error) {
    if (!QFileInfo::exists(path)) {
        if (error) *error = text(QT_TRANSLATE_NOOP("host::PluginLibrary", "Plug-in não encontrado: %1")).arg(path);
        return false;
    }
    // RTLD_NOW makes an unresolved symbol fail here, with a reason from dlerror, and not at some
    // later call.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        if (error) *error = text(QT_TRANSLATE_NOOP("host::PluginLibrary", "Não foi possível carregar o plug-in %1: %2")).arg(path, QString::fromLocal8Bit(dlerror()));
        return false;
    }
    dbSync_ = dlsym(handle_, "DBSync");
    exShow_ = dlsym(handle_, "Ex_F_BoletimAbate");
    libExit_ = dlsym(handle_, "LibExit");
    lastError_ = dlsym(handle_, "LibLastError");
    // LibLastError is left out of the test because it is optional: lastError returns an empty
    // string without it.
    if (!dbSync_ || !exShow_ || !libExit_) {
        if (error) *error = text(QT_TRANSLATE_NOOP("host::PluginLibrary", "%1 não é o plug-in do Boletim Abate (faltam funções exportadas).")).arg(path);
        dlclose(handle_);
        handle_ = nullptr;
        return false;
    }
    return true;
}

void PluginLibrary::dbSync(db::Connection* connection) {
    if (!handle_) throw core::Error(QStringLiteral("the plug-in is not loaded"));
    reinterpret_cast<DBSyncFn>(dbSync_)(nullptr, connection, nullptr);
    synced_ = true;
}

void PluginLibrary::showBulletinScreen(bool modal) {
    if (!handle_) throw core::Error(QStringLiteral("the plug-in is not loaded"));
    reinterpret_cast<ShowFn>(exShow_)(nullptr, modal ? 1 : 0);
}

void PluginLibrary::libExit() {
    if (!handle_) return;
    synced_ = false;
    reinterpret_cast<ExitFn>(libExit_)();
}

QString PluginLibrary::lastError() const {
    if (!lastError_) return {};
    return QString::fromUtf8(reinterpret_cast<LastErrorFn>(lastError_)());
}

void PluginLibrary::unload() {
    if (!handle_) return;
    // Has to come before dlclose, which may unmap the code being called.
    libExit();
    dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace host
