#pragma once
// Loads the slaughter-bulletin plug-in as the ERP host does: dlopen from the host's own
// folder (or the package's library folder), then its three exports (and LibLastError) by name.
#include <QString>

namespace db {
class Connection;
}

namespace host {

class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The plug-in in the package's private library folder relative to the running
    // executable when that folder exists (installed), else beside the executable (build tree).
    static QString defaultPath();
    // Loads it; on failure returns false with a one-line reason.
    bool load(const QString& path, QString* error);
    bool isLoaded() const { return handle_ != nullptr; }

    // The exports; errors arrive as exceptions (std::exception), as from any C++ callee.
    void dbSync(db::Connection* connection);
    void showBulletinScreen(bool modal);
    void libExit();
    QString lastError() const;
    // LibExit (when DBSync ran and LibExit did not) and dlclose.
    void unload();

private:
    void* handle_ = nullptr;
    bool synced_ = false;
    void* dbSync_ = nullptr;
    void* exShow_ = nullptr;
    void* libExit_ = nullptr;
    void* lastError_ = nullptr;
};

}  // namespace host
