#pragma once
// The library's lifecycle behind its exports: load, DBSync, Ex_F_BoletimAbate, LibExit.
#include <QDateTime>
#include <QString>

class TF_BoletimAbate;

namespace frame {

// Creates the library's global objects (once; later calls do nothing).
void load();
bool isLoaded();
// Hands the host's connection to the library (the handle is a db::Connection*).
void dbSync(void* handle);
// Creates the bulletin browse screen and shows it.
void showBulletinScreen(bool modal);
// Destroys the global objects.
void libExit();

// Reads and consumes the session parameters ("*BDE*" rows) on the library's connection.
QString ReadSessionParameters();
void ShowBulletinScreen(TF_BoletimAbate* screen, bool modal);
// The clock check of a modal opening: the clocks may differ by at most three hours.
bool clocksAgree(const QDateTime& server, const QDateTime& local);

}  // namespace frame
