#pragma once
// What the companion screens of the bulletin browse screen share: the selected bulletin as
// they see it at the moment they run, the one-use modal showing, and the immediate write of
// a maintenance grid's posted rows.
#include <QString>
#include <QVariant>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace db {
class Query;
}

// A column of the browse screen's current bulletin; null when there is none.
QVariant selectedBulletinValue(const QString& fieldName);
// The key of the current bulletin, 0 when the bulletin list is empty.
double selectedBulletinId();

// Writes every change the query holds and forgets it as written. When the database refuses,
// the changes stay held (and on the screen) and the error travels on.
void writeHeldChanges(db::Query& query);

// Creates a screen into its global reference, shows it modally and releases it once it has
// closed, also when showing fails.
template <typename T>
ui::ModalResult showCompanion(T*& ref) {
    T* form = ui::Application::instance()->createForm(ref);
    struct Release {
        T*& ref;
        T* form;
        ~Release() {
            if (ref == form) ref = nullptr;
            form->release();
        }
    } release{ref, form};
    return form->showModal();
}
